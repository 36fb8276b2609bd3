#include "shared/src/models/share_invite.h"

#include <algorithm>
#include <array>

#include "platform/http/url_encoding.h"
#include "platform/json/format_error.h"
#include "platform/json/json_bounds.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/models/default_configs.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_rest.h"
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
constexpr auto kStatuses = wireTable<ShareInviteStatus>("ShareInviteStatus",
                                                        {
                                                            {ShareInviteStatus::pending, "PENDING", "pending"},
                                                            {ShareInviteStatus::claimed, "CLAIMED", "claimed"},
                                                            {ShareInviteStatus::revoked, "REVOKED", "revoked"},
                                                            {ShareInviteStatus::expired, "EXPIRED", "expired"},
                                                        },
                                                        {.fallback = ShareInviteStatus::pending});
ShareInviteStatus parseStatus(std::optional<std::string_view> text) { return kStatuses.parse(text); }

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

platform::Future<std::vector<ShareInvite>> fetchInvites(std::string entityId, ShareInviteEntityType entityType) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = DefaultConfigs::sharedHttpClient();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  const std::string url = recordRestUrl(
      "/go-api/share-invites?entityType=" + platform::encodeQueryValue(shareInviteEntityTypeWire(entityType)) +
      "&entityId=" + platform::encodeQueryValue(entityId));
  platform::Future<HttpResponse> getting = client->get(url, "listShareInvites");
  const HttpResponse response = co_await getting;
  const Json reply = replyObject(response, "ShareInvite list");
  std::vector<ShareInvite> invites;
  if (const Json* list = readArray(reply, "invites")) {
    for (const Json& element : *list) {
      if (element.is_object()) invites.push_back(ShareInvite::fromJson(element));
    }
  }
  co_return invites;
}

platform::Future<ShareInvite> postInvite(std::string email, std::string entityId, ShareInviteEntityType entityType,
                                         std::string role) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = DefaultConfigs::sharedHttpClient();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  const Json body{{"entityType", shareInviteEntityTypeWire(entityType)},
                  {"entityId", entityId},
                  {"email", email},
                  {"role", role},
                  {"requireEmailMatch", true},
                  {"sendEmail", true}};
  platform::Future<HttpResponse> posting =
      client->post(recordRestUrl("/go-api/share-invites"), body, "createShareInvite");
  const HttpResponse response = co_await posting;
  const Json reply = replyObject(response, "ShareInvite reply");
  const Json* invite = readObject(reply, "invite");
  co_return ShareInvite::fromJson(invite ? *invite : Json());
}

platform::Future<void> deleteInvite(std::string inviteId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = DefaultConfigs::sharedHttpClient();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<HttpResponse> deleting =
      client->delete_(recordRestUrl("/go-api/share-invites/" + platform::encodePathSegment(inviteId)), std::nullopt,
                      "revokeShareInvite");
  (void)co_await deleting;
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

platform::Future<std::vector<ShareInvite>> ShareInvite::listForEntity(std::string entityId,
                                                                      ShareInviteEntityType entityType) {
  return fetchInvites(std::move(entityId), entityType);
}

platform::Future<ShareInvite> ShareInvite::create(std::string email, std::string entityId,
                                                  ShareInviteEntityType entityType, std::string role) {
  return postInvite(std::move(email), std::move(entityId), entityType, std::move(role));
}

platform::Future<void> ShareInvite::revoke(std::string inviteId) { return deleteInvite(std::move(inviteId)); }

}  // namespace tessarel
