/*
 * Runs the writes of the Memory tab as coroutines and keeps a mark for each one under way, so that
 * a second request for the same thing is turned away instead of sent. save and remove set the
 * mark, announce the change, then start runSave or runRemove and hold the future; those coroutines
 * clear the mark once the request ended and leave a notice with the outcome. Saves and deletes
 * share busyIds_, so the two exclude each other for one memory, while new memories, which have no
 * uid yet, share the single creating_ flag.
 */
#include "app/services/providers/memory_tab_controller.h"

#include <exception>
#include <utility>

#include "app/services/providers/memories_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

const platform::NotifierProviderFamily<MemoryTabController, std::string> memoryTabControllerProvider(
    "memoryTabControllerProvider");

MemoryTabController::MemoryTabController(std::string assessmentId) : assessmentId_(std::move(assessmentId)) {}

std::optional<std::string> MemoryTabController::assessment() const {
  if (assessmentId_.empty()) return std::nullopt;
  return assessmentId_;
}

void MemoryTabController::showScope(MemoryScope scope) {
  if (activeScope_ == scope) return;
  activeScope_ = scope;
  changed();
}

void MemoryTabController::postNotice(UserNotificationSeverity severity, std::string text) {
  notices_.post(severity, std::move(text));
  changed();
}

platform::Future<bool> MemoryTabController::save(std::optional<Memory> existing, MemoryEditResult answer) {
  // Tests and marks in one step: insert().second is false when the uid was already there, and
  // exchange gives back the old flag. The first creation reads false and goes on; a second one
  // meanwhile reads true and ends here with false.
  if (existing ? !busyIds_.insert(existing->uid).second : std::exchange(creating_, true)) {
    return platform::Future<bool>::ready(false);
  }
  changed();
  auto work = runSave(scope().token(), this, std::move(existing), std::move(answer));
  hold(work);
  return work;
}

platform::Future<bool> MemoryTabController::runSave(platform::CancellationToken token, MemoryTabController* self,
                                                    std::optional<Memory> existing, MemoryEditResult answer) {
  // The ref, the assessment id and the shown scope are taken before the first co_await, so a tab
  // switch during the request doesn't change where an update goes.
  const platform::Ref ref = self->container().read(platform::containerRefProvider);
  const std::optional<std::string> assessmentId = self->assessment();
  std::exception_ptr failure;
  if (existing) {
    platform::Future<void> updating =
        updateMemory(ref, existing->uid, assessmentId, answer.content, answer.name, self->activeScope());
    // failureOf turns an exception into a value, so the marks below are cleared after a failure as
    // well.
    failure = co_await platform::failureOf(std::move(updating));
  } else {
    platform::Future<Memory> creating = createMemory(ref, answer.scope, assessmentId, answer.content, answer.name);
    failure = co_await platform::failureOf(std::move(creating));
  }
  // self is a raw pointer, so the token is asked before self is touched again after the wait.
  if (token.isCancelled()) co_return false;
  // No changed() is needed here, since both ways out below go through postNotice, which calls it.
  if (existing) {
    self->busyIds_.erase(existing->uid);
  } else {
    self->creating_ = false;
  }
  if (failure) {
    const std::string text =
        std::string("Failed to ") + (existing ? "update" : "add") + " memory: " + describeException(failure).text;
    logError(text);
    self->postNotice(UserNotificationSeverity::error, text);
    co_return false;
  }
  // A new memory of another scope: the tab goes there.
  if (!existing) self->activeScope_ = answer.scope;
  self->postNotice(UserNotificationSeverity::success, existing ? "Memory updated." : "Memory added.");
  co_return true;
}

platform::Future<void> MemoryTabController::remove(Memory memory) {
  if (!busyIds_.insert(memory.uid).second) return platform::Future<void>::ready();
  changed();
  auto work = runRemove(scope().token(), this, std::move(memory));
  hold(work);
  return work;
}

platform::Future<void> MemoryTabController::runRemove(platform::CancellationToken token, MemoryTabController* self,
                                                      Memory memory) {
  const platform::Ref ref = self->container().read(platform::containerRefProvider);
  // Uses the scope shown when the delete starts, not the one shown when it ends.
  platform::Future<void> deleting = deleteMemory(ref, memory.uid, self->assessment(), self->activeScope());
  const std::exception_ptr failure = co_await platform::failureOf(std::move(deleting));
  if (token.isCancelled()) co_return;
  self->busyIds_.erase(memory.uid);
  self->changed();
  if (failure) {
    const std::string text = "Failed to delete memory: " + describeException(failure).text;
    logError(text);
    self->postNotice(UserNotificationSeverity::error, text);
  } else {
    self->postNotice(UserNotificationSeverity::info, "Memory deleted.");
  }
}

}  // namespace tessarel
