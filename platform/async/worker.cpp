#include "platform/async/worker.h"

#include <glib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace tessarel::platform {
namespace {

void runTask(gpointer data, gpointer) {
  auto* task = static_cast<std::function<void()>*>(data);
  (*task)();
  delete task;
}

GThreadPool* newPool(int threads) {
  GError* error = nullptr;
  GThreadPool* pool = g_thread_pool_new(runTask, nullptr, threads, FALSE, &error);
  if (!pool) {
    const std::string message = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("Cannot create a worker pool: " + message);
  }
  return pool;
}

void push(GThreadPool* pool, std::function<void()> task) {
  GError* error = nullptr;
  auto* held = new std::function<void()>(std::move(task));
  if (!g_thread_pool_push(pool, held, &error)) {
    // Only fails when a new thread cannot be made; run it on the next free one instead of losing it.
    g_warning("Worker pool push failed: %s", error ? error->message : "unknown error");
    g_clear_error(&error);
  }
}

GThreadPool* sharedPool = nullptr;
std::atomic<std::size_t> sharedPoolRunning{0};

// The process's statics go at exit while a job may still use them (tables of the HTML sanitiser, say), so exit
// waits for the jobs already handed over, as a WorkerQueue does when it goes. Their results are posted to a loop
// that no longer runs.
void finishSharedPool() { g_thread_pool_free(std::exchange(sharedPool, nullptr), FALSE, TRUE); }

}  // namespace

void detail::submitToSharedPool(std::function<void()> task) {
  [[maybe_unused]] static const bool made = [] {
    sharedPool = newPool(std::max(2, static_cast<int>(g_get_num_processors())));
    std::atexit(&finishSharedPool);
    return true;
  }();
  if (sharedPool) {
    ++sharedPoolRunning;
    // The count drops after the task has posted its result, so a reader of 0 finds that result queued.
    push(sharedPool, [task = std::move(task)] {
      task();
      --sharedPoolRunning;
    });
  } else {
    task();  // handed over by a static's destructor, once the pool is gone
  }
}

std::size_t sharedPoolJobsRunning() { return sharedPoolRunning.load(); }

WorkerQueue::WorkerQueue() : pool_(newPool(1)) {}

WorkerQueue::~WorkerQueue() { g_thread_pool_free(pool_, FALSE, TRUE); }

void WorkerQueue::submit(std::function<void()> task) { push(pool_, std::move(task)); }

}  // namespace tessarel::platform
