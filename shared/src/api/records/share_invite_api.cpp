/*
 * Lists, creates and revokes the invitations to share an entity. The public methods forward to
 * coroutines that own their arguments, wait for the signed-in user's client through
 * DefaultConfigsApi::sharedHttpClient, send one request and read the answer. Errors along the way
 * are not caught here and reach the caller through the future.
 */
#include "shared/src/api/records/share_invite_api.h"

#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/records/default_configs_api.h"

namespace tessarel {

namespace {

platform::Future<std::vector<ShareInvite>> fetchInvites(std::string entityId, ShareInviteEntityType entityType) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = DefaultConfigsApi::sharedHttpClient();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  // Both values are encoded separately, so a character such as "&" inside the id cannot start
  // another parameter.
  const std::string url =
      goApiUrl("/go-api/share-invites?entityType=" + platform::encodeQueryValue(shareInviteEntityTypeWire(entityType)) +
               "&entityId=" + platform::encodeQueryValue(entityId));
  platform::Future<HttpResponse> getting = client->get(url, "listShareInvites");
  const HttpResponse response = co_await getting;
  const Json reply = replyObject(response, "ShareInvite list");
  std::vector<ShareInvite> invites;
  // The list pointer refers into reply, which therefore has to live until the loop is done.
  // Without a list the result is empty.
  if (const Json* list = readArray(reply, "invites")) {
    for (const Json& element : *list) {
      // Elements that are not objects are skipped, not treated as an error: an object, a null and
      // another object give two invites.
      if (element.is_object()) invites.push_back(ShareInvite::fromJson(element));
    }
  }
  co_return invites;
}

platform::Future<ShareInvite> postInvite(std::string email, std::string entityId, ShareInviteEntityType entityType,
                                         std::string role) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = DefaultConfigsApi::sharedHttpClient();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  // The last two settings are fixed, not left to the caller: every invite created here asks for a
  // matching email address and for the email to be sent.
  const Json body{{"entityType", shareInviteEntityTypeWire(entityType)},
                  {"entityId", entityId},
                  {"email", email},
                  {"role", role},
                  {"requireEmailMatch", true},
                  {"sendEmail", true}};
  platform::Future<HttpResponse> posting = client->post(goApiUrl("/go-api/share-invites"), body, "createShareInvite");
  const HttpResponse response = co_await posting;
  const Json reply = replyObject(response, "ShareInvite reply");
  // The record sits one level down, under "invite". If none is found there, fromJson receives a
  // null Json and decides what comes of it.
  const Json* invite = readObject(reply, "invite");
  co_return ShareInvite::fromJson(invite ? *invite : Json());
}

// Awaits the answer although its content is dropped, so that a failed revocation still reaches the
// caller.
platform::Future<void> deleteInvite(std::string inviteId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = DefaultConfigsApi::sharedHttpClient();
  const std::shared_ptr<HttpClientWrapper> client = co_await reading;
  platform::Future<HttpResponse> deleting = client->delete_(
      goApiUrl("/go-api/share-invites/" + platform::encodePathSegment(inviteId)), std::nullopt, "revokeShareInvite");
  (void)co_await deleting;
}

}  // namespace

platform::Future<std::vector<ShareInvite>> ShareInviteApi::listForEntity(std::string entityId,
                                                                         ShareInviteEntityType entityType) {
  return fetchInvites(std::move(entityId), entityType);
}

// Email, entity id and role are all plain strings, so the compiler would not notice if two were
// swapped; postInvite takes them in this same order.
platform::Future<ShareInvite> ShareInviteApi::create(std::string email, std::string entityId,
                                                     ShareInviteEntityType entityType, std::string role) {
  return postInvite(std::move(email), std::move(entityId), entityType, std::move(role));
}

platform::Future<void> ShareInviteApi::revoke(std::string inviteId) { return deleteInvite(std::move(inviteId)); }

}  // namespace tessarel
