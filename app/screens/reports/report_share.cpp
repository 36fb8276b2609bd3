#include "app/screens/reports/report_share.h"

#include <gtkmm/spinner.h>

#include <exception>
#include <optional>
#include <utility>

#include "app/services/report_controllers/report_share_flows.h"
#include "app/services/share_link_flows.h"
#include "app/widgets/share/user_role_team_panel.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {

std::string reportShareTitle(const Report& report) {
  if (report.assessment && report.assessment->name && !report.assessment->name->empty()) {
    return *report.assessment->name;
  }
  return "Report";
}

ShareConfig reportShareConfig(platform::ProviderContainer& container, std::shared_ptr<HttpClientWrapper> client,
                              std::shared_ptr<const Report> report, bool canManage) {
  const std::string id = report->id.value_or("");
  std::shared_ptr<ShareLinkFlows> flows = ShareLinkFlows::forReport(client, id);
  ShareLinkSection link{
      .canChangeMode = true,
      .initialMode = ShareLinkMode::restricted,
      .loadMode = [flows] { return flows->mode(); },
      .loadPublicUrl = [flows] { return flows->publicUrl(); },
      .restrictedUrl = [flows] { return flows->restrictedUrl(); },
      .createPublicLink = [flows] { return flows->createPublicLink(); },
      .revokePublicLink = [flows] { return flows->revokePublicLink(); },
      .restrictedHelpText = "Only people with access can open the link.",
      .publicHelpText = "Anyone with the link can view this report.",
  };
  ShareEmailSection email{.send = [flows](std::string address, std::string message, ShareLinkMode mode) {
    return flows->sendEmail(std::move(address), std::move(message), mode);
  }};
  ShareAccessSection access{.builder = [&container, client, id, canManage]() -> Gtk::Widget* {
    return Gtk::make_managed<ReportUserRoleTeamPanel>(container, client, id, canManage);
  }};
  return ShareConfig{.title = reportShareTitle(*report),
                     .access = std::move(access),
                     .link = std::move(link),
                     .email = std::move(email)};
}

ReportUserRoleTeamPanel::ReportUserRoleTeamPanel(platform::ProviderContainer& container,
                                                 std::shared_ptr<HttpClientWrapper> client, std::string reportId,
                                                 bool canManage)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      client_(std::move(client)),
      reportId_(std::move(reportId)),
      canManage_(canManage) {
  set_name("report_user_role_team_panel");
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name("report_user_role_team_panel_loading");
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_valign(Gtk::ALIGN_CENTER);
  spinner->start();
  pack_start(*spinner, true, true);
  show_all();
  platform::spawn(scope_, load());
}

ReportUserRoleTeamPanel::~ReportUserRoleTeamPanel() = default;

platform::Future<void> ReportUserRoleTeamPanel::load() { return runLoad(this, scope_.token()); }

platform::Future<void> ReportUserRoleTeamPanel::reloadAfter(ReportUserRoleTeamPanel* self,
                                                            platform::Future<void> change,
                                                            platform::CancellationToken token) {
  co_await change;
  if (token.isCancelled()) co_return;
  platform::Future<void> reloading = self->load();
  co_await reloading;
}

platform::Future<void> ReportUserRoleTeamPanel::runLoad(ReportUserRoleTeamPanel* self,
                                                        platform::CancellationToken token) {
  platform::Future<void> attempt = [](ReportUserRoleTeamPanel* self,
                                      platform::CancellationToken token) -> platform::Future<void> {
    platform::Future<std::vector<std::shared_ptr<UserRole>>> listing = listReportAccess(self->client_, self->reportId_);
    std::vector<std::shared_ptr<UserRole>> roles = co_await listing;
    if (token.isCancelled()) co_return;
    self->roles_ = std::move(roles);
  }(self, token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  if (failure) logError(kReportTeamLoadFailedLog + describeException(failure).text);
  self->loading_ = false;
  self->showRoster();
}

void ReportUserRoleTeamPanel::showRoster() {
  if (roster_ != nullptr) {
    roster_->refresh();
    return;
  }
  discardChildren(*this);
  UserRoleTeamPanelOptions options{
      .texts = {.title = "Report Access",
                .subtitle = "Manage who has access to this report.",
                .readOnlySubtitle = "View who has access to this report.",
                .emptyText = "No users have been added to this report.",
                .addHint = "Add people by name or email",
                .duplicateMessage = "This user already has access to this report.",
                .removeTitle = "Remove User",
                .removeConfirmation = "Remove {name} from this report? They will lose access immediately."},
      .embedded = true,
      .canManage = canManage_,
      .loadUsers = [this] { return roles_; },
      .container = &container_,
      // Each change completes only once the list was read again, so the roster shows the new one.
      .onAddUser =
          [this](std::shared_ptr<User> user, Role role) {
            return reloadAfter(this, grantReportAccess(client_, reportId_, std::move(user), role), scope_.token());
          },
      .onRemoveUser =
          [this](std::shared_ptr<UserRole> userRole) {
            return reloadAfter(this, removeReportAccess(client_, reportId_, std::move(userRole)), scope_.token());
          },
      .onUpdateRole =
          [this](std::shared_ptr<UserRole> userRole, Role role) {
            return reloadAfter(this, changeReportAccess(client_, reportId_, std::move(userRole), role), scope_.token());
          },
      .inviteTarget =
          ShareInviteTarget{.entityType = ShareInviteEntityType::report, .entityId = reportId_, .label = "this report"},
  };
  roster_ = Gtk::make_managed<UserRoleTeamPanel>(std::move(options));
  pack_start(*roster_, true, true);
  roster_->show();
}

}  // namespace tessarel
