/*
 * Runs the user's intents on the recorder's screen against the shared recorder. Each intent
 * fetches the recorder through recording(), and save, leave and discard start a coroutine that
 * holds a shared pointer to the controller, so it outlives the screen if it must. Outcomes reach
 * the view as follow-ups posted by end(), while saving_ and leaving_ keep a second press from
 * starting the same work again.
 */
#include "app/services/records/voice_recording_screen_controller.h"

#include <utility>

#include "app/services/records/voice_recording_provider.h"
#include "platform/async/save_scope.h"
#include "platform/state/provider_container.h"

namespace tessarel {

std::shared_ptr<VoiceRecordingNotifier> VoiceRecordingScreenController::recording() {
  // Null when the visit or its container is gone, and also while the recorder is still being made,
  // so every caller checks the result.
  if (!mounted() || container().isDisposed()) return nullptr;
  return container().notifier(voiceRecordingStateProvider).recording();
}

void VoiceRecordingScreenController::end(VoiceRecordingFollowUp followUp) {
  // Posted before changed(), so a view that reacts to the change already finds the follow-up in
  // takeFollowUps().
  followUps_.post(std::move(followUp));
  changed();
}

// exchange returns the old value: the first call sees false and answers true, later calls see true
// and answer false.
bool VoiceRecordingScreenController::askAboutInterrupted() { return !std::exchange(asked_, true); }

void VoiceRecordingScreenController::save() {
  if (saving_ || leaving_) return;
  std::shared_ptr<VoiceRecordingNotifier> notifier = recording();
  if (!notifier) return;
  const VoiceRecordingState& state = notifier->state();
  if (!state.canSave() || state.status == VoiceRecordingStatus::saving) return;
  // Set before the coroutine starts, since the coroutine resets it; set afterwards, a save that
  // finished at once would leave it stuck at true.
  saving_ = true;
  changed();
  platform::Future<void> flow = saving(self<VoiceRecordingScreenController>(), std::move(notifier));
  hold(flow);
  platform::SaveScope::application().run("saving the voice recording", flow);
}

platform::Future<void> VoiceRecordingScreenController::saving(Self self,
                                                              std::shared_ptr<VoiceRecordingNotifier> recording) {
  platform::Future<void> saved = recording->save();
  // A failure is the recording's state, which the screen shows.
  (void)co_await platform::failureOf(saved, platform::Cancellation::returned);
  self->saving_ = false;
  // Anything but saved leaves the take on the screen, and an error state with at least a second
  // recorded can be saved again.
  if (recording->state().status != VoiceRecordingStatus::saved) {
    self->changed();
    co_return;
  }
  // Delivered: the take goes, whether or not a screen is still there to say so.
  recording->clear();
  self->end({.notice = ScreenNotice{UserNotificationSeverity::success, "Recording saved"}, .home = true});
}

void VoiceRecordingScreenController::leave() {
  if (leaving_) return;
  std::shared_ptr<VoiceRecordingNotifier> notifier = recording();
  // Idle with a duration is a stopped take: idle at 12 seconds is saved before leaving, idle at 0
  // goes straight home. A running or paused take is not saved here, nor is one whose save is
  // already under way.
  const bool stoppedTake =
      notifier && notifier->state().status == VoiceRecordingStatus::idle && notifier->state().canSave() && !saving_;
  if (!stoppedTake) {
    end({.home = true});
    return;
  }
  leaving_ = true;
  changed();
  platform::Future<void> flow = leaving(self<VoiceRecordingScreenController>(), std::move(notifier));
  hold(flow);
  platform::SaveScope::application().run("saving the voice recording on leaving", flow);
}

platform::Future<void> VoiceRecordingScreenController::leaving(Self self,
                                                               std::shared_ptr<VoiceRecordingNotifier> recording) {
  platform::Future<void> saved = recording->save();
  (void)co_await platform::failureOf(saved, platform::Cancellation::returned);
  const VoiceRecordingState after = recording->state();
  // On both successful branches leaving_ stays true, so further presses in this visit do nothing.
  if (after.status == VoiceRecordingStatus::saved) {
    recording->clear();
    self->end({.notice = ScreenNotice{UserNotificationSeverity::success, "Recording saved"}, .home = true});
  } else if (after.pendingUploadCount >= 1) {
    // Undelivered but queued is enough to leave: with one recording waiting the user goes home,
    // whereas save() would have kept the screen open.
    recording->clear();
    self->end({.notice = ScreenNotice{UserNotificationSeverity::info,
                                      "Recording saved on this device — it will upload automatically"},
               .home = true});
  } else {
    // Not saved: the screen stays with the take and its error, and back may be pressed again.
    self->leaving_ = false;
    self->changed();
  }
}

void VoiceRecordingScreenController::discard() {
  std::shared_ptr<VoiceRecordingNotifier> notifier = recording();
  if (!notifier) return;
  spawnHeld(discarding(self<VoiceRecordingScreenController>(), std::move(notifier)));
}

platform::Future<void> VoiceRecordingScreenController::discarding(Self self,
                                                                  std::shared_ptr<VoiceRecordingNotifier> recording) {
  platform::Future<void> discarded = recording->discard();
  // A failed discard throws here, so the notice is posted only after a discard that worked. It
  // leaves home unset, and the screen stays.
  co_await discarded;
  self->end({.notice = ScreenNotice{UserNotificationSeverity::info, "Recording discarded"}});
}

void VoiceRecordingScreenController::uploadNow() {
  if (std::shared_ptr<VoiceRecordingNotifier> notifier = recording()) spawnHeld(notifier->drainPendingUploads());
}

const platform::NotifierProvider<VoiceRecordingScreenController> voiceRecordingScreenControllerProvider =
    platform::NotifierProvider<VoiceRecordingScreenController>("voiceRecordingScreenControllerProvider").autoDispose();

}  // namespace tessarel
