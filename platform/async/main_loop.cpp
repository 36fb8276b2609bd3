#include "platform/async/main_loop.h"

#include "platform/async/future.h"

#include <glib.h>

#include <deque>
#include <mutex>

namespace tessarel::platform {
namespace {

// One idle source drains a FIFO queue: GLib does not promise creation order among sources of equal priority,
// and continuations must resume in the order their futures completed.
struct MainLoopQueue {
  std::mutex mutex;
  std::deque<std::function<void()>> tasks;
  bool scheduled = false;
};

MainLoopQueue& queue() {
  static auto* instance = new MainLoopQueue;  // never destroyed: worker threads may post during exit
  return *instance;
}

gboolean drain(gpointer) {
  MainLoopQueue& q = queue();
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.tasks);
  }
  // Tasks posted while this batch runs wait for the next iteration, so other sources are not starved.
  for (auto& task : batch) {
    // A task that throws has no awaiter: its error goes where unobserved failures go (the crash hooks).
    try {
      task();
    } catch (...) {
      detail::reportUnobservedError(std::current_exception());
    }
  }
  std::lock_guard lock(q.mutex);
  if (!q.tasks.empty()) return G_SOURCE_CONTINUE;
  q.scheduled = false;
  return G_SOURCE_REMOVE;
}

}  // namespace

void postToMainLoop(std::function<void()> task) {
  MainLoopQueue& q = queue();
  std::lock_guard lock(q.mutex);
  q.tasks.push_back(std::move(task));
  if (q.scheduled) return;
  q.scheduled = true;
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, drain, nullptr, nullptr);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

}  // namespace tessarel::platform
