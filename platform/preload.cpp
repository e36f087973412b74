// Loading ahead: one thread reads and decodes the files a start named, in
// their order, while the start shows its loading screen; the loads take its
// results in the same order on the game's thread.
#include <malloc.h>
#include <sched.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

struct Job {
  PreloadKind kind;
  char path[PATH_MAX];
  PrepareImageBytes prepare;
  int loadMode;
  bool mix;          // a stream's ring filled ahead
  uint8_t key[3];
  bool keyIt;        // an image keyed for its textures
  bool done;
  bool taken;
  size_t bytes;      // decoded pixels held until taken
};

// How often a load waiting for the thread looks for a quit request.
constexpr std::chrono::milliseconds QUIT_LOOK_INTERVAL{50};

// The decoded pixels waiting for their loads may reach this much before the
// thread stops to wait (it always keeps one picture ahead, and goes on to
// the picture a load waits for): the eight 1024x1024 sheets a start loads
// first decode while the library starts, so that each of their loads finds
// its picture ready; what comes after them decodes while the first are cut
// into cells. Each picture's pixels are freed as its texture is made. A
// process that may use one processor only keeps one picture ahead: there
// the decoding would only take the processor from the library's start.
constexpr size_t MAX_IMAGE_BYTES_WAITING = size_t{32} << 20;

size_t ImageBytesAhead() {
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) == 1) return 0;
  return MAX_IMAGE_BYTES_WAITING;
}

Job Jobs[MAX_PRELOADS];
int JobCount = 0;
int NextJob = 0;
int Wanted = -1;   // the job a load waits for: made however many pictures wait
bool Stopping = false;
bool HandedBack = false;   // the loading's spare memory handed back since the last job came
size_t BytesAhead = 0;     // ImageBytesAhead, as the thread found it when it started
std::mutex Lock;
std::condition_variable Changed;

// Whether the thread may decode one more picture ahead of the loads.
bool RoomForAPicture() {
  size_t bytes = 0;
  int pictures = 0;
  for (int j = 0; j < NextJob; ++j) {
    if (Jobs[j].kind != PRELOAD_IMAGE || Jobs[j].taken) continue;
    bytes += Jobs[j].bytes;
    pictures += 1;
  }
  return pictures == 0 || bytes < BytesAhead;
}

// Every job read and taken by its load: the loading is over.
bool AllTaken() {
  for (int j = 0; j < JobCount; ++j)
    if (!Jobs[j].taken) return false;
  return JobCount > 0;
}

void Work() {
  std::unique_lock<std::mutex> hold(Lock);
  BytesAhead = ImageBytesAhead();
  for (;;) {
    Changed.wait(hold, [] {
      return Stopping || (NextJob < JobCount && (Jobs[NextJob].kind != PRELOAD_IMAGE || NextJob <= Wanted ||
                                                 RoomForAPicture())) ||
             (!HandedBack && AllTaken());
    });
    if (Stopping) return;
    if (NextJob == JobCount) {
      // The pictures' decoded pixels, freed as their textures were made,
      // and what else the reading left free (this thread's heap above all,
      // which nothing else allocates from) go back to the system, once.
      HandedBack = true;
      hold.unlock();
#ifdef __GLIBC__
      malloc_trim(0);
#endif
      hold.lock();
      continue;
    }
    const int j = NextJob;
    const Job job = Jobs[j];
    hold.unlock();
    size_t bytes = 0;
    if (job.kind == PRELOAD_IMAGE) bytes = StageImage(j, job.path, job.prepare, job.key, job.keyIt);
    else StageSound(j, job.path, job.loadMode, job.mix);
    hold.lock();
    Jobs[j].bytes = bytes;
    Jobs[j].done = true;
    NextJob = j + 1;
    Changed.notify_all();
  }
}

// The thread, stopped and joined however the program ends.
struct Worker {
  std::thread thread;
  void Stop() {
    {
      std::lock_guard<std::mutex> hold(Lock);
      Stopping = true;
    }
    Changed.notify_all();
    if (thread.joinable()) thread.join();
    std::lock_guard<std::mutex> hold(Lock);
    Stopping = false;
  }
  ~Worker() { Stop(); }
};
Worker Loader;

void Queue(Job& job) {
  if (!job.path[0]) return;
  KeepFreedHeapTop();
  std::lock_guard<std::mutex> hold(Lock);
  if (JobCount >= MAX_PRELOADS) return;   // loaded when asked, as without
  Jobs[JobCount++] = job;
  HandedBack = false;
  if (!Loader.thread.joinable()) Loader.thread = std::thread(Work);
  Changed.notify_all();
}

bool CopyPath(char* to, const char* path) {
  if (!path || std::strlen(path) >= PATH_MAX) return false;
  std::strcpy(to, path);
  return true;
}

}  // namespace

void PreloadGraphFile(const char* path, PrepareImageBytes prepare) {
  Job job{};
  job.kind = PRELOAD_IMAGE;
  if (!CopyPath(job.path, path)) return;
  job.prepare = prepare;
  std::memcpy(job.key, Lib.key, sizeof job.key);
  job.keyIt = !Headless.on || Headless.options.render;
  Queue(job);
}

void PreloadSoundFile(const char* path, int loadMode) {
  Job job{};
  job.kind = PRELOAD_SOUND;
  if (!CopyPath(job.path, path)) return;
  job.loadMode = loadMode;
  job.mix = !Headless.on || Headless.options.mixSound;
  Queue(job);
}

int TakePreload(PreloadKind kind, const char* path, PrepareImageBytes prepare, int loadMode) {
  if (!path) return -1;
  std::unique_lock<std::mutex> hold(Lock);
  for (int j = 0; j < JobCount; ++j) {
    Job& job = Jobs[j];
    if (job.taken || job.kind != kind || std::strcmp(job.path, path) != 0) continue;
    if (kind == PRELOAD_IMAGE ? job.prepare != prepare : job.loadMode != loadMode) continue;
    Wanted = j;
    Changed.notify_all();
    // Nobody reads the window's messages while a start loads: a quit asked
    // for before or meanwhile (a closed window, SIGTERM) is looked for here,
    // and the load gives up at once, also while the thread is still at its
    // file. The file is then not loaded; what the thread read or reads of
    // it is dropped.
    for (;;) {
      hold.unlock();
      const bool quitting = QuitRequested();
      hold.lock();
      if (quitting) {
        Wanted = -1;
        Changed.notify_all();
        return PRELOAD_ABANDONED;
      }
      if (Changed.wait_for(hold, QUIT_LOOK_INTERVAL, [&] { return job.done; })) break;
    }
    Wanted = -1;
    job.taken = true;
    Changed.notify_all();   // the thread may go on with the next picture
    return j;
  }
  return -1;
}

void PreloadEnd() {
  Loader.Stop();
  std::lock_guard<std::mutex> hold(Lock);
  for (int j = 0; j < JobCount; ++j) {
    if (!Jobs[j].done || Jobs[j].taken) continue;
    if (Jobs[j].kind == PRELOAD_IMAGE) DropStagedImage(j);
    else DropStagedSound(j);
  }
  JobCount = NextJob = 0;
  Wanted = -1;
}
