/*
 * Defers work and destruction to idle turns of the default main context. Owner-bound actions check
 * their token when queued and again when dispatched, while releases ignore cancellation and wait
 * in a shared map under rising ids. A release ends through its own idle source or earlier through
 * releasePendingNow, and runRelease serves both. Errors thrown by either kind go to the
 * unobserved-error handler.
 */
#include "platform/async/owned_work.h"
#include "platform/async/pending_releases.h"

#include <glib.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace tessarel::platform {
namespace {

struct LaterAction {
  CancellationToken owner;
  std::function<void()> action;
};

void addLater(const CancellationToken& owner, std::function<void()> action, int priority) {
  if (owner.isCancelled()) return;
  auto* later = new LaterAction{owner, std::move(action)};
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, priority);
  g_source_set_callback(
      source,
      +[](gpointer data) -> gboolean {
        auto* later = static_cast<LaterAction*>(data);
        // The owner may have been cancelled since queueing; the action is then skipped, and the
        // destroy notify below still frees it with its captures.
        if (later->owner.isCancelled()) return G_SOURCE_REMOVE;
        // Sits outside the try, so continuations of futures the action completes run after it has
        // returned or thrown.
        LoopCallbackScope loopScope;
        try {
          later->action();
        } catch (...) {
          detail::reportUnobservedError(std::current_exception());
        }
        return G_SOURCE_REMOVE;
      },
      later, +[](gpointer data) { delete static_cast<LaterAction*>(data); });
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

// Ownerships waiting for their turn, oldest first, each with the idle source that will end it.
struct PendingRelease {
  std::function<void()> release;
  guint source = 0;
};
std::map<std::uint64_t, PendingRelease>& pendingReleases() {
  static auto* pending = new std::map<std::uint64_t, PendingRelease>();
  return *pending;
}

void runRelease(std::uint64_t id) {
  auto found = pendingReleases().find(id);
  if (found == pendingReleases().end()) return;
  // Moved out and erased before it runs, so a release that calls releasePendingNow cannot meet its
  // own entry again.
  std::function<void()> release = std::move(found->second.release);
  pendingReleases().erase(found);
  LoopCallbackScope loopScope;
  try {
    release();
  } catch (...) {
    detail::reportUnobservedError(std::current_exception());
  }
}

}  // namespace

namespace detail {

void reportSpawnedFailure(const CancellationToken& owner, std::exception_ptr error) {
  if (!error || isCancellation(error) || owner.isCancelled()) return;
  reportUnobservedError(std::move(error));
}

void releaseLater(std::function<void()> release) {
  static std::uint64_t next = 0;
  const std::uint64_t id = ++next;
  pendingReleases()[id].release = std::move(release);
  pendingReleases()[id].source = g_idle_add_full(
      G_PRIORITY_DEFAULT_IDLE,
      +[](gpointer data) -> gboolean {
        runRelease(*static_cast<std::uint64_t*>(data));
        return G_SOURCE_REMOVE;
      },
      new std::uint64_t(id), +[](gpointer data) { delete static_cast<std::uint64_t*>(data); });
}

}  // namespace detail

void releasePendingNow() {
  // A release may hand on more (a page's destructor discarding its children): they go in the same run.
  while (!pendingReleases().empty()) {
    const auto oldest = pendingReleases().begin();
    // Copied because runRelease erases the map node holding it. The source goes first, so it
    // cannot fire later for an entry already gone.
    const std::uint64_t id = oldest->first;
    g_source_remove(oldest->second.source);
    runRelease(id);
  }
}

void runLater(const CancellationScope& scope, std::function<void()> action) {
  addLater(scope.token(), std::move(action), G_PRIORITY_DEFAULT_IDLE);
}

void runAfterFrame(const CancellationScope& scope, std::function<void()> action) {
  addLater(scope.token(), std::move(action), G_PRIORITY_LOW);
}

CoalescedLater::CoalescedLater(const CancellationScope& owner, std::function<void()> action)
    : scope_{owner.token()}, action_(std::move(action)) {}

void CoalescedLater::request() {
  if (std::exchange(due_, true)) return;
  runLater(scope_, [this] {
    // Cleared before the action, so that a request made inside it queues another run instead of
    // being swallowed as already due.
    due_ = false;
    action_();
  });
}

}  // namespace tessarel::platform
