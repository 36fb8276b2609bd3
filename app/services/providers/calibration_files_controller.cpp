/*
 * Runs uploads and deletions of calibration documents as held coroutines and turns their outcomes
 * into notices. A public call first takes its guard, the upload flag or the id in the deletion
 * set, announces the change and spawns a static coroutine. That coroutine keeps the controller
 * alive through its shared pointer, awaits the work, releases the guard, posts what happened and
 * announces again. Picked files join dropped ones in runUpload, which releases the flag for both.
 */
#include "app/services/providers/calibration_files_controller.h"

#include <optional>
#include <utility>

#include "app/services/providers/calibration_documents.h"
#include "platform/async/owned_work.h"
#include "shared/src/files/file_picker_lock.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/uploaded_files_text.h"

namespace tessarel {

const platform::NotifierProvider<CalibrationFilesController> calibrationFilesControllerProvider =
    platform::NotifierProvider<CalibrationFilesController>("calibrationFilesControllerProvider").autoDispose();

void CalibrationFilesController::pickAndUpload(platform::FileSelectorClient* selector) {
  // The exchange sets the flag and yields its old value in one step, so a second call returns
  // before it announces or spawns anything.
  if (std::exchange(uploading_, true)) return;
  changed();
  spawnHeld(runPick(self<CalibrationFilesController>(), selector));
}

void CalibrationFilesController::uploadDropped(std::vector<std::string> paths) {
  // Picker and drop share one flag, so a drop made while the picker is still open is ignored
  // without a notice.
  if (std::exchange(uploading_, true)) return;
  changed();
  spawnHeld(runUpload(self<CalibrationFilesController>(),
                      uploadDroppedCalibrationDocuments(container(), std::move(paths), scope().token())));
}

platform::Future<void> CalibrationFilesController::runPick(std::shared_ptr<CalibrationFilesController> self,
                                                           platform::FileSelectorClient* selector) {
  logInfo("CalibrationStepFiles: Opening file picker for upload...");
  std::vector<PlatformFile> picked;
  if (selector) {
    auto picking = FilePickerLock::pickFiles(
        *selector, {.type = PickerFileType::custom, .allowedExtensions = calibrationDocumentExtensions()});
    picked = co_await picking;
  }
  // A null selector also arrives here, with nothing picked. This exit must release the flag
  // itself, because runUpload is not reached.
  if (picked.empty()) {
    logInfo("CalibrationStepFiles: File picker cancelled or no files selected");
    self->uploading_ = false;
    self->changed();
    co_return;
  }
  logInfo("CalibrationStepFiles: Picked " + std::to_string(picked.size()) + " file(s) for upload");
  auto uploading =
      runUpload(self, uploadCalibrationDocuments(self->container(), std::move(picked), self->scope().token()));
  co_await uploading;
}

platform::Future<void> CalibrationFilesController::runUpload(std::shared_ptr<CalibrationFilesController> self,
                                                             platform::Future<CalibrationUploadOutcome> uploading) {
  const CalibrationUploadOutcome outcome = co_await uploading;
  self->uploading_ = false;
  // Both notices can come from one upload: three files with one of a wrong type give a warning for
  // 1, then a success for 2.
  if (outcome.skipped > 0)
    self->notices_.post(UserNotificationSeverity::warning, calibrationSkippedText(outcome.skipped));
  if (!outcome.uids.empty()) {
    self->notices_.post(UserNotificationSeverity::success, uploadedFilesText(outcome.uids.size()));
  }
  self->changed();
}

void CalibrationFilesController::remove(std::string id, std::string name) {
  if (!deleting_.insert(id).second) return;
  changed();
  spawnHeld(runRemove(self<CalibrationFilesController>(), std::move(id), std::move(name)));
}

platform::Future<void> CalibrationFilesController::runRemove(std::shared_ptr<CalibrationFilesController> self,
                                                             std::string id, std::string name) {
  // The id is passed without a move because the erase after the await still needs it; the name is
  // not used again.
  auto deleting = deleteCalibrationDocument(self->container(), id, std::move(name));
  const std::optional<std::string> failure = co_await deleting;
  self->deleting_.erase(id);
  if (failure) {
    self->notices_.post(UserNotificationSeverity::error, "Failed to delete file: " + *failure);
  } else {
    self->notices_.post(UserNotificationSeverity::success, "File deleted");
  }
  self->changed();
}

}  // namespace tessarel
