#include "app/services/providers/customer_quotes_provider.h"

#include <functional>
#include <memory>
#include <utility>

#include "app/services/api/api_reply.h"
#include "platform/http/url_encoding.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/exception_text.h"

namespace tessarel {

namespace {

std::string quoteUrl(const std::string& quoteId, const std::string& action = {}) {
  return goApiUrl("/go-api/customer-quotes/" + platform::encodePathSegment(quoteId) + action);
}

std::string assessmentUrl(const std::string& assessmentId, const std::string& rest) {
  return goApiUrl("/go-api/assessments/" + platform::encodePathSegment(assessmentId) + rest);
}

void invalidateQuote(platform::ProviderContainer& container, const std::string& assessmentId,
                     const std::string& quoteId) {
  container.invalidate(customerQuotesProvider(assessmentId));
  container.invalidate(customerQuoteDetailProvider({assessmentId, quoteId}));
}

platform::Future<std::shared_ptr<HttpClientWrapper>> clientOf(platform::ProviderContainer& container) {
  return container.future(httpClientProvider);
}

platform::Future<CustomerQuoteSendResult> postSend(platform::ProviderContainer* container, std::string assessmentId,
                                                   std::string quoteId, std::string action, std::string delivery,
                                                   std::string operationName) {
  auto clientLoad = clientOf(*container);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  Json body = Json::object();
  body["delivery"] = delivery;
  auto sending = client->post(quoteUrl(quoteId, action), body, operationName);
  const HttpResponse response = co_await sending;
  const Json reply = replyObject(response, "send result");
  invalidateQuote(*container, assessmentId, quoteId);
  co_return CustomerQuoteSendResult::fromJson(reply);
}

platform::Future<std::string> postCreate(platform::ProviderContainer* container, std::string assessmentId, Json body) {
  auto clientLoad = clientOf(*container);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = client->post(assessmentUrl(assessmentId, "/customer-quotes"), body, "createCustomerQuote");
  const HttpResponse response = co_await sending;
  const Json reply = replyObject(response, "created customer quote");
  container->invalidate(customerQuotesProvider(assessmentId));
  co_return requireString(reply, "uid");
}

platform::Future<std::string> postRevise(platform::ProviderContainer* container, std::string assessmentId,
                                         std::string quoteId) {
  auto clientLoad = clientOf(*container);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = client->post(quoteUrl(quoteId, "/revise"), std::nullopt, "reviseCustomerQuote");
  const HttpResponse response = co_await sending;
  std::string revision = requireString(replyObject(response, "revised customer quote"), "uid");
  container->invalidate(customerQuotesProvider(assessmentId));
  co_return revision;
}

platform::Future<void> postCancel(platform::ProviderContainer* container, std::string assessmentId,
                                  std::string quoteId) {
  auto clientLoad = clientOf(*container);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = client->post(quoteUrl(quoteId, "/cancel"), std::nullopt, "cancelCustomerQuote");
  const HttpResponse response = co_await sending;
  (void)response;
  invalidateQuote(*container, assessmentId, quoteId);
}

platform::Future<std::optional<LinkedProjectSummary>> getLinkedProject(platform::ProviderContainer* container,
                                                                       std::string assessmentId) {
  auto clientLoad = clientOf(*container);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = client->get(assessmentUrl(assessmentId, "/project"), "fetchLinkedProject");
  const HttpResponse response = co_await sending;
  const Json reply = replyObject(response, "linked project");
  const Json* project = findValue(reply, "project");
  if (!project) co_return std::nullopt;
  co_return LinkedProjectSummary::fromJson(expectObject(*project, "project"));
}

platform::Future<LinkedProjectSummary> postProject(platform::ProviderContainer* container, std::string assessmentId) {
  auto clientLoad = clientOf(*container);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = client->post(assessmentUrl(assessmentId, "/project"), Json::object(), "createProjectFromAssessment");
  const HttpResponse response = co_await sending;
  co_return LinkedProjectSummary::fromJson(replyObject(response, "created project"));
}

}  // namespace

CustomerQuoteSendResult CustomerQuoteSendResult::fromJson(const Json& object) {
  return {.link = readString(object, "link").value_or(""),
          .emailError = readString(object, "emailError"),
          .emailErrorCode = readString(object, "emailErrorCode")};
}

std::string_view customerQuoteDeliveryWireValue(CustomerQuoteDeliveryMode mode) {
  return mode == CustomerQuoteDeliveryMode::linkOnly ? "LINK_ONLY" : "SERVER_EMAIL";
}

std::string customerQuoteFailureText(const std::exception_ptr& error) {
  std::string text = describeException(error).text;
  if (const std::size_t at = text.find("Exception: "); at != std::string::npos) text.erase(at, 11);
  return text;
}

std::string toString(const CustomerQuoteKey& key) { return key.assessmentId + ", " + key.quoteId; }

platform::Future<std::vector<CustomerQuoteSummary>> loadCustomerQuotes(platform::Ref ref, std::string assessmentId) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = client->get(assessmentUrl(assessmentId, "/customer-quotes"), "listCustomerQuotes");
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

platform::Future<CustomerQuote> loadCustomerQuoteDetail(platform::Ref ref, CustomerQuoteKey key) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  auto sending = client->get(quoteUrl(key.quoteId), "getCustomerQuote");
  const HttpResponse response = co_await sending;
  co_return CustomerQuote::fromJson(replyObject(response, "customer quote"));
}

Json customerQuoteCreateBody(const CustomerQuoteDraft& draft) {
  Json body = Json::object();
  body["title"] = draft.title;
  body["customerName"] = draft.customerName;
  if (draft.customerEmail && !draft.customerEmail->empty()) body["customerEmail"] = *draft.customerEmail;
  body["lineItemUIDs"] = draft.lineItemIds;
  if (draft.notes && !draft.notes->empty()) body["notes"] = *draft.notes;
  if (!draft.fileIds.empty()) body["assessmentFileUIDs"] = draft.fileIds;
  if (!draft.imageIds.empty()) body["assessmentImageUIDs"] = draft.imageIds;
  return body;
}

platform::Future<std::string> createCustomerQuote(platform::ProviderContainer& container, std::string assessmentId,
                                                  CustomerQuoteDraft draft) {
  return postCreate(&container, std::move(assessmentId), customerQuoteCreateBody(draft));
}

platform::Future<CustomerQuoteSendResult> sendCustomerQuote(platform::ProviderContainer& container,
                                                            std::string assessmentId, std::string quoteId,
                                                            CustomerQuoteDeliveryMode deliveryMode) {
  return postSend(&container, std::move(assessmentId), std::move(quoteId), "/send",
                  std::string(customerQuoteDeliveryWireValue(deliveryMode)), "sendCustomerQuote");
}

platform::Future<CustomerQuoteSendResult> resendCustomerQuote(platform::ProviderContainer& container,
                                                              std::string assessmentId, std::string quoteId) {
  return postSend(&container, std::move(assessmentId), std::move(quoteId), "/resend",
                  std::string(customerQuoteDeliveryWireValue(CustomerQuoteDeliveryMode::linkOnly)),
                  "resendCustomerQuote");
}

platform::Future<std::string> reviseCustomerQuote(platform::ProviderContainer& container, std::string assessmentId,
                                                  std::string quoteId) {
  return postRevise(&container, std::move(assessmentId), std::move(quoteId));
}

platform::Future<void> cancelCustomerQuote(platform::ProviderContainer& container, std::string assessmentId,
                                           std::string quoteId) {
  return postCancel(&container, std::move(assessmentId), std::move(quoteId));
}

platform::Future<std::optional<LinkedProjectSummary>> fetchLinkedProject(platform::ProviderContainer& container,
                                                                         std::string assessmentId) {
  return getLinkedProject(&container, std::move(assessmentId));
}

platform::Future<LinkedProjectSummary> createProjectFromAssessment(platform::ProviderContainer& container,
                                                                   std::string assessmentId) {
  return postProject(&container, std::move(assessmentId));
}

}  // namespace tessarel

std::size_t std::hash<tessarel::CustomerQuoteKey>::operator()(const tessarel::CustomerQuoteKey& key) const {
  const std::size_t first = std::hash<std::string>()(key.assessmentId);
  return first ^ (std::hash<std::string>()(key.quoteId) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}
