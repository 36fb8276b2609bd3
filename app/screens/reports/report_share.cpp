#include "app/screens/reports/report_share.h"

#include <gtkmm/spinner.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/services/api/public_share_link_once.h"
#include "app/services/api/reports_api.h"
#include "app/services/providers/company_members_provider.h"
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

namespace tessarel {
namespace {

platform::Future<std::optional<std::string>> linkOf(platform::Future<ReportShareLink> making) {
  const ReportShareLink link = co_await making;
  if (link.link.empty()) co_return std::nullopt;
  co_return link.link;
}

platform::Future<std::vector<std::shared_ptr<User>>> companyPeople(platform::ProviderContainer* container) {
  platform::Future<std::vector<std::shared_ptr<UserRole>>> loading = container->future(companyMembersProvider);
  const std::vector<std::shared_ptr<UserRole>> members = co_await loading;
  std::vector<std::shared_ptr<User>> people;
  for (const auto& member : members) {
    if (member && member->user && member->user->id && !member->user->id->empty()) people.push_back(member->user);
  }
  co_return people;
}

}  // namespace

std::string reportShareTitle(const Report& report) {
  if (report.assessment && report.assessment->name && !report.assessment->name->empty()) {
    return *report.assessment->name;
  }
  return "Report";
}

ShareConfig reportShareConfig(platform::ProviderContainer& container, std::shared_ptr<HttpClientWrapper> client,
                              std::shared_ptr<const Report> report, bool canManage) {
  const std::string id = report->id.value_or("");
  auto once = std::make_shared<PublicShareLinkOnce>([client, id] { return ReportsApi(client).getPublicShareLink(id); });
  ShareLinkSection link{
      .allowModeChange = true,
      .initialMode = ShareLinkMode::restricted,
      .loadMode = [once] { return PublicShareLinkOnce::mode(once); },
      .loadPublicUrl = [once] { return PublicShareLinkOnce::publicUrl(once); },
      .restrictedUrl = [client, id] { return linkOf(ReportsApi(client).createShareLink(id)); },
      .createPublicLink = [client, id] { return linkOf(ReportsApi(client).createPublicShareLink(id)); },
      .revokePublicLink = [client, id] { return ReportsApi(client).revokePublicShareLink(id); },
      .restrictedDescription = "Only people with access can open the link.",
      .publicDescription = "Anyone with the link can view this report.",
  };
  ShareEmailSection email{.send = [client, id](std::string address, std::string message, ShareLinkMode mode) {
    return ReportsApi(client).shareByEmail(id, std::move(address), std::move(message), mode);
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

template <class T>
platform::Future<void> ReportUserRoleTeamPanel::reloadAfter(ReportUserRoleTeamPanel* self, platform::Future<T> change,
                                                            platform::CancellationToken token) {
  co_await change;
  if (token.isCancelled()) co_return;
  platform::Future<void> reloading = self->load();
  co_await reloading;
}

platform::Future<void> ReportUserRoleTeamPanel::runLoad(ReportUserRoleTeamPanel* self,
                                                        platform::CancellationToken token) {
  std::exception_ptr failure;
  try {
    platform::Future<std::vector<std::shared_ptr<UserRole>>> listing =
        ReportsApi(self->client_).listReportUserRoles(self->reportId_);
    std::vector<std::shared_ptr<UserRole>> roles = co_await listing;
    if (token.isCancelled()) co_return;
    self->roles_ = std::move(roles);
  } catch (...) {
    failure = std::current_exception();
  }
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
  for (Gtk::Widget* child : get_children()) {
    remove(*child);
    delete child;
  }
  UserRoleTeamPanelOptions options{
      .texts = {.title = "Report Access",
                .manageSubtitle = "Manage who has access to this report.",
                .viewSubtitle = "View who has access to this report.",
                .emptyText = "No users have been added to this report.",
                .addHint = "Add people by name or email",
                .duplicateMessage = "This user already has access to this report.",
                .removeTitle = "Remove User",
                .removeMessage = "Remove {name} from this report? They will lose access immediately."},
      .embedded = true,
      .canManage = canManage_,
      .roles = [this] { return roles_; },
      .candidates = [this] { return companyPeople(&container_); },
      // Each change completes only once the list was read again, so the roster shows the new one.
      .add = [this](std::shared_ptr<User> user, Role role) -> platform::Future<void> {
        const std::string userId = user ? user->id.value_or("") : "";
        if (userId.empty()) {
          return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("User ID is required")));
        }
        return reloadAfter(this, ReportsApi(client_).addReportUserRole(reportId_, userId, role), scope_.token());
      },
      .remove =
          [this](std::shared_ptr<UserRole> userRole) {
            return reloadAfter(this, ReportsApi(client_).deleteReportUserRole(reportId_, userRole->id.value_or("")),
                               scope_.token());
          },
      .changeRole =
          [this](std::shared_ptr<UserRole> userRole, Role role) {
            return reloadAfter(this,
                               ReportsApi(client_).updateReportUserRole(reportId_, userRole->id.value_or(""), role),
                               scope_.token());
          },
      .inviteTarget =
          ShareInviteTarget{.entityType = ShareInviteEntityType::report, .entityId = reportId_, .label = "this report"},
  };
  roster_ = Gtk::make_managed<UserRoleTeamPanel>(std::move(options));
  pack_start(*roster_, true, true);
  roster_->show();
}

}  // namespace tessarel
