#include "app/screens/records/record_share.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/records/record_item.h"
#include "app/services/records/record_share_flows.h"
#include "app/services/share_link_flows.h"
#include "app/widgets/share/user_role_team_panel.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

ShareConfig recordShareConfig(platform::ProviderContainer& container, std::shared_ptr<HttpClientWrapper> client,
                              const RecordItem& record, bool canManage) {
  std::shared_ptr<AssessmentFile> file = record.assessmentFile();
  const std::string id = record.assessmentFileId();
  ShareAccessSection access{.builder = [&container, client, file, id, canManage]() -> Gtk::Widget* {
    UserRoleTeamPanelOptions options{
        .texts = {.title = "Shared Users",
                  .subtitle = "Manage users and their access levels for this recording.",
                  .readOnlySubtitle = "View shared users. Only owners and admins can manage recording access.",
                  .emptyText = "No shared users yet",
                  .addHint = "Add people by name or email",
                  .duplicateMessage = "This user already has access to this recording",
                  .removeTitle = "Remove Recording Access",
                  .removeConfirmation = "Are you sure you want to remove {name} from this recording?"},
        .embedded = true,
        .canManage = canManage,
        .loadUsers = [file] { return file ? file->userRoles : std::vector<std::shared_ptr<UserRole>>{}; },
        .container = &container,
        .onAddUser = [client, file](std::shared_ptr<User> user,
                                    Role role) { return shareRecordWithUser(client, file, std::move(user), role); },
        .onRemoveUser =
            [client, file](std::shared_ptr<UserRole> userRole) {
              return removeRecordFromUser(client, file, std::move(userRole));
            },
        .onUpdateRole = [client](std::shared_ptr<UserRole> userRole,
                                 Role role) { return changeRecordUserRole(client, std::move(userRole), role); },
        .inviteTarget =
            ShareInviteTarget{.entityType = ShareInviteEntityType::record, .entityId = id, .label = "this recording"},
    };
    return Gtk::make_managed<UserRoleTeamPanel>(std::move(options));
  }};
  ShareConfig config{.title = record.displayTitle(), .access = std::move(access)};
  if (id.empty()) return config;
  std::shared_ptr<ShareLinkFlows> flows = ShareLinkFlows::forRecord(client, id);
  config.link = ShareLinkSection{
      .canChangeMode = true,
      .initialMode = ShareLinkMode::restricted,
      .loadMode = [flows] { return flows->mode(); },
      .loadPublicUrl = [flows] { return flows->publicUrl(); },
      .restrictedUrl = [flows] { return flows->restrictedUrl(); },
      .createPublicLink = [flows] { return flows->createPublicLink(); },
      .revokePublicLink = [flows] { return flows->revokePublicLink(); },
      .restrictedHelpText = "Only people with access can open the link",
      .publicHelpText = "Anyone on the internet with the link can view",
  };
  config.email = ShareEmailSection{.send = [flows](std::string address, std::string message, ShareLinkMode mode) {
    return flows->sendEmail(std::move(address), std::move(message), mode);
  }};
  return config;
}

}  // namespace tessarel
