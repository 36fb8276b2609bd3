#include "platform/async/main_loop.h"

#include "platform/async/future.h"

#include <glib.h>

#include <mutex>

namespace tessarel::platform {
namespace {

// At most this many continuations run in one scope; the rest wait for the next turn, so other sources of the loop
// are not starved by futures that keep completing each other.
constexpr std::size_t kContinuationsPerScope = 512;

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

// The outermost scope of this thread (only the main loop's thread ever has one).
thread_local LoopCallbackScope* activeScope = nullptr;

// Runs a task whose failure has no awaiter: its error goes where unobserved failures go (the crash hooks).
void runReported(std::function<void()>& task) {
  try {
    task();
  } catch (...) {
    detail::reportUnobservedError(std::current_exception());
  }
}

void schedule(MainLoopQueue& q) {
  if (q.scheduled) return;
  q.scheduled = true;
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(
      source,
      +[](gpointer) -> gboolean {
        MainLoopQueue& q = queue();
        // Kept from batch to batch, and the queue takes the emptied one back, so that a post allocates no deque
        // storage. One batch runs at a time: this source does not recurse, and no other is attached while it is.
        static std::deque<std::function<void()>> batch;
        {
          std::lock_guard lock(q.mutex);
          batch.swap(q.tasks);
        }
        // Tasks posted while this batch runs wait for the next iteration, so other sources are not starved; the
        // continuations of futures these tasks complete (worker results) still run in this turn.
        {
          LoopCallbackScope scope;
          for (auto& task : batch) runReported(task);
        }
        // What the tasks held goes outside the lock, as their destructors may post.
        batch.clear();
        std::lock_guard lock(q.mutex);
        if (!q.tasks.empty()) return G_SOURCE_CONTINUE;
        q.scheduled = false;
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

bool nothingWaits() {
  MainLoopQueue& q = queue();
  std::lock_guard lock(q.mutex);
  return q.tasks.empty();
}

// Puts continuations that a scope did not get to back at the head of the queue: they completed before anything
// posted since.
void postFirst(std::deque<std::function<void()>> tasks) {
  MainLoopQueue& q = queue();
  std::lock_guard lock(q.mutex);
  q.tasks.insert(q.tasks.begin(), std::make_move_iterator(tasks.begin()), std::make_move_iterator(tasks.end()));
  schedule(q);
}

std::mutex& streamDeliveries() {
  static auto* mutex = new std::mutex;  // never destroyed, as the queue
  return *mutex;
}

}  // namespace

namespace detail {

void lockStreamDeliveries() { streamDeliveries().lock(); }
void unlockStreamDeliveries() { streamDeliveries().unlock(); }

}  // namespace detail

void postToMainLoop(std::function<void()> task) {
  MainLoopQueue& q = queue();
  std::lock_guard lock(q.mutex);
  q.tasks.push_back(std::move(task));
  schedule(q);
}

LoopCallbackScope::LoopCallbackScope()
    : previous_(activeScope), depth_(g_main_depth()), outermost_(previous_ == nullptr || previous_->depth_ != depth_) {
  if (!outermost_) return;
  // A loop run inside a continuation: what the suspended scope below holds must not wait for that loop to end.
  if (previous_ != nullptr && previous_->ran_ < previous_->continuations_.size()) postFirst(previous_->takeWaiting());
  activeScope = this;
}

LoopCallbackScope::~LoopCallbackScope() {
  if (!outermost_) return;
  std::size_t ran = 0;
  while (ran_ < continuations_.size() && ran < kContinuationsPerScope) {
    std::function<void()> continuation = std::move(continuations_[ran_++]);
    runReported(continuation);
    ++ran;
  }
  activeScope = previous_;
  if (ran_ < continuations_.size()) postFirst(takeWaiting());
}

std::deque<std::function<void()>> LoopCallbackScope::takeWaiting() {
  std::deque<std::function<void()>> waiting(std::make_move_iterator(continuations_.begin() + std::ptrdiff_t(ran_)),
                                            std::make_move_iterator(continuations_.end()));
  continuations_.clear();
  ran_ = 0;
  return waiting;
}

void resumeAfterCompletion(std::vector<std::function<void()>> continuations) {
  if (activeScope != nullptr && activeScope->depth_ == g_main_depth() && nothingWaits()) {
    for (auto& continuation : continuations) activeScope->continuations_.push_back(std::move(continuation));
    return;
  }
  for (auto& continuation : continuations) postToMainLoop(std::move(continuation));
}

}  // namespace tessarel::platform
