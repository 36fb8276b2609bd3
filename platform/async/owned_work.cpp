#include "platform/async/owned_work.h"

#include <glib.h>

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
        if (later->owner.isCancelled()) return G_SOURCE_REMOVE;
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

}  // namespace

namespace detail {

void reportSpawnedFailure(const CancellationToken& owner, std::exception_ptr error) {
  if (!error || isCancellation(error) || owner.isCancelled()) return;
  reportUnobservedError(std::move(error));
}

void releaseLater(std::function<void()> release) {
  // A default token is never cancelled.
  addLater(CancellationToken(), std::move(release), G_PRIORITY_DEFAULT_IDLE);
}

}  // namespace detail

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
    due_ = false;
    action_();
  });
}

}  // namespace tessarel::platform
