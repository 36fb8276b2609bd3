#include "app/screens/records/record_share.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/api/assessment_file_user_role_api.h"
#include "app/services/api/public_share_link_once.h"
#include "app/services/api/records_share_api.h"
#include "app/services/providers/company_members_provider.h"
#include "app/services/records/record_item.h"
#include "app/services/records/record_share_flows.h"
#include "app/widgets/share/user_role_team_panel.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {
namespace {

platform::Future<std::optional<std::string>> linkOf(platform::Future<RecordShareLink> making) {
  const RecordShareLink link = co_await making;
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

ShareConfig recordShareConfig(platform::ProviderContainer& container, std::shared_ptr<HttpClientWrapper> client,
                              const RecordItem& record, bool canManage) {
  std::shared_ptr<AssessmentFile> file = record.assessmentFile();
  const std::string id = record.assessmentFileId();
  ShareAccessSection access{.builder = [&container, client, file, id, canManage]() -> Gtk::Widget* {
    UserRoleTeamPanelOptions options{
        .texts = {.title = "Shared Users",
                  .manageSubtitle = "Manage users and their access levels for this recording.",
                  .viewSubtitle = "View shared users. Only owners and admins can manage recording access.",
                  .emptyText = "No shared users yet",
                  .addHint = "Add people by name or email",
                  .duplicateMessage = "This user already has access to this recording",
                  .removeTitle = "Remove Recording Access",
                  .removeMessage = "Are you sure you want to remove {name} from this recording?"},
        .embedded = true,
        .canManage = canManage,
        .roles = [file] { return file ? file->userRoles : std::vector<std::shared_ptr<UserRole>>{}; },
        .candidates = [&container] { return companyPeople(&container); },
        .add = [client, file](std::shared_ptr<User> user,
                              Role role) { return shareRecordWithUser(client, file, std::move(user), role); },
        .remove =
            [client, file](std::shared_ptr<UserRole> userRole) {
              return removeRecordFromUser(client, file, std::move(userRole));
            },
        .changeRole =
            [client](std::shared_ptr<UserRole> userRole, Role role) {
              return AssessmentFileUserRoleApi(client).updateAssessmentFileUserRole(std::move(userRole), role);
            },
        .inviteTarget =
            ShareInviteTarget{.entityType = ShareInviteEntityType::record, .entityId = id, .label = "this recording"},
    };
    return Gtk::make_managed<UserRoleTeamPanel>(std::move(options));
  }};
  ShareConfig config{.title = record.displayTitle(), .access = std::move(access)};
  if (id.empty()) return config;
  auto once =
      std::make_shared<PublicShareLinkOnce>([client, id] { return RecordsShareApi(client).getPublicShareLink(id); });
  config.link = ShareLinkSection{
      .allowModeChange = true,
      .initialMode = ShareLinkMode::restricted,
      .loadMode = [once] { return PublicShareLinkOnce::mode(once); },
      .loadPublicUrl = [once] { return PublicShareLinkOnce::publicUrl(once); },
      .restrictedUrl = [client, id] { return linkOf(RecordsShareApi(client).createShareLink(id)); },
      .createPublicLink = [client, id] { return linkOf(RecordsShareApi(client).createPublicShareLink(id)); },
      .revokePublicLink = [client, id] { return RecordsShareApi(client).revokePublicShareLink(id); },
      .restrictedDescription = "Only people with access can open the link",
      .publicDescription = "Anyone on the internet with the link can view",
  };
  config.email = ShareEmailSection{.send = [client, id](std::string address, std::string message, ShareLinkMode mode) {
    return RecordsShareApi(client).shareByEmail(id, std::move(address), std::move(message), mode);
  }};
  return config;
}

}  // namespace tessarel
