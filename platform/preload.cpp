// Loading ahead: one thread reads and decodes the files a start named, in
// their order, while the start shows its loading screen; the loads take its
// results in the same order on the game's thread.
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
};

// How often a load waiting for the thread looks for a quit request.
constexpr std::chrono::milliseconds QUIT_LOOK_INTERVAL{50};

// Decoded pictures waiting for their load, at most: the thread keeps one
// ahead of the loads, so that the pixels of every picture are never
// held at once.
constexpr int MAX_IMAGES_WAITING = 1;

Job Jobs[MAX_PRELOADS];
int JobCount = 0;
int NextJob = 0;
int Wanted = -1;   // the job a load waits for: made however many pictures wait
bool Stopping = false;
std::mutex Lock;
std::condition_variable Changed;

int ImagesWaiting() {
  int waiting = 0;
  for (int j = 0; j < NextJob; ++j) waiting += Jobs[j].kind == PRELOAD_IMAGE && !Jobs[j].taken;
  return waiting;
}

void Work() {
  std::unique_lock<std::mutex> hold(Lock);
  for (;;) {
    Changed.wait(hold, [] {
      return Stopping || (NextJob < JobCount && (Jobs[NextJob].kind != PRELOAD_IMAGE || NextJob <= Wanted ||
                                                 ImagesWaiting() < MAX_IMAGES_WAITING));
    });
    if (Stopping) return;
    const int j = NextJob;
    const Job job = Jobs[j];
    hold.unlock();
    if (job.kind == PRELOAD_IMAGE) StageImage(j, job.path, job.prepare, job.key, job.keyIt);
    else StageSound(j, job.path, job.loadMode, job.mix);
    hold.lock();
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
    // for meanwhile (a closed window, SIGTERM) is looked for here, and ends
    // the wait for a file the thread is still at. The file is then not
    // loaded; the thread finishes it alone and its result is dropped.
    while (!Changed.wait_for(hold, QUIT_LOOK_INTERVAL, [&] { return job.done; })) {
      hold.unlock();
      const bool quitting = QuitRequested();
      hold.lock();
      if (quitting && !job.done) {
        Wanted = -1;
        Changed.notify_all();
        return PRELOAD_ABANDONED;
      }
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
