#pragma once

#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/share_invite.h"

namespace tessarel {

// The backend calls that list, create and revoke invitations, through the signed-in user's client with its
// default retries and time-out; its errors pass through unchanged. Main loop only.
class ShareInviteApi {
 public:
  ShareInviteApi() = delete;

  // The entity's invitations in the backend's order, whatever their status.
  [[nodiscard]] static platform::Future<std::vector<ShareInvite>> listForEntity(std::string entityId,
                                                                                ShareInviteEntityType entityType);
  // Invites `email` with `role` (a role wire value), requiring the e-mail to match and sending the e-mail.
  [[nodiscard]] static platform::Future<ShareInvite> create(std::string email, std::string entityId,
                                                            ShareInviteEntityType entityType, std::string role);
  [[nodiscard]] static platform::Future<void> revoke(std::string inviteId);
};

}  // namespace tessarel
