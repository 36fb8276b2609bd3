#include "shared/src/models/share_invite.h"

#include <algorithm>
#include <array>

#include "platform/json/format_error.h"
#include "platform/json/json_bounds.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

constexpr auto kEntityTypes = wireTable<ShareInviteEntityType>(
    "ShareInviteEntityType", {
                                 {ShareInviteEntityType::report, "REPORT", "report"},
                                 {ShareInviteEntityType::record, "RECORD", "record"},
                                 {ShareInviteEntityType::assessment, "ASSESSMENT", "assessment"},
                             });
// Anything the backend sends besides the three final states is pending.
constexpr auto kShareInviteStatuses =
    wireTable<ShareInviteStatus>("ShareInviteStatus",
                                 {
                                     {ShareInviteStatus::pending, "PENDING", "pending"},
                                     {ShareInviteStatus::claimed, "CLAIMED", "claimed"},
                                     {ShareInviteStatus::revoked, "REVOKED", "revoked"},
                                     {ShareInviteStatus::expired, "EXPIRED", "expired"},
                                 },
                                 {.fallback = ShareInviteStatus::pending});
ShareInviteStatus parseStatus(std::optional<std::string_view> text) { return kShareInviteStatuses.parse(text); }

// The other texts and the e-mail match are checked, not kept; an expiry that is no date is none.
constexpr auto kShareInviteFields = recordFields(
    checked("token", text), checked("link", text), checked("entityType", text), checked("entityId", text),
    field("invitedEmail", &ShareInvite::invitedEmail, text), field("role", &ShareInvite::role, text),
    checked("invitedByName", text), checked("requireEmailMatch", flag),
    field("expiresAt", &ShareInvite::expiresAt, lenientDateOfAnyValue),
    field("status", &ShareInvite::status, wireValue<ShareInviteStatus, parseStatus, nullptr>.orFallback()));

// Keys whose values open the invitation: never put into an error message.
constexpr std::array<std::string_view, 2> kSecretKeys = {"token", "link"};

// The start of the object's text form: the values that open the invitation redacted, lists and objects left
// empty, so that the message stays short whatever the object holds.
std::string redactedText(const Json& object) {
  Json shown = Json::object();
  for (const auto& [key, value] : object.items()) {
    const bool secret = std::find(kSecretKeys.begin(), kSecretKeys.end(), key) != kSecretKeys.end();
    shown[key] = secret ? Json("[redacted]") : value.is_structured() ? Json(value.type()) : value;
  }
  return excerptOfValue(shown);
}

}  // namespace

std::string_view shareInviteEntityTypeWire(ShareInviteEntityType type) { return kEntityTypes[type].wire; }

ShareInvite ShareInvite::fromJson(const Json& value) {
  if (value.is_null()) throw FormatError("ShareInvite JSON cannot be null");
  const Json& object = expectObject(value, "ShareInvite");
  const Json* id = findValue(object, "id");
  if (!id || !id->is_string() || id->get_ref<const std::string&>().empty()) {
    throw FormatError("ShareInvite id cannot be null. Received JSON: " + redactedText(object));
  }
  ShareInvite invite;
  invite.id = id->get<std::string>();
  readFields<kShareInviteFields>(invite, object);
  return invite;
}

}  // namespace tessarel
