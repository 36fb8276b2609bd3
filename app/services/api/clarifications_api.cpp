/*
 * Lists an assessment's clarifications and posts answers to them. The methods start the request
 * and hand its future to a coroutine that waits, rejects an empty body and decodes the rest. Both
 * ways of answering share one URL and one decoder and differ in the body they send.
 */
#include "app/services/api/clarifications_api.h"

#include "platform/http/url_encoding.h"
#include "platform/json/format_error.h"
#include "platform/json/json_rules.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

namespace {

std::string clarificationsUrl(const std::string& assessmentId, const std::string& rest = {}) {
  return goApiUrl("/go-api/assessment/" + platform::encodePathSegment(assessmentId) + "/clarifications" + rest);
}

// The clarification id is encoded here because clarificationsUrl appends its second argument
// unchanged.
std::string answerUrl(const std::string& assessmentId, const std::string& clarificationId) {
  return clarificationsUrl(assessmentId, "/" + platform::encodePathSegment(clarificationId) + "/answer");
}

// The body is checked first, so an empty one fails with this error whatever replyObject would make
// of it.
Json nonEmptyReplyObject(const HttpResponse& response) {
  if (response.body().empty()) throw FormatError("The clarifications reply is empty");
  return replyObject(response, "reply");
}

platform::Future<std::vector<Clarification>> clarificationList(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return readValueList<Clarification>(nonEmptyReplyObject(response), "clarifications");
}

platform::Future<Clarification> answeredClarification(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  // The reply is a temporary that lives until the end of this statement, so decoding has to finish
  // within it.
  co_return Clarification::fromJson(requireObject(nonEmptyReplyObject(response), "clarification"));
}

}  // namespace

ClarificationsApi::ClarificationsApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<Clarification>> ClarificationsApi::list(std::string assessmentId) {
  return clarificationList(client_->get(clarificationsUrl(assessmentId), "listClarifications"));
}

// Sends the text under "answer"; answerMulti uses "answers" and keeps a single choice a list, as
// in {"answers": ["A"]}.
platform::Future<Clarification> ClarificationsApi::answer(std::string assessmentId, std::string clarificationId,
                                                          std::string answer) {
  Json body = Json::object();
  body["answer"] = answer;
  return answeredClarification(client_->post(answerUrl(assessmentId, clarificationId), body, "answerClarification"));
}

platform::Future<Clarification> ClarificationsApi::answerMulti(std::string assessmentId, std::string clarificationId,
                                                               std::vector<std::string> answers) {
  Json body = Json::object();
  body["answers"] = answers;
  return answeredClarification(
      client_->post(answerUrl(assessmentId, clarificationId), body, "answerClarificationMulti"));
}

}  // namespace tessarel
