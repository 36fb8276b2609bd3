#pragma once

#include <gtkmm/box.h>

#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class CalibrationFilesController;
class CalibrationStepCard;

// The documents step of the calibration pager ("calibration_step_files"): uploads into the library folder
// "rate-book" (drop zone "calibration_files_drop_zone" when not narrow, "calibration_files_upload",
// "calibration_files_attach"), the staged list ("calibration_staged_<i>", "..._remove") and the earlier uploads
// ("calibration_history_select_all", "calibration_history_<i>" with "..._check" and "..._delete"). Members of a
// company who are neither owner nor admin see only "calibration_files_read_only". Main loop only.
class CalibrationStepFiles : public Gtk::Box {
 public:
  CalibrationStepFiles(platform::ProviderContainer& container, bool onboarding);
  ~CalibrationStepFiles() override;

  void setMobile(bool mobile);
  // The drop zone's flows, for a drop from the desktop and a history row dropped on it (by the document's id).
  void uploadDropped(std::vector<std::string> paths);
  void restage(const std::string& id);

 private:
  void scheduleRefresh();
  void refresh();
  [[nodiscard]] Gtk::Widget* buildWritable();
  [[nodiscard]] Gtk::Widget* buildHelp();
  [[nodiscard]] Gtk::Widget* buildStaged();
  [[nodiscard]] Gtk::Widget* buildHistory();
  void makeDraggable(Gtk::Widget& grip, Gtk::Widget& row, const std::string& id);
  void pickAndUpload();
  void attachFromFiles();
  void deleteFile(std::string id, std::string name);
  [[nodiscard]] static platform::Future<void> runAttach(CalibrationStepFiles* self, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runDelete(CalibrationStepFiles* self, std::string id, std::string name,
                                                        platform::CancellationToken token);

  platform::ProviderContainer& container_;
  bool onboarding_;
  bool mobile_ = false;
  // Its uploads and deletions, which outlive this step.
  CalibrationFilesController* controller_ = nullptr;
  bool refreshDue_ = false;
  bool helpOpen_;
  CalibrationStepCard* card_ = nullptr;
  Gtk::Box* body_ = nullptr;
  // A history row's press that becomes a drag when held 200 ms.
  platform::Timer pressTimer_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
