/*
 * Runs the writes of the record detail screen as background coroutines and reports their outcome
 * through flags, notices and a counter. Each public method sets its own busy flag, announces the
 * change and starts a static coroutine held by the controller. The coroutine awaits the service
 * call, checks its cancellation token before touching the controller again, then clears the flag
 * and reports the result. The flags are independent, so different kinds of write may overlap while
 * a second one of the same kind is dropped.
 */
#include "app/services/records/record_detail_controller.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "app/services/records/record_bundle.h"
#include "app/services/records/record_summary_generation.h"
#include "app/services/records/records_list_provider.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/services/chat/chat_domain_adapter.h"

namespace tessarel {

const platform::NotifierProviderFamily<RecordDetailController, std::string> recordDetailControllerProvider(
    "recordDetailControllerProvider");

RecordDetailController::RecordDetailController(std::string recordId) : recordId_(std::move(recordId)) {}

// The notice is stored before changed(), so whoever reacts to the change finds it waiting. Callers
// also rely on this changed() to publish a flag they have just cleared.
void RecordDetailController::postNotice(UserNotificationSeverity severity, std::string text) {
  notices_.post(severity, std::move(text));
  changed();
}

void RecordDetailController::rename(RecordItem record, std::string title) {
  // Tests and sets the flag in one step. A second call while a rename runs returns here, and its
  // title is dropped, not queued.
  if (std::exchange(renaming_, true)) return;
  changed();
  spawnHeld(runRename(scope().token(), this, std::move(record), std::move(title)));
}

// Static, with the controller passed as self, so that each use of it after a suspension is visible
// and can be placed behind the token check. The token is a copy in the coroutine's own frame.
platform::Future<void> RecordDetailController::runRename(platform::CancellationToken token,
                                                         RecordDetailController* self, RecordItem record,
                                                         std::string title) {
  platform::Future<std::string> saving =
      updateRecordName(self->container().read(platform::containerRefProvider), record.assessmentFileId(), title);
  // Only success or failure matters here, so the future is moved in and the name it answers is not
  // read.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
  // Must come before any use of self, which may not be touched once the token is cancelled. The
  // outcome is then neither logged nor shown.
  if (token.isCancelled()) co_return;
  // Cleared before postNotice, whose changed() shows the finished state and the toast together.
  self->renaming_ = false;
  if (failure) {
    const std::string text = describeException(failure).text;
    logError("Failed to rename recording " + record.assessmentFileId() + ": " + text);
    self->postNotice(UserNotificationSeverity::error, "Failed to rename recording: " + text);
  } else {
    self->postNotice(UserNotificationSeverity::success, "Recording renamed");
  }
}

void RecordDetailController::saveSpeakerLabels(RecordItem record, SpeakerLabels labels, bool inlineRename) {
  // Inline renames and the speakers dialog share this flag, so either one is ignored while the
  // other is saving.
  if (std::exchange(savingSpeakers_, true)) return;
  changed();
  spawnHeld(runSpeakers(scope().token(), this, std::move(record), std::move(labels), inlineRename));
}

platform::Future<void> RecordDetailController::runSpeakers(platform::CancellationToken token,
                                                           RecordDetailController* self, RecordItem record,
                                                           SpeakerLabels labels, bool inlineRename) {
  platform::Future<SpeakerLabels> saving = updateRecordSpeakerLabels(
      self->container().read(platform::containerRefProvider), record.assessmentFileId(), std::move(labels));
  const std::exception_ptr failure = co_await platform::failureOf(std::move(saving));
  if (token.isCancelled()) co_return;
  self->savingSpeakers_ = false;
  if (failure) {
    // The error's text goes only to the log; the toast stays general, unlike the one for a failed
    // rename.
    logError(std::string(inlineRename ? "updateRecordSpeakerLabels (inline) failed: "
                                      : "updateRecordSpeakerLabels failed: ") +
             describeException(failure).text);
    self->postNotice(UserNotificationSeverity::error,
                     inlineRename ? "Failed to save speaker name" : "Failed to save speaker names");
  } else {
    self->postNotice(UserNotificationSeverity::success, inlineRename ? "Speaker name saved" : "Speaker names saved");
  }
}

// A null selector is accepted here and ends as a failed download in runDownload.
void RecordDetailController::downloadBundle(RecordItem record, platform::FileSelectorClient* selector) {
  if (std::exchange(downloading_, true)) return;
  changed();
  spawnHeld(runDownload(scope().token(), this, std::move(record), selector));
}

platform::Future<void> RecordDetailController::runDownload(platform::CancellationToken token,
                                                           RecordDetailController* self, RecordItem record,
                                                           platform::FileSelectorClient* selector) {
  bool saved = false;
  // The inner coroutine turns the throw for a null selector into a failed future, so it takes the
  // same path as a failed download and the flag is cleared. The lambda captures nothing on
  // purpose: its object is gone after this statement, while parameters live on in the coroutine's
  // frame.
  platform::Future<bool> attempt = [](RecordItem record,
                                      platform::FileSelectorClient* selector) -> platform::Future<bool> {
    if (!selector) throw std::logic_error("No file selection dialogs are installed");
    platform::Future<bool> downloading = downloadRecordBundle(*selector, std::move(record));
    co_return co_await downloading;
  }(std::move(record), selector);
  // Passed without a move, since get() reads the answer from the same future next.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) saved = attempt.get();
  if (token.isCancelled() || platform::isCancellation(failure)) co_return;
  self->downloading_ = false;
  // Announced separately from the notices because a dismissed dialog posts none, and the screen
  // must still learn that the download ended.
  self->changed();
  // A cancelled save dialog says nothing: nothing was written.
  if (failure) {
    self->postNotice(UserNotificationSeverity::error, "Download failed: " + describeException(failure).text);
  } else if (saved) {
    self->postNotice(UserNotificationSeverity::success, "Bundle downloaded");
  }
}

void RecordDetailController::generateSummary(std::shared_ptr<const ChatDomainAdapter> adapter,
                                             std::string instruction) {
  // The adapter is tested first. With the order reversed, a call without an adapter would set
  // generating_ and return, leaving no coroutine to clear it.
  if (!adapter || std::exchange(generating_, true)) return;
  changed();
  spawnHeld(runGenerate(scope().token(), this, std::move(adapter), std::move(instruction)));
}

platform::Future<void> RecordDetailController::runGenerate(platform::CancellationToken token,
                                                           RecordDetailController* self,
                                                           std::shared_ptr<const ChatDomainAdapter> adapter,
                                                           std::string instruction) {
  platform::Future<void> starting =
      startRecordSummaryGeneration(self->container(), std::move(adapter), std::move(instruction));
  const std::exception_ptr failure = co_await platform::failureOf(std::move(starting));
  if (token.isCancelled()) co_return;
  // Cleared ahead of both outcomes; postNotice publishes it on failure, the changed() at the end
  // on success.
  self->generating_ = false;
  if (failure) {
    const std::string text = describeException(failure).text;
    logError(kSummaryTriggerFailedLog + text);
    self->postNotice(UserNotificationSeverity::error, "Failed to start generation: " + text);
    co_return;
  }
  // A counter, not a flag, so that repeated starts can be told apart: a screen that last saw 1 and
  // now reads 2 knows of one new start. A failed start leaves it unchanged, and a successful one
  // posts no notice.
  ++self->summariesStarted_;
  self->changed();
}

}  // namespace tessarel
