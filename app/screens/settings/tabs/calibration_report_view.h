#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/rate_book/calibration_report_actions.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/provider_container.h"
#include "shared/src/memory/memory.h"

namespace Gtk {
class Button;
class Label;
class ScrolledWindow;
}  // namespace Gtk

namespace tessarel {

class CalibrationReportController;
class EmbeddedReportRendererView;

// The published calibration report ("calibration_report_view"): the header ("calibration_report_header_title" with
// "calibration_report_updated", the actions "calibration_report_open_browser", "calibration_report_download",
// "calibration_report_source_toggle" and "calibration_report_rerun" in "calibration_report_header_actions"), laid out
// in one row from 840 wide ("calibration_report_header_horizontal"), else stacked
// ("calibration_report_header_stacked") with the actions in a sideways strip 48 high
// ("calibration_report_header_action_scroller"); then the body: the source, the embedded renderer keyed
// "calibration_report_<uid>" for HTML, else the markdown. Its file actions and the source toggle are the report's
// CalibrationReportController's, which tells their outcome to the view shown then. Main loop only; `container`
// outlives it.
class CalibrationReportView : public Gtk::Box {
 public:
  CalibrationReportView(platform::ProviderContainer& container, Memory report, std::function<void()> onRerun);
  ~CalibrationReportView() override;

  // A new document: the date follows; the body is rebuilt only when the uid or the content changed.
  void update(Memory report);
  [[nodiscard]] bool showingSource() const;
  [[nodiscard]] bool wide() const { return wide_ == 1; }
  [[nodiscard]] EmbeddedReportRendererView* renderer() const { return renderer_.get(); }
  [[nodiscard]] const CalibrationReportActions& actions() const;
  // How "Open in browser" launches the report's file URI; by default the desktop's handler.
  void setFileLauncher(CalibrationReportActions::FileLauncher launcher) { launcher_ = std::move(launcher); }

  void toggleSource();
  void download();
  void openInBrowser();

 protected:
  // Taken out of its window: the renderer goes while everything it holds still stands.
  void on_parent_changed(Gtk::Widget* previousParent) override;

 private:
  void layoutHeader(bool wide);
  void rebuildBody();
  void dropRenderer();
  // Binds the controller of the report shown, once per uid.
  void bindReport();
  void showController(CalibrationReportController& controller);

  platform::ProviderContainer& container_;
  Memory report_;
  std::function<void()> onRerun_;
  CalibrationReportController* controller_ = nullptr;
  std::optional<std::string> boundUid_;
  CalibrationReportActions::FileLauncher launcher_;
  int wide_ = -1;
  Gtk::Box* header_ = nullptr;
  Gtk::Box* body_ = nullptr;
  Gtk::Label* updated_ = nullptr;
  Gtk::Button* openButton_ = nullptr;
  Gtk::Button* downloadButton_ = nullptr;
  Gtk::Button* sourceButton_ = nullptr;
  Gtk::ScrolledWindow* strip_ = nullptr;
  Gtk::Box* actionsBox_ = nullptr;
  // Owned, and taken down before the body: the renderer must go while its own children still stand.
  std::unique_ptr<EmbeddedReportRendererView> renderer_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
