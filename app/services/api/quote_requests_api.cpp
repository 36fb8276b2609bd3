/*
 * Turns operations on quote requests and contractor quotes into HTTP calls and decodes their
 * replies. Each API method builds its address with one of three URL helpers, starts the request on
 * client_ and hands the pending response to a free function that awaits and decodes it. Those
 * functions own what they need, so a call under way does not touch the API object. The fromJson
 * methods also read some keys whose values they drop, which leaves only the type check of the
 * reader.
 */
#include "app/services/api/quote_requests_api.h"

#include <utility>

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

namespace {

// The id is encoded as one segment, so a slash in it cannot add a path level; `rest` is appended
// as it stands and must bring its own leading slash.
std::string quoteRequestsAssessmentUrl(const std::string& assessmentId, const std::string& rest) {
  return goApiUrl("/go-api/assessments/" + platform::encodePathSegment(assessmentId) + rest);
}

// Without `rest` the address is that of the request itself, as get and delete_ use it.
std::string quoteRequestUrl(const std::string& quoteRequestId, const std::string& rest = {}) {
  return goApiUrl("/go-api/quote-requests/" + platform::encodePathSegment(quoteRequestId) + rest);
}

std::string contractorQuoteUrl(const std::string& contractorQuoteId, const std::string& rest = {}) {
  return goApiUrl("/go-api/contractor-quotes/" + platform::encodePathSegment(contractorQuoteId) + rest);
}

// A missing key and an empty text both mean no date; other text goes to DateTime::parse, whose
// error on a malformed date passes through to the caller.
std::optional<DateTime> readOptionalDate(const Json& object, std::string_view key) {
  const std::optional<std::string> text = readString(object, key);
  if (!text || text->empty()) return std::nullopt;
  return DateTime::parse(*text);
}

// Without an array under `key` the list is empty. Elements keep the reply's order, and one that is
// no object fails the whole list through expectObject instead of being skipped.
template <class T>
std::vector<T> objectsUnder(const Json& reply, std::string_view key, std::string_view what) {
  std::vector<T> list;
  if (const Json* array = readArray(reply, key)) {
    for (const Json& element : *array) list.push_back(T::fromJson(expectObject(element, what)));
  }
  return list;
}

// The reply object's list under `key`, each element decoded by T::fromJson; `what` names reply and element.
template <class T>
platform::Future<std::vector<T>> quoteRequestsListReply(platform::Future<HttpResponse> sending, std::string replyName,
                                                        std::string key, std::string elementName) {
  const HttpResponse response = co_await sending;
  co_return objectsUnder<T>(replyObject(response, replyName), key, elementName);
}

// A coroutine outlives the call that started it, so `sending` and `what` are taken by value and
// live in its frame until the response arrives.
template <class T>
platform::Future<T> quoteRequestsRecordReply(platform::Future<HttpResponse> sending, std::string what) {
  const HttpResponse response = co_await sending;
  co_return T::fromJson(replyObject(response, what));
}

// The new id is read from "uid", unlike the "id" that the listed contractor quotes carry.
platform::Future<std::string> quoteRequestCreated(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return readString(replyObject(response, "created quote request"), "uid").value_or("");
}

// Passes a missing "contactUID" on as none, where quoteRequestCreated turns a missing id into "".
platform::Future<std::optional<std::string>> contractorUpdated(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  co_return readString(replyObject(response, "updated contractor"), "contactUID");
}

}  // namespace

// Flattens two levels: the quote's own keys first, then id, title and status from the nested
// "quoteRequest". Missing texts become "", except contractorEmail, which stays unset, as do a
// missing amount and date.
AssessmentContractorQuote AssessmentContractorQuote::fromJson(const Json& object) {
  AssessmentContractorQuote quote;
  quote.id = readString(object, "id").value_or("");
  quote.status = ContractorQuoteStatus::fromString(readString(object, "status"));
  quote.totalAmount = readDouble(object, "totalAmount");
  quote.submittedAt = readOptionalDate(object, "submittedAt");
  (void)readOptionalDate(object, "appliedAt");
  quote.contractorName = readString(object, "contractorName").value_or("");
  quote.contractorEmail = readString(object, "contractorEmail");
  (void)readString(object, "contactUID");
  (void)readString(object, "contactUid");
  static const Json kNoRequest = Json::object();
  const Json* nested = readObject(object, "quoteRequest");
  const Json& request = nested ? *nested : kNoRequest;
  quote.quoteRequestId = readString(request, "id").value_or("");
  quote.quoteRequestTitle = readString(request, "title").value_or("");
  quote.quoteRequestStatus = QuoteRequestStatus::fromString(readString(request, "status"));
  return quote;
}

// An empty text is left out just like an unset one: contactUID "c1" with name "" gives
// {"contactUID":"c1"}, and an item with nothing filled in gives {}.
Json BatchAddContractorItem::toJson() const {
  Json json = Json::object();
  if (contactUID && !contactUID->empty()) json["contactUID"] = *contactUID;
  if (name && !name->empty()) json["name"] = *name;
  if (email && !email->empty()) json["email"] = *email;
  return json;
}

// Absent keys stay unset instead of becoming "", because the presence of `error` or `emailError`
// is what tells the outcomes apart. "index" is not kept, so a result can be matched to its
// contractor only by contactUID or by its place in the list.
BatchAddContractorResult BatchAddContractorResult::fromJson(const Json& object) {
  (void)readDouble(object, "index");
  (void)readString(object, "link");
  return {.contactUID = readString(object, "contactUID"),
          .contractorQuoteUID = readString(object, "contractorQuoteUID"),
          .error = readString(object, "error"),
          .emailError = readString(object, "emailError"),
          .emailErrorCode = readString(object, "emailErrorCode")};
}

ContractorInvite ContractorInvite::fromJson(const Json& object) {
  // Read for their type only: a wrongly typed value fails the decoding even though none of these
  // is kept.
  for (const char* key : {"contractorQuoteUID", "emailError", "emailErrorCode"}) (void)readString(object, key);
  return {.link = readString(object, "link").value_or("")};
}

ContractorInviteMessage ContractorInviteMessage::fromJson(const Json& object) {
  // As in ContractorInvite, these are type-checked and dropped.
  for (const char* key : {"link", "to"}) (void)readString(object, key);
  return {.subject = readString(object, "subject").value_or(""), .body = readString(object, "body").value_or("")};
}

QuoteRequestsApi::QuoteRequestsApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

// The get runs before the reply coroutine is entered; from there on only the pending response is
// carried, not client_.
platform::Future<std::vector<QuoteRequestSummary>> QuoteRequestsApi::listRequests(std::string assessmentId) {
  return quoteRequestsListReply<QuoteRequestSummary>(
      client_->get(quoteRequestsAssessmentUrl(assessmentId, "/quote-requests"), "listQuoteRequests"), "quote requests",
      "quoteRequests", "quote request");
}

platform::Future<std::vector<AssessmentContractorQuote>> QuoteRequestsApi::listContractorQuotes(
    std::string assessmentId) {
  return quoteRequestsListReply<AssessmentContractorQuote>(
      client_->get(quoteRequestsAssessmentUrl(assessmentId, "/contractor-quotes"), "listAssessmentContractorQuotes"),
      "contractor quotes", "contractorQuotes", "contractor quote");
}

platform::Future<QuoteRequest> QuoteRequestsApi::get(std::string quoteRequestId) {
  return quoteRequestsRecordReply<QuoteRequest>(client_->get(quoteRequestUrl(quoteRequestId), "getQuoteRequest"),
                                                "quote request");
}

// `body` is sent as the caller built it; nothing here checks or completes its keys.
platform::Future<std::string> QuoteRequestsApi::create(std::string assessmentId, Json body) {
  return quoteRequestCreated(
      client_->post(quoteRequestsAssessmentUrl(assessmentId, "/quote-requests"), body, "createQuoteRequest"));
}

// The std::nullopt stands for the absent request body: the address alone says what to do.
platform::Future<void> QuoteRequestsApi::close(std::string quoteRequestId) {
  return emptyReply(client_->post(quoteRequestUrl(quoteRequestId, "/close"), std::nullopt, "closeQuoteRequest"));
}

// The trailing underscore is needed because delete is a C++ keyword.
platform::Future<void> QuoteRequestsApi::delete_(std::string quoteRequestId) {
  return emptyReply(client_->delete_(quoteRequestUrl(quoteRequestId), std::nullopt, "deleteQuoteRequest"));
}

platform::Future<void> QuoteRequestsApi::updateAttachments(std::string quoteRequestId, Json body) {
  return emptyReply(
      client_->put(quoteRequestUrl(quoteRequestId, "/attachments"), "updateQuoteRequestAttachments", std::move(body)));
}

// A contractor that could not be added does not fail the future; it shows as an entry with `error`
// set, so callers have to look through the results.
platform::Future<std::vector<BatchAddContractorResult>> QuoteRequestsApi::addContractorsBatch(
    std::string quoteRequestId, Json body) {
  return quoteRequestsListReply<BatchAddContractorResult>(
      client_->post(quoteRequestUrl(quoteRequestId, "/contractors/batch"), body, "addContractorsBatch"),
      "contractor batch", "results", "contractor result");
}

// The id is that of the contractor quote, not of the quote request: the address is built under
// "contractor-quotes", as for the methods below.
platform::Future<std::optional<std::string>> QuoteRequestsApi::updateContractor(std::string contractorQuoteId,
                                                                                Json body) {
  return contractorUpdated(
      client_->put(contractorQuoteUrl(contractorQuoteId, "/contractor"), "updateContractor", std::move(body)));
}

platform::Future<void> QuoteRequestsApi::removeContractor(std::string contractorQuoteId) {
  return emptyReply(client_->delete_(contractorQuoteUrl(contractorQuoteId), std::nullopt, "removeContractor"));
}

platform::Future<void> QuoteRequestsApi::applyContractorQuote(std::string contractorQuoteId) {
  return emptyReply(
      client_->post(contractorQuoteUrl(contractorQuoteId, "/apply"), std::nullopt, "applyContractorQuote"));
}

// Decodes the same reply type as getInviteLink, but as a POST, since it asks the backend to act
// and not just to read.
platform::Future<ContractorInvite> QuoteRequestsApi::resendInvite(std::string contractorQuoteId) {
  return quoteRequestsRecordReply<ContractorInvite>(
      client_->post(contractorQuoteUrl(contractorQuoteId, "/resend-invite"), std::nullopt, "resendContractorInvite"),
      "contractor invite");
}

platform::Future<ContractorInvite> QuoteRequestsApi::getInviteLink(std::string contractorQuoteId) {
  return quoteRequestsRecordReply<ContractorInvite>(
      client_->get(contractorQuoteUrl(contractorQuoteId, "/invite-link"), "getContractorInviteLink"),
      "contractor invite");
}

platform::Future<ContractorInviteMessage> QuoteRequestsApi::getInviteMessage(std::string contractorQuoteId) {
  return quoteRequestsRecordReply<ContractorInviteMessage>(
      client_->get(contractorQuoteUrl(contractorQuoteId, "/invite-message"), "getContractorInviteMessage"),
      "contractor invite");
}

}  // namespace tessarel
