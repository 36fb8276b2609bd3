#pragma once

#include <gtkmm/box.h>

#include <memory>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class Report;

// The assessment workspace's Reports tab ("reports_tab"): the header ("Reports", "Refresh" as "reports_tab_refresh",
// the "New report" menu "report_actions_menu"), then a spinner ("reports_tab_loading") while any report load runs,
// the empty card ("reports_tab_empty", with its own menu "report_actions_menu_empty"), tiles from 980 wide or rows.
// `mayCreate` is false for a snapshot and disables both menus. Main loop only;
// `container` outlives the tab, and nothing it started touches it once it is gone.
class ReportsTab : public Gtk::Box {
 public:
  ReportsTab(platform::ProviderContainer& container, std::shared_ptr<Assessment> assessment, bool mayCreate);

 private:
  void scheduleRefresh();
  void refresh();
  [[nodiscard]] Gtk::Widget* actionsMenu(const std::string& name);
  void loadReports();
  void openReport(const std::shared_ptr<Report>& report);
  [[nodiscard]] static platform::Future<void> runCreateDraft(ReportsTab* self, platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::shared_ptr<Assessment> assessment_;
  bool mayCreate_;
  Gtk::Box header_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL};
  int width_ = 0;
  bool refreshDue_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
