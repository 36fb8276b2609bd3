/*
 * Passes the dialog's requests on to the registered callbacks through two independent slots. An
 * owner pointer is only compared, never dereferenced.
 */
#include "app/services/share/share_commit_controller.h"

#include <utility>

namespace tessarel {

platform::Future<bool> ShareCommitController::commit() {
  if (!commit_) return platform::Future<bool>::ready(true);
  // A copy, so that a callback that unregisters itself while it runs stays alive.
  Commit callback = commit_->callback;
  return callback();
}

platform::Future<void> ShareCommitController::reload() {
  if (!reload_) return platform::Future<void>::ready();
  // Copied as in commit(): the callback may empty or replace its own slot while it is being
  // called.
  Reload callback = reload_->callback;
  return callback();
}

void ShareCommitController::registerCommit(const void* owner, Commit callback) {
  commit_ = Slot<Commit>{.owner = owner, .callback = std::move(callback)};
}

void ShareCommitController::registerReload(const void* owner, Reload callback) {
  reload_ = Slot<Reload>{.owner = owner, .callback = std::move(callback)};
}

void ShareCommitController::unregisterCommit(const void* owner) {
  // If a second panel registered after the first, the first one's late unregister finds another
  // owner and leaves the slot alone.
  if (commit_ && commit_->owner == owner) commit_.reset();
}

void ShareCommitController::unregisterReload(const void* owner) {
  if (reload_ && reload_->owner == owner) reload_.reset();
}

}  // namespace tessarel
