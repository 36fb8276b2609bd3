#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// How far an invitation has got; anything the backend sends besides the three final states is pending.
enum class ShareInviteStatus : std::uint8_t { pending, claimed, revoked, expired };

// What an invitation gives access to.
enum class ShareInviteEntityType : std::uint8_t { report, record, assessment };

// "REPORT", "RECORD", "ASSESSMENT".
[[nodiscard]] std::string_view shareInviteEntityTypeWire(ShareInviteEntityType type);

// An e-mail invitation offering a person a role on a report, a record or an assessment
class ShareInvite {
 public:
  // Null throws FormatError "ShareInvite JSON cannot be null"; an "id" that is no non-empty text throws
  // FormatError "ShareInvite id cannot be null. Received JSON: " and the object with the values of "token" and
  // "link" redacted. The other keys are type-checked (JsonTypeError); the dates never fail.
  [[nodiscard]] static ShareInvite fromJson(const Json& value);

  std::string id;
  std::string invitedEmail;
  std::string role;
  std::optional<DateTime> expiresAt;
  ShareInviteStatus status = ShareInviteStatus::pending;
};

}  // namespace tessarel
