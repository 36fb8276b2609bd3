#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/share/share_config.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class HttpClientWrapper;
class Report;
class UserRole;
class UserRoleTeamPanel;

inline constexpr const char* kReportTeamLoadFailedLog = "ReportUserRoleTeamPanel: load error: ";

// The name a report is shared under: its assessment's name as stored (spaces kept), else "Report".
[[nodiscard]] std::string reportShareTitle(const Report& report);

// The share dialog's settings for a report: its team panel, a restricted link by default that may turn public, and
// the e-mail to a viewer. Opening the dialog asks once for the public link's state: its mode and link read the same
// answer. `client` and `container` outlive the dialog.
[[nodiscard]] ShareConfig reportShareConfig(platform::ProviderContainer& container,
                                            std::shared_ptr<HttpClientWrapper> client,
                                            std::shared_ptr<const Report> report, bool canManage);

// Who has access to a report ("report_user_role_team_panel"): a spinner until the report's user roles are read,
// then the roster with the report's texts, whose changes go to the report's user-role endpoints and read the list
// again. A failed read is logged and keeps the roles shown before. Work it started dies with it. Main loop only.
class ReportUserRoleTeamPanel : public Gtk::Box {
 public:
  ReportUserRoleTeamPanel(platform::ProviderContainer& container, std::shared_ptr<HttpClientWrapper> client,
                          std::string reportId, bool canManage);
  ~ReportUserRoleTeamPanel() override;

  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] const std::vector<std::shared_ptr<UserRole>>& roles() const { return roles_; }

 private:
  [[nodiscard]] platform::Future<void> load();
  void showRoster();
  [[nodiscard]] static platform::Future<void> reloadAfter(ReportUserRoleTeamPanel* self, platform::Future<void> change,
                                                          platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runLoad(ReportUserRoleTeamPanel* self, platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::shared_ptr<HttpClientWrapper> client_;
  std::string reportId_;
  bool canManage_ = false;
  std::vector<std::shared_ptr<UserRole>> roles_;
  bool loading_ = true;
  UserRoleTeamPanel* roster_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
