#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// How far an invitation has got; anything the backend sends besides the three final states is pending.
enum class ShareInviteStatus : std::uint8_t { pending, claimed, revoked, expired };

// What an invitation gives access to.
enum class ShareInviteEntityType : std::uint8_t { report, record, assessment };

// "REPORT", "RECORD", "ASSESSMENT".
[[nodiscard]] std::string_view shareInviteEntityTypeWire(ShareInviteEntityType type);

// An e-mail invitation offering a person a role on a report, a record or an assessment, with the backend calls
// that list, create and revoke invitations (through the signed-in user's client, its default retries and
// time-out; its errors pass through unchanged). Main loop only.
class ShareInvite {
 public:
  // Null throws FormatError "ShareInvite JSON cannot be null"; an "id" that is no non-empty text throws
  // FormatError "ShareInvite id cannot be null. Received JSON: " and the object with the values of "token" and
  // "link" redacted. The other keys are type-checked (JsonTypeError); the dates never fail.
  [[nodiscard]] static ShareInvite fromJson(const Json& value);

  // The entity's invitations in the backend's order, whatever their status.
  [[nodiscard]] static platform::Future<std::vector<ShareInvite>> listForEntity(std::string entityId,
                                                                                ShareInviteEntityType entityType);
  // Invites `email` with `role` (a role wire value), requiring the e-mail to match and sending the e-mail.
  [[nodiscard]] static platform::Future<ShareInvite> create(std::string email, std::string entityId,
                                                            ShareInviteEntityType entityType, std::string role);
  [[nodiscard]] static platform::Future<void> revoke(std::string inviteId);

  std::string id;
  std::string invitedEmail;
  std::string role;
  std::optional<DateTime> expiresAt;
  ShareInviteStatus status = ShareInviteStatus::pending;
};

}  // namespace tessarel
