// Counts every heap allocation of a benchmark program (its libraries and the
// GL driver included) by standing in for the C library's allocator entry
// points. Include it in exactly one file of a program.
#pragma once

#include <errno.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace bench_allocations {
inline std::atomic<uint64_t> Count{0};  // the driver's threads allocate too
inline void Add() { Count.fetch_add(1, std::memory_order_relaxed); }
}  // namespace bench_allocations

// Allocations made so far by the whole process.
inline uint64_t AllocationCount() { return bench_allocations::Count.load(); }

extern "C" {
void* malloc(size_t size) {
  bench_allocations::Add();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  bench_allocations::Add();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  bench_allocations::Add();
  return __libc_realloc(p, size);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t alignment, size_t size) {
  bench_allocations::Add();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  bench_allocations::Add();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  bench_allocations::Add();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
}
