#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}
struct CalibrationUploadOutcome;

// The writes of the calibration's documents step, below its view: an upload (from the picker opening on, or a drop)
// runs one at a time, and each document is deleted once. A step built again (a resize, a theme, the list read again)
// finds the upload running and the deletions out, and shows how each ended. Main loop only.
class CalibrationFilesController final : public platform::ControllerNotifier {
 public:
  [[nodiscard]] bool uploading() const { return uploading_; }
  [[nodiscard]] bool deleting(const std::string& id) const { return deleting_.contains(id); }
  // Opens the picker and uploads what was picked: "Uploaded N files". Nothing while an upload runs.
  void pickAndUpload(platform::FileSelectorClient* selector);
  // The desktop's drop: what is not a calibration document is counted as skipped and said so.
  void uploadDropped(std::vector<std::string> paths);
  // Deletes the library file (the step asked first): "File deleted" or "Failed to delete file: <why>". Nothing
  // while that file's deletion runs.
  void remove(std::string id, std::string name);
  // The outcomes not yet shown; the view bound takes them when it shows, each once.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  [[nodiscard]] static platform::Future<void> runPick(std::shared_ptr<CalibrationFilesController> self,
                                                      platform::FileSelectorClient* selector);
  [[nodiscard]] static platform::Future<void> runUpload(std::shared_ptr<CalibrationFilesController> self,
                                                        platform::Future<CalibrationUploadOutcome> uploading);
  [[nodiscard]] static platform::Future<void> runRemove(std::shared_ptr<CalibrationFilesController> self,
                                                        std::string id, std::string name);

  bool uploading_ = false;
  std::set<std::string> deleting_;
  Notices<> notices_;
};

// Auto-disposed once no step binds it and none of its writes runs.
extern const platform::NotifierProvider<CalibrationFilesController> calibrationFilesControllerProvider;

}  // namespace tessarel
