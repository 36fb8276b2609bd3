#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <memory>
#include <optional>

#include "app/screens/reports/reports_hub_view.h"
#include "app/services/report_controllers/reports_hub_controller.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Report;
class ReportTemplatesView;

// The reports hub at "/reports" ("global_reports_screen"): the header, then in the reports view the scope selector
// (while team reports exist), the filter bar and the list ("reports_hub_reports_view"), in the templates view the
// template library ("reports_hub_templates_view"). It loads the user's reports once after its first frame, and
// again when forced. Provider, width, theme and state changes of one turn rebuild it once, after the frame. Main loop
// only; `container` outlives the screen, and nothing it started touches it once it is gone.
class GlobalReportsScreen : public Gtk::Box {
 public:
  GlobalReportsScreen(platform::ProviderContainer& container, ReportsHubView view);
  ~GlobalReportsScreen() override;

  [[nodiscard]] ReportsHubController& controller() { return *controller_; }
  [[nodiscard]] std::size_t rebuildCount() const { return rebuilds_; }

 private:
  void scheduleRebuild();
  // The top bar's "Create report" for "/reports", set after the redraw that decided it.
  void publishPageActions(bool mayCreate, bool narrow);
  void create(std::optional<ReportStarterOption> startFrom);
  [[nodiscard]] static platform::Future<void> runCreate(GlobalReportsScreen* self,
                                                        std::optional<ReportStarterOption> startFrom,
                                                        platform::CancellationToken token);
  void rebuild();
  void selectView(ReportsHubView view);
  void copyId(std::shared_ptr<Report> report);
  void archive(std::shared_ptr<Report> report);
  void remove(std::shared_ptr<Report> report);
  [[nodiscard]] static platform::Future<void> runEdit(GlobalReportsScreen* self, std::shared_ptr<Report> report,
                                                      platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runArchive(GlobalReportsScreen* self, std::shared_ptr<Report> report,
                                                         platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runRemove(GlobalReportsScreen* self, std::shared_ptr<Report> report,
                                                        platform::CancellationToken token);

  platform::ProviderContainer& container_;
  ReportsHubView view_;
  // The hub's controller (reportsHubControllerProvider), bound for the screen's life.
  ReportsHubController* controller_ = nullptr;
  Gtk::Box* content_ = nullptr;
  std::unique_ptr<ReportTemplatesView> templatesView_;
  // The scope the list shows: the team's only while team reports exist.
  ReportsScope shownScope_ = ReportsScope::mine;
  bool rebuildDue_ = false;
  bool themeFollowed_ = false;
  std::size_t rebuilds_ = 0;
  int lastWidth_ = -1;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
