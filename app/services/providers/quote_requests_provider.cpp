#include "app/services/providers/quote_requests_provider.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/services/api/api_reply.h"
#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_items_notifications.h"
#include "platform/http/url_encoding.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/crm/contacts_provider.h"

namespace tessarel {

namespace {

std::string assessmentUrl(const std::string& assessmentId, const std::string& rest) {
  return goApiUrl("/go-api/assessments/" + platform::encodePathSegment(assessmentId) + rest);
}

std::string requestUrl(const std::string& quoteRequestId, const std::string& rest = {}) {
  return goApiUrl("/go-api/quote-requests/" + platform::encodePathSegment(quoteRequestId) + rest);
}

std::string contractorQuoteUrl(const std::string& contractorQuoteId, const std::string& rest = {}) {
  return goApiUrl("/go-api/contractor-quotes/" + platform::encodePathSegment(contractorQuoteId) + rest);
}

std::optional<DateTime> readOptionalDate(const Json& object, std::string_view key) {
  const std::optional<std::string> text = readString(object, key);
  if (!text || text->empty()) return std::nullopt;
  return DateTime::parse(*text);
}

template <class T>
std::vector<T> objectsUnder(const Json& reply, std::string_view key, std::string_view what) {
  std::vector<T> list;
  if (const Json* array = readArray(reply, key)) {
    for (const Json& element : *array) list.push_back(T::fromJson(expectObject(element, what)));
  }
  return list;
}

void invalidateContactReads(platform::ProviderContainer& container,
                            const std::vector<std::optional<std::string>>& contactIds) {
  const std::vector<std::string> ids = distinctContactIds(contactIds);
  if (ids.empty()) return;
  ContactsController& contacts = container.notifier(contactsControllerProvider);
  for (const std::string& id : ids) contacts.invalidateReads(id);
}

platform::Future<std::shared_ptr<HttpClientWrapper>> clientOf(platform::ProviderContainer& container) {
  return container.future(httpClientProvider);
}

platform::Future<QuoteRequest> postCreate(platform::ProviderContainer* container, std::string assessmentId,
                                          QuoteRequestDraft draft) {
  auto clientLoad = clientOf(*container);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending =
      client->post(assessmentUrl(assessmentId, "/quote-requests"), quoteRequestCreateBody(draft), "createQuoteRequest");
  const HttpResponse response = co_await sending;
  const Json reply = replyObject(response, "created quote request");
  QuoteRequest request;
  request.id = readString(reply, "uid").value_or("");
  request.title = draft.title;
  if (draft.notes && !draft.notes->empty()) request.notes = draft.notes;
  container->invalidate(quoteRequestsProvider(assessmentId));
  co_return request;
}

// The calls whose reply is not read: send, then invalidate what `after` names.
template <class After>
platform::Future<void> sendUnread(platform::ProviderContainer* container, std::string method, std::string url,
                                  std::optional<Json> body, std::string operationName, After after) {
  auto clientLoad = clientOf(*container);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<HttpResponse> sending = method == "DELETE" ? client->delete_(url, std::nullopt, operationName)
                                           : method == "PUT"  ? client->put(url, operationName, std::move(body))
                                                              : client->post(url, std::move(body), operationName);
  const HttpResponse response = co_await sending;
  (void)response;
  after(*container);
}

platform::Future<std::vector<BatchAddContractorResult>> postBatch(platform::ProviderContainer* container,
                                                                  std::string assessmentId, std::string quoteRequestId,
                                                                  Json body) {
  auto clientLoad = clientOf(*container);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = client->post(requestUrl(quoteRequestId, "/contractors/batch"), body, "addContractorsBatch");
  const HttpResponse response = co_await sending;
  const Json reply = replyObject(response, "contractor batch");
  container->invalidate(quoteRequestDetailProvider(quoteRequestId));
  container->invalidate(assessmentContractorQuotesProvider(assessmentId));
  std::vector<BatchAddContractorResult> results =
      objectsUnder<BatchAddContractorResult>(reply, "results", "contractor result");
  std::vector<std::optional<std::string>> contacts;
  for (const BatchAddContractorResult& result : results) contacts.push_back(result.contactUID);
  invalidateContactReads(*container, contacts);
  co_return results;
}

platform::Future<void> putContractor(platform::ProviderContainer* container, std::string assessmentId,
                                     std::string quoteRequestId, std::string contractorQuoteId, Json body) {
  auto clientLoad = clientOf(*container);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = client->put(contractorQuoteUrl(contractorQuoteId, "/contractor"), "updateContractor", body);
  const HttpResponse response = co_await sending;
  const Json reply = replyObject(response, "updated contractor");
  const std::optional<std::string> contact = readString(reply, "contactUID");
  container->invalidate(quoteRequestDetailProvider(quoteRequestId));
  container->invalidate(assessmentContractorQuotesProvider(assessmentId));
  invalidateContactReads(*container, {contact});
}

template <class T>
platform::Future<T> readInvite(platform::ProviderContainer* container, std::string method, std::string url,
                               std::string operationName) {
  auto clientLoad = clientOf(*container);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = method == "GET" ? client->get(url, operationName) : client->post(url, std::nullopt, operationName);
  const HttpResponse response = co_await sending;
  co_return T::fromJson(replyObject(response, "contractor invite"));
}

}  // namespace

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

Json BatchAddContractorItem::toJson() const {
  Json json = Json::object();
  if (contactUID && !contactUID->empty()) json["contactUID"] = *contactUID;
  if (name && !name->empty()) json["name"] = *name;
  if (email && !email->empty()) json["email"] = *email;
  return json;
}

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
  for (const char* key : {"contractorQuoteUID", "emailError", "emailErrorCode"}) (void)readString(object, key);
  return {.link = readString(object, "link").value_or("")};
}

ContractorInviteMessage ContractorInviteMessage::fromJson(const Json& object) {
  for (const char* key : {"link", "to"}) (void)readString(object, key);
  return {.subject = readString(object, "subject").value_or(""), .body = readString(object, "body").value_or("")};
}

platform::Future<std::vector<QuoteRequestSummary>> loadQuoteRequests(platform::Ref ref, std::string assessmentId) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = client->get(assessmentUrl(assessmentId, "/quote-requests"), "listQuoteRequests");
  const HttpResponse response = co_await sending;
  co_return objectsUnder<QuoteRequestSummary>(replyObject(response, "quote requests"), "quoteRequests",
                                              "quote request");
}

platform::Future<std::vector<AssessmentContractorQuote>> loadAssessmentContractorQuotes(platform::Ref ref,
                                                                                        std::string assessmentId) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = client->get(assessmentUrl(assessmentId, "/contractor-quotes"), "listAssessmentContractorQuotes");
  const HttpResponse response = co_await sending;
  co_return objectsUnder<AssessmentContractorQuote>(replyObject(response, "contractor quotes"), "contractorQuotes",
                                                    "contractor quote");
}

platform::Future<QuoteRequest> loadQuoteRequestDetail(platform::Ref ref, std::string quoteRequestId) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = client->get(requestUrl(quoteRequestId), "getQuoteRequest");
  const HttpResponse response = co_await sending;
  co_return QuoteRequest::fromJson(replyObject(response, "quote request"));
}

Json quoteRequestCreateBody(const QuoteRequestDraft& draft) {
  Json body = Json::object();
  body["title"] = draft.title;
  body["lineItemUIDs"] = draft.lineItemIds;
  if (draft.notes && !draft.notes->empty()) body["notes"] = *draft.notes;
  if (!draft.fileIds.empty()) body["assessmentFileUIDs"] = draft.fileIds;
  if (!draft.imageIds.empty()) body["assessmentImageUIDs"] = draft.imageIds;
  return body;
}

std::vector<std::string> distinctContactIds(const std::vector<std::optional<std::string>>& ids) {
  std::vector<std::string> distinct;
  for (const std::optional<std::string>& id : ids) {
    if (id && !id->empty() && std::find(distinct.begin(), distinct.end(), *id) == distinct.end()) {
      distinct.push_back(*id);
    }
  }
  return distinct;
}

platform::Future<QuoteRequest> createQuoteRequest(platform::ProviderContainer& container, std::string assessmentId,
                                                  QuoteRequestDraft draft) {
  return postCreate(&container, std::move(assessmentId), std::move(draft));
}

platform::Future<void> closeQuoteRequest(platform::ProviderContainer& container, std::string assessmentId,
                                         std::string quoteRequestId) {
  std::string url = requestUrl(quoteRequestId, "/close");
  return sendUnread(&container, "POST", std::move(url), std::nullopt, "closeQuoteRequest",
                    [assessmentId, quoteRequestId](platform::ProviderContainer& c) {
                      c.invalidate(quoteRequestsProvider(assessmentId));
                      c.invalidate(quoteRequestDetailProvider(quoteRequestId));
                      c.invalidate(assessmentContractorQuotesProvider(assessmentId));
                    });
}

platform::Future<void> deleteQuoteRequest(platform::ProviderContainer& container, std::string assessmentId,
                                          std::string quoteRequestId) {
  return sendUnread(&container, "DELETE", requestUrl(quoteRequestId), std::nullopt, "deleteQuoteRequest",
                    [assessmentId](platform::ProviderContainer& c) {
                      c.invalidate(quoteRequestsProvider(assessmentId));
                      c.invalidate(assessmentContractorQuotesProvider(assessmentId));
                    });
}

platform::Future<void> updateQuoteRequestAttachments(platform::ProviderContainer& container, std::string quoteRequestId,
                                                     std::vector<std::string> fileIds,
                                                     std::vector<std::string> imageIds) {
  Json body = Json::object();
  body["assessmentFileUIDs"] = fileIds;
  body["assessmentImageUIDs"] = imageIds;
  std::string url = requestUrl(quoteRequestId, "/attachments");
  return sendUnread(
      &container, "PUT", std::move(url), std::move(body), "updateQuoteRequestAttachments",
      [quoteRequestId](platform::ProviderContainer& c) { c.invalidate(quoteRequestDetailProvider(quoteRequestId)); });
}

platform::Future<std::vector<BatchAddContractorResult>> addContractorsBatchToQuoteRequest(
    platform::ProviderContainer& container, std::string assessmentId, std::string quoteRequestId,
    std::vector<BatchAddContractorItem> items, bool sendEmail) {
  Json body = Json::object();
  body["sendEmail"] = sendEmail;
  body["contractors"] = Json::array();
  for (const BatchAddContractorItem& item : items) body["contractors"].push_back(item.toJson());
  return postBatch(&container, std::move(assessmentId), std::move(quoteRequestId), std::move(body));
}

platform::Future<void> updateContractor(platform::ProviderContainer& container, std::string assessmentId,
                                        std::string quoteRequestId, std::string contractorQuoteId, std::string name,
                                        std::optional<std::string> email, bool clearEmail) {
  Json body = Json::object();
  body["name"] = name;
  if (email && !email->empty()) body["email"] = *email;
  if (clearEmail) body["clearEmail"] = true;
  return putContractor(&container, std::move(assessmentId), std::move(quoteRequestId), std::move(contractorQuoteId),
                       std::move(body));
}

platform::Future<void> removeContractor(platform::ProviderContainer& container, std::string assessmentId,
                                        std::string quoteRequestId, std::string contractorQuoteId) {
  return sendUnread(&container, "DELETE", contractorQuoteUrl(contractorQuoteId), std::nullopt, "removeContractor",
                    [assessmentId, quoteRequestId](platform::ProviderContainer& c) {
                      c.invalidate(quoteRequestDetailProvider(quoteRequestId));
                      c.invalidate(quoteRequestsProvider(assessmentId));
                      c.invalidate(assessmentContractorQuotesProvider(assessmentId));
                    });
}

platform::Future<void> applyContractorQuote(platform::ProviderContainer& container, std::string assessmentId,
                                            std::string quoteRequestId, std::string contractorQuoteId) {
  return sendUnread(&container, "POST", contractorQuoteUrl(contractorQuoteId, "/apply"), std::nullopt,
                    "applyContractorQuote", [assessmentId, quoteRequestId](platform::ProviderContainer& c) {
                      c.invalidate(quoteRequestsProvider(assessmentId));
                      c.invalidate(quoteRequestDetailProvider(quoteRequestId));
                      c.invalidate(assessmentContractorQuotesProvider(assessmentId));
                      c.invalidate(assessmentLineItemsProvider(assessmentId));
                      c.invalidate(allAssessmentsProvider);
                      auto& version = c.notifier(lineItemsVersionProvider);
                      version.set(version.state() + 1);
                    });
}

platform::Future<ContractorInvite> resendContractorInvite(platform::ProviderContainer& container,
                                                          std::string contractorQuoteId) {
  return readInvite<ContractorInvite>(&container, "POST", contractorQuoteUrl(contractorQuoteId, "/resend-invite"),
                                      "resendContractorInvite");
}

platform::Future<ContractorInvite> getContractorInviteLink(platform::ProviderContainer& container,
                                                           std::string contractorQuoteId) {
  return readInvite<ContractorInvite>(&container, "GET", contractorQuoteUrl(contractorQuoteId, "/invite-link"),
                                      "getContractorInviteLink");
}

platform::Future<ContractorInviteMessage> getContractorInviteMessage(platform::ProviderContainer& container,
                                                                     std::string contractorQuoteId) {
  return readInvite<ContractorInviteMessage>(
      &container, "GET", contractorQuoteUrl(contractorQuoteId, "/invite-message"), "getContractorInviteMessage");
}

}  // namespace tessarel
