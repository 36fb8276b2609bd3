/*
 * Handles customer quotes and the project linked to an assessment. Listing, creating and the
 * project calls are addressed by assessment id, the rest by quote id with the action as a path
 * suffix. The methods start a request and pass its future to a coroutine that decodes the reply;
 * create, send and resend give back the reply object undecoded, so its reading is left to the
 * caller.
 */
#include "app/services/api/customer_quotes_api.h"

#include <utility>

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

namespace {

// The action is appended unencoded and brings its own slash, as in "/send"; without one the URL
// addresses the quote itself.
std::string customerQuoteUrl(const std::string& quoteId, const std::string& action = {}) {
  return goApiUrl("/go-api/customer-quotes/" + platform::encodePathSegment(quoteId) + action);
}

std::string customerQuotesAssessmentUrl(const std::string& assessmentId, const std::string& rest) {
  return goApiUrl("/go-api/assessments/" + platform::encodePathSegment(assessmentId) + rest);
}

// A reply without "customerQuotes" gives an empty list. Elements go through expectObject one by
// one in reply order, and no entry is skipped here.
platform::Future<std::vector<CustomerQuoteSummary>> customerQuoteList(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  const Json reply = replyObject(response, "customer quotes");
  std::vector<CustomerQuoteSummary> quotes;
  if (const Json* list = readArray(reply, "customerQuotes")) {
    for (const Json& element : *list) {
      quotes.push_back(CustomerQuoteSummary::fromJson(expectObject(element, "customer quote")));
    }
  }
  co_return quotes;
}

platform::Future<CustomerQuote> customerQuoteDetail(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return CustomerQuote::fromJson(replyObject(response, "customer quote"));
}

// what is taken by value because the coroutine resumes after the caller's temporary string is
// gone; a reference would dangle by the time replyObject uses it.
platform::Future<std::string> customerQuoteUid(platform::Future<HttpResponse> sending, std::string what) {
  const HttpResponse response = co_await sending;
  co_return requireString(replyObject(response, what), "uid");
}

platform::Future<Json> customerQuoteReplyObject(platform::Future<HttpResponse> sending, std::string what) {
  const HttpResponse response = co_await sending;
  co_return replyObject(response, what);
}

// A reply without "project" is a normal answer and means that no project is linked, so it gives no
// value instead of an error.
platform::Future<std::optional<LinkedProjectSummary>> customerQuoteLinkedProject(
    platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  const Json reply = replyObject(response, "linked project");
  const Json* project = findValue(reply, "project");
  if (!project) co_return std::nullopt;
  co_return LinkedProjectSummary::fromJson(expectObject(*project, "project"));
}

// Here the reply itself is the project, while the linked project read finds it under "project";
// the two decoders cannot stand in for each other.
platform::Future<LinkedProjectSummary> customerQuoteCreatedProject(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return LinkedProjectSummary::fromJson(replyObject(response, "created project"));
}

Json customerQuoteSendBody(CustomerQuoteDeliveryMode mode) {
  Json body = Json::object();
  body["delivery"] = customerQuoteDeliveryWireValue(mode);
  return body;
}

}  // namespace

// A missing link becomes an empty string, but the two error fields stay unset, so a caller can
// tell "no error reported" from an empty message. Link and error are read independently and may
// both be present.
CustomerQuoteSendResult CustomerQuoteSendResult::fromJson(const Json& object) {
  return {.link = readString(object, "link").value_or(""),
          .emailError = readString(object, "emailError"),
          .emailErrorCode = readString(object, "emailErrorCode")};
}

// Every mode other than linkOnly is sent as "SERVER_EMAIL", so a mode added to the enum needs its
// own branch here. The view refers to a literal and stays valid.
std::string_view customerQuoteDeliveryWireValue(CustomerQuoteDeliveryMode mode) {
  return mode == CustomerQuoteDeliveryMode::linkOnly ? "LINK_ONLY" : "SERVER_EMAIL";
}

CustomerQuotesApi::CustomerQuotesApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<std::vector<CustomerQuoteSummary>> CustomerQuotesApi::list(std::string assessmentId) {
  return customerQuoteList(
      client_->get(customerQuotesAssessmentUrl(assessmentId, "/customer-quotes"), "listCustomerQuotes"));
}

platform::Future<CustomerQuote> CustomerQuotesApi::get(std::string quoteId) {
  return customerQuoteDetail(client_->get(customerQuoteUrl(quoteId), "getCustomerQuote"));
}

platform::Future<Json> CustomerQuotesApi::create(std::string assessmentId, Json body) {
  return customerQuoteReplyObject(
      client_->post(customerQuotesAssessmentUrl(assessmentId, "/customer-quotes"), body, "createCustomerQuote"),
      "created customer quote");
}

platform::Future<Json> CustomerQuotesApi::send(std::string quoteId, CustomerQuoteDeliveryMode mode) {
  return customerQuoteReplyObject(
      client_->post(customerQuoteUrl(quoteId, "/send"), customerQuoteSendBody(mode), "sendCustomerQuote"),
      "send result");
}

// Takes no mode: a resend goes out as "LINK_ONLY" whatever mode the first send used.
platform::Future<Json> CustomerQuotesApi::resend(std::string quoteId) {
  return customerQuoteReplyObject(
      client_->post(customerQuoteUrl(quoteId, "/resend"), customerQuoteSendBody(CustomerQuoteDeliveryMode::linkOnly),
                    "resendCustomerQuote"),
      "send result");
}

// Gives only the "uid" from the reply, which is required; a caller that needs the revised quote's
// content has to fetch it separately.
platform::Future<std::string> CustomerQuotesApi::revise(std::string quoteId) {
  return customerQuoteUid(client_->post(customerQuoteUrl(quoteId, "/revise"), std::nullopt, "reviseCustomerQuote"),
                          "revised customer quote");
}

// Cancelling is a POST of an action, not a DELETE, and yields no value.
platform::Future<void> CustomerQuotesApi::cancel(std::string quoteId) {
  return emptyReply(client_->post(customerQuoteUrl(quoteId, "/cancel"), std::nullopt, "cancelCustomerQuote"));
}

platform::Future<std::optional<LinkedProjectSummary>> CustomerQuotesApi::getLinkedProject(std::string assessmentId) {
  return customerQuoteLinkedProject(
      client_->get(customerQuotesAssessmentUrl(assessmentId, "/project"), "fetchLinkedProject"));
}

// Posts to the URL that getLinkedProject reads. It sends an empty JSON object as the body, whereas
// revise and cancel send none.
platform::Future<LinkedProjectSummary> CustomerQuotesApi::createProject(std::string assessmentId) {
  return customerQuoteCreatedProject(client_->post(customerQuotesAssessmentUrl(assessmentId, "/project"),
                                                   Json::object(), "createProjectFromAssessment"));
}

}  // namespace tessarel
