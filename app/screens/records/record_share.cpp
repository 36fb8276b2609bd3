/*
 * Puts together a ShareConfig in two stages. First comes an access section whose builder makes the
 * user panel when it is called, then the link and e-mail requests, which are added once the record
 * is known to have a file id. The file pointer and the id are taken from the record at the start,
 * and nothing in the returned settings refers back to it.
 */
#include "app/screens/records/record_share.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/records/record_item.h"
#include "app/services/share/share_requests.h"
#include "app/widgets/share/user_role_team_panel.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

ShareConfig recordShareConfig(platform::ProviderContainer& container, const RecordItem& record, bool canManage) {
  std::shared_ptr<AssessmentFile> file = record.assessmentFile();
  const std::string id = record.assessmentFileId();
  // The file pointer, the id and the flag are captured by value and the container by reference, so
  // the builder may run after `record` is gone, but not after the container.
  ShareAccessSection access{.builder = [&container, file, id, canManage]() -> Gtk::Widget* {
    // Made anew in each builder call: the callbacks are moved out into the options below, so a set
    // shared between calls would be empty the second time.
    ShareAccessRequests requests = recordAccessRequests(container, file);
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
        .onAddUser = std::move(requests.addUser),
        .onRemoveUser = std::move(requests.removeUser),
        .onUpdateRole = std::move(requests.updateRole),
        .inviteTarget =
            ShareInviteTarget{.entityType = ShareInviteEntityType::record, .entityId = id, .label = "this recording"},
    };
    return Gtk::make_managed<UserRoleTeamPanel>(std::move(options));
  }};
  // The id "42" gives the key "record:42"; without an id the key stays empty instead of becoming a
  // bare "record:", which such records would share.
  ShareConfig config{.title = record.displayTitle(),
                     .key = id.empty() ? std::string() : "record:" + id,
                     .container = &container,
                     .access = std::move(access)};
  // Link and e-mail requests address the file by its id, so without one the settings end with the
  // access section.
  if (id.empty()) return config;
  ShareLinkRequests requests = recordShareLinkRequests(container, id);
  requests.link.restrictedHelpText = "Only people with access can open the link";
  requests.link.publicHelpText = "Anyone on the internet with the link can view";
  config.link = std::move(requests.link);
  config.email = std::move(requests.email);
  return config;
}

}  // namespace tessarel
