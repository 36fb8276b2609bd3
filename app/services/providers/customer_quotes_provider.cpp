/*
 * Reads customer quotes and changes them on the backend, keeping the cached list and detail
 * entries in step. The public mutations turn the container into a Ref and start a coroutine that
 * awaits the API, sends its request and, where cached quotes are affected, invalidates them before
 * giving the result. The two longer flows chain such coroutines, log their failure and are also
 * handed to the application's SaveScope. The reads at the end of the chain are run by the two
 * provider families, which watch the HTTP client instead of reading it once.
 */
#include "app/services/providers/customer_quotes_provider.h"

#include <functional>
#include <memory>
#include <utility>

#include "app/services/api/customer_quotes_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/save_scope.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

namespace {

// The calls hold the container weakly: a step that ends after it went (a backend switch) invalidates nothing.
void invalidateList(const platform::Ref& ref, const std::string& assessmentId) {
  // mounted() comes first because container() is only asked for while the container is still
  // there.
  if (ref.mounted()) ref.container().invalidate(customerQuotesProvider(assessmentId));
}

void invalidateQuote(const platform::Ref& ref, const std::string& assessmentId, const std::string& quoteId) {
  invalidateList(ref, assessmentId);
  // Checked afresh instead of relying on the check made for the list. The key must hold the same
  // assessment id the page used, or another entry is addressed.
  if (ref.mounted()) ref.container().invalidate(customerQuoteDetailProvider({assessmentId, quoteId}));
}

platform::Future<CustomerQuotesApi> apiOf(platform::Ref ref) {
  // Once the container went, the caller gets a future failed with CancelledError, so awaiting it
  // ends the mutation before any request is sent. Callers tell this from a real failure with
  // isCancellation and stay silent.
  if (!ref.mounted())
    return platform::Future<CustomerQuotesApi>::failed(std::make_exception_ptr(platform::CancelledError()));
  return readApiOverClient<CustomerQuotesApi>(ref);
}

platform::Ref refOf(platform::ProviderContainer& container) { return container.read(platform::containerRefProvider); }

// `resend` sends the link again; else `mode` says how the quote reaches the customer.
platform::Future<CustomerQuoteSendResult> postSend(platform::Ref ref, std::string assessmentId, std::string quoteId,
                                                   bool resend, CustomerQuoteDeliveryMode mode) {
  platform::Future<CustomerQuotesApi> connecting = apiOf(ref);
  CustomerQuotesApi api = co_await connecting;
  // With `resend` true the mode is not used at all.
  platform::Future<Json> sending = resend ? api.resend(quoteId) : api.send(quoteId, mode);
  const Json reply = co_await sending;
  // Runs before the reply is parsed: the server has accepted the send by then, so the entries are
  // stale even if fromJson throws. A failed request throws at the co_await above and invalidates
  // nothing.
  invalidateQuote(ref, assessmentId, quoteId);
  co_return CustomerQuoteSendResult::fromJson(reply);
}

// The strings and the body are taken by value, as are those of the other coroutines here: the
// caller's own may be gone when the coroutine resumes.
platform::Future<std::string> postCreate(platform::Ref ref, std::string assessmentId, Json body) {
  platform::Future<CustomerQuotesApi> connecting = apiOf(ref);
  CustomerQuotesApi api = co_await connecting;
  platform::Future<Json> creating = api.create(assessmentId, std::move(body));
  const Json reply = co_await creating;
  invalidateList(ref, assessmentId);
  co_return requireString(reply, "uid");
}

platform::Future<std::string> postRevise(platform::Ref ref, std::string assessmentId, std::string quoteId) {
  platform::Future<CustomerQuotesApi> connecting = apiOf(ref);
  CustomerQuotesApi api = co_await connecting;
  platform::Future<std::string> revising = api.revise(quoteId);
  // This is the uid of the new revision, not `quoteId`; a following send must use it.
  std::string revision = co_await revising;
  invalidateList(ref, assessmentId);
  co_return revision;
}

platform::Future<void> postCancel(platform::Ref ref, std::string assessmentId, std::string quoteId) {
  platform::Future<CustomerQuotesApi> connecting = apiOf(ref);
  CustomerQuotesApi api = co_await connecting;
  platform::Future<void> cancelling = api.cancel(quoteId);
  co_await cancelling;
  // Reached only when the request succeeded, as a failure leaves the coroutine at the co_await
  // above.
  invalidateQuote(ref, assessmentId, quoteId);
}

platform::Future<std::optional<LinkedProjectSummary>> getLinkedProject(platform::Ref ref, std::string assessmentId) {
  platform::Future<CustomerQuotesApi> connecting = apiOf(ref);
  CustomerQuotesApi api = co_await connecting;
  platform::Future<std::optional<LinkedProjectSummary>> fetching = api.getLinkedProject(assessmentId);
  co_return co_await fetching;
}

// Touches no quote entry: the project is not part of what the two quote providers cache, and the
// caller gets it as the result.
platform::Future<LinkedProjectSummary> postProject(platform::Ref ref, std::string assessmentId) {
  platform::Future<CustomerQuotesApi> connecting = apiOf(ref);
  CustomerQuotesApi api = co_await connecting;
  platform::Future<LinkedProjectSummary> creating = api.createProject(assessmentId);
  co_return co_await creating;
}

// The two steps of a flow that must end on the server once it started; its failure is logged here, as its screen may
// have gone.
platform::Future<CustomerQuoteSendResult> reviseThenSend(platform::Ref ref, std::string assessmentId,
                                                         std::string quoteId) {
  // The inner coroutine gathers both steps into one future, so one place below handles the failure
  // of either. The lambda captures nothing and takes everything as parameters: parameters are kept
  // in the coroutine's frame, while captures would die with the temporary lambda at its first
  // suspension. `quoteId` is copied, not moved, as the log line still needs it.
  platform::Future<CustomerQuoteSendResult> attempt =
      [](platform::Ref ref, std::string assessmentId,
         std::string quoteId) -> platform::Future<CustomerQuoteSendResult> {
    platform::Future<std::string> revising = postRevise(ref, assessmentId, quoteId);
    const std::string revision = co_await revising;
    // Sends the revision: if revising "q1" gives "q2", then "q2" is sent, and the list and the
    // detail entry of "q2" are invalidated.
    platform::Future<CustomerQuoteSendResult> sending =
        postSend(ref, assessmentId, revision, false, CustomerQuoteDeliveryMode::serverEmail);
    co_return co_await sending;
  }(std::move(ref), std::move(assessmentId), quoteId);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  // A cancellation is not logged as an error, but it still reaches the caller through the rethrow.
  if (!platform::isCancellation(failure)) {
    logError("Sending a modification of customer quote " + quoteId + " failed: " + describeException(failure).text);
  }
  // Rethrown unchanged, so the caller can still examine the original exception type.
  std::rethrow_exception(failure);
}

platform::Future<IssuedCustomerQuote> createThenIssue(platform::Ref ref, std::string assessmentId,
                                                      CustomerQuoteDraft draft) {
  // Same shape as reviseThenSend: a lambda without captures, one future for both steps. `draft` is
  // copied in because its title is used in the log line.
  platform::Future<IssuedCustomerQuote> attempt =
      [](platform::Ref ref, std::string assessmentId,
         CustomerQuoteDraft draft) -> platform::Future<IssuedCustomerQuote> {
    platform::Future<std::string> creating = postCreate(ref, assessmentId, customerQuoteCreateBody(draft));
    std::string quoteId = co_await creating;
    // The id is moved into the result first and then read from there for the send; `quoteId`
    // itself is empty or unspecified after the move.
    IssuedCustomerQuote issued{.quoteId = std::move(quoteId)};
    platform::Future<CustomerQuoteSendResult> sending =
        postSend(ref, assessmentId, issued.quoteId, false, CustomerQuoteDeliveryMode::linkOnly);
    issued.sent = co_await sending;
    co_return issued;
  }(std::move(ref), std::move(assessmentId), draft);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  if (!platform::isCancellation(failure)) {
    logError("Creating customer quote \"" + draft.title + "\" failed: " + describeException(failure).text);
  }
  std::rethrow_exception(failure);
}

}  // namespace

std::string customerQuoteFailureText(const std::exception_ptr& error) {
  std::string text = describeException(error).text;
  // Removes 11 characters, the length of "Exception: ", at the first match only: "Exception: Quote
  // expired" becomes "Quote expired". Text without the match is returned as it is.
  if (const std::size_t at = text.find("Exception: "); at != std::string::npos) text.erase(at, 11);
  return text;
}

std::string toString(const CustomerQuoteKey& key) { return key.assessmentId + ", " + key.quoteId; }

platform::Future<std::vector<CustomerQuoteSummary>> loadCustomerQuotes(platform::Ref ref, std::string assessmentId) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  // The client is watched through the Ref, so the entry depends on it; the mutations take theirs
  // through apiOf instead.
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<std::vector<CustomerQuoteSummary>> listing = CustomerQuotesApi(client).list(assessmentId);
  co_return co_await listing;
}

platform::Future<CustomerQuote> loadCustomerQuoteDetail(platform::Ref ref, CustomerQuoteKey key) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  // Only the quote id is sent; the assessment id serves the key alone.
  platform::Future<CustomerQuote> fetching = CustomerQuotesApi(client).get(key.quoteId);
  co_return co_await fetching;
}

// An optional that is set but empty counts as absent. A draft with title, customer name, one line
// item and the e-mail "" gives just "title", "customerName" and "lineItemUIDs". The last is
// written even for an empty list.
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
  return postCreate(refOf(container), std::move(assessmentId), customerQuoteCreateBody(draft));
}

platform::Future<CustomerQuoteSendResult> sendCustomerQuote(platform::ProviderContainer& container,
                                                            std::string assessmentId, std::string quoteId,
                                                            CustomerQuoteDeliveryMode deliveryMode) {
  return postSend(refOf(container), std::move(assessmentId), std::move(quoteId), false, deliveryMode);
}

platform::Future<CustomerQuoteSendResult> resendCustomerQuote(platform::ProviderContainer& container,
                                                              std::string assessmentId, std::string quoteId) {
  // The mode only fills the parameter, as postSend ignores it for a resend.
  return postSend(refOf(container), std::move(assessmentId), std::move(quoteId), true,
                  CustomerQuoteDeliveryMode::linkOnly);
}

platform::Future<std::string> reviseCustomerQuote(platform::ProviderContainer& container, std::string assessmentId,
                                                  std::string quoteId) {
  return postRevise(refOf(container), std::move(assessmentId), std::move(quoteId));
}

platform::Future<CustomerQuoteSendResult> reviseAndSendCustomerQuote(platform::ProviderContainer& container,
                                                                     std::string assessmentId, std::string quoteId) {
  const std::string what = "sending a modification of customer quote " + quoteId;
  // The flow is already a future when it goes to the scope, and the same one is returned: scope
  // and caller follow a single run, so nothing is sent twice.
  platform::Future<CustomerQuoteSendResult> flow = reviseThenSend(refOf(container), std::move(assessmentId), quoteId);
  platform::SaveScope::application().run(what, flow);
  return flow;
}

platform::Future<IssuedCustomerQuote> createAndIssueCustomerQuote(platform::ProviderContainer& container,
                                                                  std::string assessmentId, CustomerQuoteDraft draft) {
  // Built before the draft is moved into the flow, as the title is read from it here.
  const std::string what = "creating customer quote \"" + draft.title + "\"";
  platform::Future<IssuedCustomerQuote> flow =
      createThenIssue(refOf(container), std::move(assessmentId), std::move(draft));
  platform::SaveScope::application().run(what, flow);
  return flow;
}

platform::Future<void> cancelCustomerQuote(platform::ProviderContainer& container, std::string assessmentId,
                                           std::string quoteId) {
  return postCancel(refOf(container), std::move(assessmentId), std::move(quoteId));
}

platform::Future<std::optional<LinkedProjectSummary>> fetchLinkedProject(platform::ProviderContainer& container,
                                                                         std::string assessmentId) {
  return getLinkedProject(refOf(container), std::move(assessmentId));
}

platform::Future<LinkedProjectSummary> createProjectFromAssessment(platform::ProviderContainer& container,
                                                                   std::string assessmentId) {
  return postProject(refOf(container), std::move(assessmentId));
}

}  // namespace tessarel

// Must cover the same two fields as operator==, so that equal keys hash equally. The second hash
// is mixed with shifted bits of the first before the xor: a plain xor would give 0 whenever both
// ids are the same string, and the same value for swapped ids. The sums are unsigned and wrap on
// overflow, which is well defined.
std::size_t std::hash<tessarel::CustomerQuoteKey>::operator()(const tessarel::CustomerQuoteKey& key) const {
  const std::size_t first = std::hash<std::string>()(key.assessmentId);
  return first ^ (std::hash<std::string>()(key.quoteId) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}

namespace tessarel {

// The id arrives by reference and is copied into the loading coroutine's parameter, so the load
// does not depend on the caller's string.
const platform::FutureProviderFamily<std::vector<CustomerQuoteSummary>, std::string> customerQuotesProvider =
    platform::FutureProviderFamily<std::vector<CustomerQuoteSummary>, std::string>(
        "customerQuotesProvider", [](platform::Ref& ref, const std::string& id) { return loadCustomerQuotes(ref, id); })
        .noRetry();

// The key's equality and hash decide which entry is meant, so a mutation reaches this entry by
// building an equal key from the two ids.
const platform::FutureProviderFamily<CustomerQuote, CustomerQuoteKey> customerQuoteDetailProvider =
    platform::FutureProviderFamily<CustomerQuote, CustomerQuoteKey>(
        "customerQuoteDetailProvider",
        [](platform::Ref& ref, const CustomerQuoteKey& key) { return loadCustomerQuoteDetail(ref, key); })
        .noRetry();

}  // namespace tessarel
