/*
 * Each public method builds its URL and body, then starts a coroutine that awaits the client and
 * reads the answer into a model. The coroutines take the client and the texts by value, because
 * their frames can outlive both the caller's locals and the API object. A write passes two checks:
 * confirmedOrNot around the request and acceptedOrRefused on the object that came back.
 */
#include "shared/src/mailbox/api/email_aliases_api.h"

#include <utility>

#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

using platform::Future;
using Client = std::shared_ptr<HttpClientWrapper>;

constexpr const char* kAliasesPath = "/go-api/email-aliases";

Future<EmailAliasList> emailAliasesListing(Client client) {
  Future<HttpResponse> getting = client->get(goApiUrl(kAliasesPath), "listEmailAliases");
  const HttpResponse response = co_await getting;
  const Json body = replyObject(response, "listEmailAliases");
  EmailAliasList list;
  if (const Json* aliases = readArray(body, "aliases")) {
    for (const Json& element : *aliases) {
      // Entries of another type are passed over without an error: [{...}, null, 3] gives one
      // alias.
      if (element.is_object()) list.aliases.push_back(EmailAliasView::fromJson(element));
    }
  }
  const std::string domain = readString(body, "domain").value_or("");
  list.domain = std::string(trimUnicodeSpace(domain));
  // The default goes in before the trimming: " company " becomes "company", but a scope read as
  // nothing but spaces ends up empty, not "user".
  const std::string scope = readString(body, "scope").value_or("user");
  list.scope = std::string(trimUnicodeSpace(scope));
  list.canManage = readBool(body, "canManage").value_or(true);
  co_return list;
}

Future<EmailAliasView> creating(Client client, Json body) {
  Future<HttpResponse> posting =
      confirmedOrNot(client->post(goApiUrl(kAliasesPath), std::move(body), "createEmailAlias"),
                     "Claiming the address was not confirmed");
  const HttpResponse response = co_await posting;
  // Works from the inside out: the answer must be an object, then must not refuse, and only then
  // is it read as an alias. A refusal therefore never reaches fromJson.
  co_return EmailAliasView::fromJson(
      acceptedOrRefused(replyObject(response, "createEmailAlias"), "The address was not claimed."));
}

Future<EmailAliasView> updating(Client client, std::string url, Json body) {
  Future<HttpResponse> patching = confirmedOrNot(client->patch(std::move(url), std::move(body), "updateEmailAlias"),
                                                 "Saving the address was not confirmed");
  const HttpResponse response = co_await patching;
  co_return EmailAliasView::fromJson(
      acceptedOrRefused(replyObject(response, "updateEmailAlias"), "The address was not saved."));
}

Future<EmailAliasAvailability> checking(Client client, std::string url) {
  Future<HttpResponse> getting = client->get(std::move(url), "checkEmailAliasAvailability");
  const HttpResponse response = co_await getting;
  const Json body = replyObject(response, "checkEmailAliasAvailability");
  // An answer without the flag counts as not available, so an unclear reply never presents an
  // address as free.
  co_return EmailAliasAvailability{.available = readBool(body, "available").value_or(false),
                                   .reason = readString(body, "reason").value_or("")};
}

}  // namespace

Future<EmailAliasList> EmailAliasesApi::listAliases() const { return emailAliasesListing(client_); }

Future<EmailAliasView> EmailAliasesApi::createAlias(std::string label, std::string localPart,
                                                    EmailAliasTarget target) const {
  Json body{{"label", std::move(label)}, {"target", target.target()}};
  // An empty local part leaves the key out; it is not sent as "".
  if (!localPart.empty()) body["localPart"] = std::move(localPart);
  return creating(client_, std::move(body));
}

Future<EmailAliasView> EmailAliasesApi::updateAlias(std::string localPart,
                                                    std::optional<std::vector<std::string>> blockedSenders,
                                                    std::optional<std::string> newLocalPart) const {
  // Starts as an object so that a call with neither option sends {} and not null. An absent list
  // and an empty one differ: std::nullopt leaves "blockedSenders" out, while an empty vector sends
  // [], the whole new list.
  Json body = Json::object();
  if (newLocalPart) body["localPart"] = std::move(*newLocalPart);
  if (blockedSenders) body["blockedSenders"] = std::move(*blockedSenders);
  return updating(client_,
                  goApiUrl(std::string(kAliasesPath) + "/" + platform::encodePathSegmentKeepingMarks(localPart)),
                  std::move(body));
}

Future<EmailAliasAvailability> EmailAliasesApi::checkAvailability(std::string localPart) const {
  return checking(client_, goApiUrl(std::string(kAliasesPath) +
                                    "/availability?localPart=" + platform::encodeUriComponentKeepingMarks(localPart)));
}

}  // namespace tessarel
