/*
 * Starts saves and deletions and turns each outcome into flags and a notice. save and remove mark
 * the work as running before they spawn its coroutine; the coroutine clears the mark and ends in
 * tell, whose changed() announces the flags and the notice together. One flag guards saves, while
 * deletions are kept by id, so different prompts can be deleted side by side.
 */
#include "app/services/providers/custom_prompts_controller.h"

#include <utility>

namespace tessarel {

void CustomPromptsController::editorOpened() {
  // Without the reset a newly opened editor would read the former save's success. During a save
  // saved_ is false already.
  if (!saving_) saved_ = false;
}

void CustomPromptsController::save(std::optional<std::string> id, CustomPromptDraft draft) {
  if (saving_) return;
  saving_ = true;
  saved_ = false;
  changed();
  spawnHeld(runSave(self<CustomPromptsController>(), std::move(id), std::move(draft)));
}

platform::Future<void> CustomPromptsController::runSave(std::shared_ptr<CustomPromptsController> self,
                                                        std::optional<std::string> id, CustomPromptDraft draft) {
  platform::Future<CustomPromptOutcome> saving = saveCustomPrompt(self->container(), std::move(id), std::move(draft));
  const CustomPromptOutcome outcome = co_await saving;
  self->saving_ = false;
  self->saved_ = !outcome.failed;
  self->tell(outcome);
}

void CustomPromptsController::remove(std::string id) {
  // insert reports false for an id already in the set, so a repeated press ends here.
  if (!deleting_.insert(id).second) return;
  changed();
  spawnHeld(runRemove(self<CustomPromptsController>(), std::move(id)));
}

platform::Future<void> CustomPromptsController::runRemove(std::shared_ptr<CustomPromptsController> self,
                                                          std::string id) {
  // The id is copied into the call because the erase after the wait still needs it.
  platform::Future<CustomPromptOutcome> deleting = removeCustomPrompt(self->container(), id);
  const CustomPromptOutcome outcome = co_await deleting;
  self->deleting_.erase(id);
  self->tell(outcome);
}

void CustomPromptsController::tell(const CustomPromptOutcome& outcome) {
  notices_.post(outcome.failed ? UserNotificationSeverity::error : UserNotificationSeverity::success, outcome.text);
  changed();
}

const platform::NotifierProvider<CustomPromptsController> customPromptsControllerProvider =
    platform::NotifierProvider<CustomPromptsController>("customPromptsControllerProvider").autoDispose();

}  // namespace tessarel
