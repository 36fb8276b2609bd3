/*
 * Builds the four trigger requests as coroutines and turns their replies into models or errors.
 * The public methods only hand their arguments and a copy of the shared client to a free
 * coroutine, which takes them by value, so a request under way depends on neither the
 * BoardTriggersApi object nor the caller's strings. Create and update share one reply path: a lost
 * answer is told apart first, then a refusal in the body, and only then is the "trigger" object
 * read.
 */
#include "shared/src/triggers/api/board_triggers_api.h"

#include <utility>

#include "platform/http/url_encoding.h"
#include "platform/json/format_error.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/write_outcome.h"

namespace tessarel {

namespace {

using Client = std::shared_ptr<HttpClientWrapper>;

// `path` is empty or starts with a slash, and an id in it is already encoded, since it is joined
// on as it is.
std::string triggersUrl(const std::string& path, const platform::FormFields& query = {}) {
  return goApiUrl("/go-api/triggers" + path + platform::queryString(query));
}

std::string triggerPath(const std::string& id) { return "/" + platform::encodePathSegment(id); }

// The refusal check runs before "trigger" is looked up, so a refusing reply without that key is
// reported as refused and not as malformed.
BoardTrigger triggerOf(const HttpResponse& response, std::string_view operation) {
  const Json reply = acceptedOrRefused(replyObject(response, operation), "The trigger was not saved.");
  return BoardTrigger::fromJson(requireObject(reply, "trigger"));
}

platform::Future<BoardTriggerPage> listing(Client client, TriggerScope scope, std::string after) {
  platform::FormFields query{{"scope", std::string(triggerScopeKindWire(scope.kind))}};
  // Another scope kind sends "scope" alone, and a category held by the scope is dropped.
  if (scope.kind == TriggerScopeKind::board) {
    query.emplace_back("assessment_uid", scope.assessmentUid);
    if (!scope.category.empty()) query.emplace_back("category", scope.category);
  }
  // The position is a page's nextCursor. An empty one sends no "after", so a caller that goes on
  // after the last page repeats the request for the first.
  if (!after.empty()) query.emplace_back("after", after);
  platform::Future<HttpResponse> getting = client->get(triggersUrl("", query), "listBoardTriggers");
  const HttpResponse response = co_await getting;
  co_return BoardTriggerPage::fromJson(replyObject(response, "listBoardTriggers"));
}

platform::Future<BoardTrigger> creating(Client client, std::string assessmentUid, TriggerCadence cadence,
                                        std::string category, std::string prompt) {
  Json body = Json::object();
  body["scope"] = "board";
  body["assessment_uid"] = assessmentUid;
  if (!category.empty()) body["category"] = category;
  body["cadence"] = std::string(cadence.toJson());
  body["prompt"] = prompt;
  body["delivery_mode"] = std::string(TriggerDeliveryMode(TriggerDeliveryMode::turn).toJson());
  // Only the sending is wrapped: a reply that did arrive but cannot be read fails in triggerOf
  // with its own error.
  platform::Future<HttpResponse> posting =
      confirmedOrNot(client->post(triggersUrl(""), body, "createBoardTrigger"), "Adding the trigger was not confirmed");
  const HttpResponse response = co_await posting;
  co_return triggerOf(response, "createBoardTrigger");
}

platform::Future<BoardTrigger> updating(Client client, std::string id, std::string action,
                                        std::optional<TriggerCadence> cadence, std::optional<std::string> prompt,
                                        std::optional<DateTime> runAt) {
  Json body = Json::object();
  body["action"] = action;
  // An absent value leaves its key out of the body, while an empty prompt that was given is sent
  // as "".
  if (cadence) body["cadence"] = std::string(cadence->toJson());
  if (prompt) body["prompt"] = *prompt;
  if (runAt) body["run_at"] = runAt->toIso8601Utc();
  platform::Future<HttpResponse> patching = confirmedOrNot(
      client->patch(triggersUrl(triggerPath(id)), body, "updateBoardTrigger"), "Saving the trigger was not confirmed");
  const HttpResponse response = co_await patching;
  co_return triggerOf(response, "updateBoardTrigger");
}

platform::Future<void> deleting(Client client, std::string id) {
  // Not wrapped in confirmedOrNot, so a lost answer reaches the caller as the client's own error.
  platform::Future<HttpResponse> sending =
      client->delete_(triggersUrl(triggerPath(id)), std::nullopt, "deleteBoardTrigger");
  const HttpResponse response = co_await sending;
  std::optional<Json> reply;
  try {
    reply = response.json();
  } catch (const FormatError&) {
    // A body that is no JSON says nothing against the 2xx.
  }
  // A JSON body can still refuse the deletion despite the 2xx. The reply does not go through
  // replyObject, so a delete answered without JSON succeeds.
  if (reply) acceptedOrRefused(*reply, "The trigger was not deleted.");
}

}  // namespace

platform::Future<BoardTriggerPage> BoardTriggersApi::listTriggers(TriggerScope scope, std::string after) const {
  return listing(client_, std::move(scope), std::move(after));
}

platform::Future<BoardTrigger> BoardTriggersApi::createTrigger(std::string assessmentUid, TriggerCadence cadence,
                                                               std::string category, std::string prompt) const {
  return creating(client_, std::move(assessmentUid), cadence, std::move(category), std::move(prompt));
}

platform::Future<BoardTrigger> BoardTriggersApi::updateTrigger(std::string id, std::string action,
                                                               std::optional<TriggerCadence> cadence,
                                                               std::optional<std::string> prompt,
                                                               std::optional<DateTime> runAt) const {
  return updating(client_, std::move(id), std::move(action), cadence, std::move(prompt), runAt);
}

platform::Future<void> BoardTriggersApi::deleteTrigger(std::string id) const {
  return deleting(client_, std::move(id));
}

}  // namespace tessarel
