/*
 * Turns calls on a company's sending identities into HTTP requests and decodes the answers. The
 * public methods are plain functions that build the URL and JSON body; the coroutines above them
 * await the answer, check it for a refusal where one can come, and decode it. Those coroutines
 * take the client, the URL or the pending request by value, so a suspended call does not depend on
 * the API object or its arguments. Requests whose lost answer must be told apart from a failure
 * pass through confirmedOrNot before they are awaited.
 */
#include "shared/src/mailbox/api/sending_identities_api.h"

#include <chrono>
#include <utility>

#include "platform/http/url_encoding.h"
#include "platform/json/format_error.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/retry_config.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

using platform::Future;
using namespace std::chrono_literals;
using Client = std::shared_ptr<HttpClientWrapper>;

constexpr const char* kIdentitiesPath = "/go-api/email/sending-identities";
// A single attempt, because a repeat after a lost answer could send a second test message; the
// delays have nothing to space out.
constexpr RetryConfig kTestOnce{.maxAttempts = 1, .initialDelay = 1s, .backoffMultiplier = 2.0, .maxDelay = 30s};
constexpr std::chrono::milliseconds kTestTimeout = 60s;

// The suffix is appended as it stands, so a value from outside must be encoded before it comes
// here.
std::string uri(std::string_view suffix = {}) { return goApiUrl(kIdentitiesPath + std::string(suffix)); }

// Only the id is encoded: "a/b" with the suffix "/test" ends in "/a%2Fb/test", so a slash in the
// id cannot open a new path level. Callers run this before any coroutine starts, so the
// ArgumentError for a refused id is thrown by the call itself and not through its future.
std::string identityUri(const std::string& id, std::string_view suffix = {}) {
  return uri("/" + platform::encodePathSegmentKeepingMarks(id) + std::string(suffix));
}

// The identity under "sendingIdentity" when the answer has that key (then it must be an object), else the answer.
SendingIdentityView identityOf(const Json& body) {
  // A null under the key still counts as present and goes to fromJson; it does not fall back to
  // the whole answer.
  const auto nested = body.find("sendingIdentity");
  return SendingIdentityView::fromJson(nested != body.end() ? *nested : body);
}

// The settings' keys in their order, after what `body` holds already.
Json withSettings(Json body, const SmtpSettings& settings) {
  // Nothing is checked or left out here: an empty name or the default port 0 is written like any
  // other value.
  body["displayName"] = settings.displayName;
  body["smtpHost"] = settings.host;
  body["smtpPort"] = settings.port;
  body["smtpUsername"] = settings.username;
  body["smtpSecurity"] = settings.security;
  return body;
}

Future<SendingIdentityList> sendingIdentitiesListing(Client client) {
  Future<HttpResponse> getting = client->get(uri(), "listSendingIdentities");
  const HttpResponse response = co_await getting;
  const Json body = replyObject(response, "listSendingIdentities");
  SendingIdentityList list;
  // Without the array the list stays empty and the call still succeeds. Entries that are no
  // objects are skipped, but whatever fromJson throws for an object fails the whole listing.
  if (const Json* identities = readArray(body, "sendingIdentities")) {
    for (const Json& element : *identities) {
      if (element.is_object()) list.identities.push_back(SendingIdentityView::fromJson(element));
    }
  }
  // The default covers an absent scope, not a blank one: " company " becomes "company", while a
  // text of spaces becomes "" and not "user".
  const std::string scope = readString(body, "scope").value_or("user");
  list.scope = std::string(trimUnicodeSpace(scope));
  list.canManage = readBool(body, "canManage").value_or(true);
  co_return list;
}

// Shared by create, update, delete and both default calls, as they all end in sendingForIdentity
// or unread.
constexpr const char* kNotSaved = "The mailbox was not saved.";

// Common end of create, update and set-default. The operation name is a copy because it is used
// after the suspension, when a caller's temporary would be gone.
Future<SendingIdentityView> sendingForIdentity(Future<HttpResponse> request, std::string operation) {
  const HttpResponse response = co_await request;
  // The refusal check comes before identityOf, so a refusing body ends as RefusedError and is not
  // decoded as an identity.
  co_return identityOf(acceptedOrRefused(replyObject(response, operation), kNotSaved));
}

// Any 2xx whose body does not refuse; a body that is no JSON says nothing.
Future<void> unread(Future<HttpResponse> request) {
  const HttpResponse response = co_await request;
  // Stays empty when the body does not parse, which keeps "no JSON" apart from a parsed value that
  // must be checked.
  std::optional<Json> body;
  try {
    body = response.json();
  } catch (const FormatError&) {
  }
  // Outside the try, which covers the parsing alone, so a refusal reaches the caller.
  if (body) acceptedOrRefused(*body, kNotSaved);
}

// The wrapper turns a lost answer into NotConfirmedError, since the message may have gone out
// although no answer came.
Future<SendingIdentityTestResult> testing(Client client, std::string url) {
  Future<HttpResponse> posting =
      confirmedOrNot(client->post(std::move(url), std::nullopt, "testSendingIdentity", kTestOnce, kTestTimeout),
                     "Sending the test message was not confirmed");
  const HttpResponse response = co_await posting;
  // The accepted body serves twice: for the identity and for "sentTo", which becomes "" when
  // absent.
  const Json body = acceptedOrRefused(replyObject(response, "testSendingIdentity"), "The test message was not sent.");
  const std::string sentTo = readString(body, "sentTo").value_or("");
  co_return SendingIdentityTestResult{.identity = identityOf(body), .sentTo = std::string(trimUnicodeSpace(sentTo))};
}

Future<std::vector<SmtpPreset>> presets(Client client) {
  Future<HttpResponse> getting = client->get(uri("/smtp-presets"), "listSmtpPresets");
  const HttpResponse response = co_await getting;
  const Json body = replyObject(response, "listSmtpPresets");
  std::vector<SmtpPreset> list;
  // As in the identities listing, a missing array gives an empty result and entries that are no
  // objects are dropped.
  if (const Json* entries = readArray(body, "presets")) {
    for (const Json& element : *entries) {
      if (element.is_object()) list.push_back(SmtpPreset::fromJson(element));
    }
  }
  co_return list;
}

// Not wrapped in confirmedOrNot, so the client's own error for a lost answer passes through. A
// missing "authUrl" or "state" becomes "" and does not fail the call; callers must test authUrl
// before opening it.
Future<SendingIdentityOAuthStart> startingOAuth(Client client, std::string url) {
  Future<HttpResponse> posting = client->post(std::move(url), std::nullopt, "startSendingIdentityOAuth");
  const HttpResponse response = co_await posting;
  const Json body =
      acceptedOrRefused(replyObject(response, "startSendingIdentityOAuth"), "The sign-in could not be started.");
  co_return SendingIdentityOAuthStart{.authUrl = readString(body, "authUrl").value_or(""),
                                      .state = readString(body, "state").value_or("")};
}

}  // namespace

Future<SendingIdentityList> SendingIdentitiesApi::listIdentities() const { return sendingIdentitiesListing(client_); }

Future<SendingIdentityView> SendingIdentitiesApi::createSmtpIdentity(std::string fromAddress, SmtpSettings settings,
                                                                     std::string password) const {
  // The from address goes in first and the password last, around the shared settings keys.
  Json body = withSettings(Json{{"fromAddress", std::move(fromAddress)}}, settings);
  body["smtpPassword"] = std::move(password);
  return sendingForIdentity(confirmedOrNot(client_->post(uri(), std::move(body), "createSendingIdentity"),
                                           "Saving the mailbox was not confirmed"),
                            "createSendingIdentity");
}

Future<SendingIdentityView> SendingIdentitiesApi::updateIdentity(std::string id, SmtpSettings settings,
                                                                 std::optional<std::string> password) const {
  Json body = withSettings(Json::object(), settings);
  // Presence decides, not content: none leaves the key out, while a given empty password is sent
  // as "".
  if (password) body["smtpPassword"] = std::move(*password);
  return sendingForIdentity(confirmedOrNot(client_->patch(identityUri(id), std::move(body), "updateSendingIdentity"),
                                           "Saving the mailbox was not confirmed"),
                            "updateSendingIdentity");
}

Future<void> SendingIdentitiesApi::deleteIdentity(std::string id) const {
  return unread(client_->delete_(identityUri(id), std::nullopt, "deleteSendingIdentity"));
}

Future<SendingIdentityTestResult> SendingIdentitiesApi::testIdentity(std::string id) const {
  return testing(client_, identityUri(id, "/test"));
}

Future<SendingIdentityView> SendingIdentitiesApi::setDefaultIdentity(std::string id) const {
  // The identity travels in the body, not the path, so the id is not encoded and an empty one is
  // not refused here; "" is the value clearDefaultIdentity sends.
  return sendingForIdentity(client_->put(uri("/default"), "setDefaultSendingIdentity", Json{{"identityId", id}}),
                            "setDefaultSendingIdentity");
}

Future<void> SendingIdentitiesApi::clearDefaultIdentity() const {
  // Goes through unread because an answer without an identity is fine here; a JSON body that
  // refuses still fails the call.
  return unread(client_->put(uri("/default"), "clearDefaultSendingIdentity", Json{{"identityId", ""}}));
}

Future<std::vector<SmtpPreset>> SendingIdentitiesApi::smtpPresets() const { return presets(client_); }

Future<SendingIdentityOAuthStart> SendingIdentitiesApi::startOAuth(std::string provider) const {
  return startingOAuth(client_, uri("/oauth/" + platform::encodePathSegmentKeepingMarks(provider) + "/start"));
}

}  // namespace tessarel
