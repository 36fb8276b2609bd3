/*
 * Assembles what the shared share dialog and roster need for a report: texts, keys and the request
 * functions bound to its id. reportShareConfig does not build the roster itself but passes a
 * builder that calls makeReportAccessPanel when the access section is wanted.
 */
#include "app/screens/reports/report_share.h"

#include <utility>

#include "app/services/report_controllers/report_share_requests.h"
#include "app/widgets/share/user_role_team_panel.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

std::string reportShareTitle(const Report& report) {
  if (report.assessment && report.assessment->name && !report.assessment->name->empty()) {
    return *report.assessment->name;
  }
  return "Report";
}

// `report` must not be null, but it is only read here and not kept. The id also forms the dialog's
// key: "7" gives "report:7", and a report without an id gives "report:".
ShareConfig reportShareConfig(platform::ProviderContainer& container, std::shared_ptr<const Report> report,
                              bool canManage) {
  const std::string id = report->id.value_or("");
  ShareLinkRequests requests = reportShareLinkRequests(container, id);
  // The help texts have to be set before the link requests are moved into the config below.
  requests.link.restrictedHelpText = "Only people with access can open the link.";
  requests.link.publicHelpText = "Anyone with the link can view this report.";
  // The builder can run after this function has returned, so it copies the id and canManage and
  // refers only to the container. A later change of rights needs a new config.
  ShareAccessSection access{.builder = [&container, id, canManage]() -> Gtk::Widget* {
    return makeReportAccessPanel(container, id, canManage);
  }};
  return ShareConfig{.title = reportShareTitle(*report),
                     .key = "report:" + id,
                     .container = &container,
                     .access = std::move(access),
                     .link = std::move(requests.link),
                     .email = std::move(requests.email)};
}

// The change requests are passed on whatever canManage says; the flag alone tells the panel which
// mode to use. "{name}" is left in the confirmation text for the panel. The result is a managed
// widget, owned by the container it is added to.
UserRoleTeamPanel* makeReportAccessPanel(platform::ProviderContainer& container, std::string reportId, bool canManage) {
  ShareAccessRequests requests = reportAccessRequests(container, reportId);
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
      .canManage = canManage,
      .fetchUsers = std::move(requests.fetchUsers),
      .container = &container,
      .onAddUser = std::move(requests.addUser),
      .onRemoveUser = std::move(requests.removeUser),
      .onUpdateRole = std::move(requests.updateRole),
      .inviteTarget =
          ShareInviteTarget{.entityType = ShareInviteEntityType::report, .entityId = reportId, .label = "this report"},
  };
  return Gtk::make_managed<UserRoleTeamPanel>(std::move(options));
}

}  // namespace tessarel
