/*
 * Loads quote requests, their detail and contractor quotes for cached provider entries, and sends
 * the changes that make those entries stale. The load functions watch the HTTP client through
 * their Ref and feed the three families at the end. The public mutations at most shape a JSON body
 * or a pair of lambdas, then start one of the coroutines in the unnamed namespace, which connects,
 * sends, awaits the reply and, where cached data is touched, invalidates. An exception leaves the
 * coroutine at the failing co_await, so a failed change invalidates nothing. The container is the
 * shared state, passed on by pointer and not owned.
 */
#include "app/services/providers/quote_requests_provider.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/assessment_line_items.h"
#include "app/services/providers/line_items_notifications.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/crm/contacts_provider.h"

namespace tessarel {

namespace {

// Contact ids come from backend replies, so they may be unset, empty or repeated; each one left
// after filtering has its reads invalidated once.
void invalidateContactReads(platform::ProviderContainer& container,
                            const std::vector<std::optional<std::string>>& contactIds) {
  const std::vector<std::string> ids = distinctContactIds(contactIds);
  if (ids.empty()) return;
  ContactsController& contacts = container.notifier(contactsControllerProvider);
  for (const std::string& id : ids) contacts.invalidateReads(id);
}

// Takes the id and the draft by value so that they live in the coroutine frame across each
// suspension. The container is only a pointer there, so it must still exist when the reply
// arrives.
platform::Future<QuoteRequest> postCreate(platform::ProviderContainer* container, std::string assessmentId,
                                          QuoteRequestDraft draft) {
  platform::Future<QuoteRequestsApi> connecting = readApiOverClient<QuoteRequestsApi>(*container);
  QuoteRequestsApi api = co_await connecting;
  platform::Future<std::string> creating = api.create(assessmentId, quoteRequestCreateBody(draft));
  // The result is built from the draft, not fetched: only the id, the title and non-empty notes
  // are filled, and whatever else a QuoteRequest holds keeps its default.
  QuoteRequest request;
  request.id = co_await creating;
  request.title = draft.title;
  // Same test as in quoteRequestCreateBody, so empty notes stay unset here just as they are left
  // out of the request.
  if (draft.notes && !draft.notes->empty()) request.notes = draft.notes;
  container->invalidate(quoteRequestsProvider(assessmentId));
  co_return request;
}

// The calls whose reply is not read: `call` on the client, then invalidate what `after` names.
template <class Call, class After>
platform::Future<void> sendUnread(platform::ProviderContainer* container, Call call, After after) {
  // `call` and `after` are taken by value, so the ids their lambdas captured stay alive in this
  // frame until the last line has run.
  platform::Future<QuoteRequestsApi> connecting = readApiOverClient<QuoteRequestsApi>(*container);
  QuoteRequestsApi api = co_await connecting;
  platform::Future<void> sending = call(api);
  co_await sending;
  after(*container);
}

// Unlike in sendUnread the reply matters: it is returned, and it also names the contacts to
// invalidate, which are unknown until the backend answers.
platform::Future<std::vector<BatchAddContractorResult>> postBatch(platform::ProviderContainer* container,
                                                                  std::string assessmentId, std::string quoteRequestId,
                                                                  Json body) {
  platform::Future<QuoteRequestsApi> connecting = readApiOverClient<QuoteRequestsApi>(*container);
  QuoteRequestsApi api = co_await connecting;
  platform::Future<std::vector<BatchAddContractorResult>> adding =
      api.addContractorsBatch(quoteRequestId, std::move(body));
  std::vector<BatchAddContractorResult> results = co_await adding;
  container->invalidate(quoteRequestDetailProvider(quoteRequestId));
  container->invalidate(assessmentContractorQuotesProvider(assessmentId));
  // One slot per result, unset ids included; distinctContactIds does the filtering. Results with
  // contacts c1, none, c1 and c2 lead to two contact invalidations, c1 and c2.
  std::vector<std::optional<std::string>> contacts;
  for (const BatchAddContractorResult& result : results) contacts.push_back(result.contactUID);
  invalidateContactReads(*container, contacts);
  co_return results;
}

// The reply is one optional contact id, wrapped in a one-element list at the end so that it passes
// the same filter as a batch; no contact means no contact invalidation.
platform::Future<void> putContractor(platform::ProviderContainer* container, std::string assessmentId,
                                     std::string quoteRequestId, std::string contractorQuoteId, Json body) {
  platform::Future<QuoteRequestsApi> connecting = readApiOverClient<QuoteRequestsApi>(*container);
  QuoteRequestsApi api = co_await connecting;
  platform::Future<std::optional<std::string>> updating = api.updateContractor(contractorQuoteId, std::move(body));
  const std::optional<std::string> contact = co_await updating;
  container->invalidate(quoteRequestDetailProvider(quoteRequestId));
  container->invalidate(assessmentContractorQuotesProvider(assessmentId));
  invalidateContactReads(*container, {contact});
}

// T cannot be deduced from the arguments, so callers name it, and `call` must return a Future of
// that same T. Nothing is invalidated after the await, so this suits only calls that leave the
// cached entries valid.
template <class T, class Call>
platform::Future<T> readInvite(platform::ProviderContainer* container, Call call) {
  platform::Future<QuoteRequestsApi> connecting = readApiOverClient<QuoteRequestsApi>(*container);
  QuoteRequestsApi api = co_await connecting;
  platform::Future<T> reading = call(api);
  co_return co_await reading;
}

}  // namespace

// `ref` is taken by value because the family's factory only holds a reference, while this
// coroutine may go on after the factory has returned.
platform::Future<std::vector<QuoteRequestSummary>> loadQuoteRequests(platform::Ref ref, std::string assessmentId) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<std::vector<QuoteRequestSummary>> listing = QuoteRequestsApi(client).listRequests(assessmentId);
  co_return co_await listing;
}

// Keyed by the assessment, not by one request, which is why mutations of a single request ask for
// the assessment id as well.
platform::Future<std::vector<AssessmentContractorQuote>> loadAssessmentContractorQuotes(platform::Ref ref,
                                                                                        std::string assessmentId) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<std::vector<AssessmentContractorQuote>> listing =
      QuoteRequestsApi(client).listContractorQuotes(assessmentId);
  co_return co_await listing;
}

// Keyed by the quote request id alone, so a mutation can invalidate this entry without knowing the
// assessment, as updateQuoteRequestAttachments does.
platform::Future<QuoteRequest> loadQuoteRequestDetail(platform::Ref ref, std::string quoteRequestId) {
  auto clientLoad = ref.watchFuture(httpClientControllerProvider);
  const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
  platform::Future<QuoteRequest> fetching = QuoteRequestsApi(client).get(quoteRequestId);
  co_return co_await fetching;
}

// Leaves optional parts out instead of sending them empty. A draft with title "Roof", line item
// l1, notes "" and image i1 gives title, lineItemUIDs and assessmentImageUIDs, with no key for
// notes or files.
Json quoteRequestCreateBody(const QuoteRequestDraft& draft) {
  Json body = Json::object();
  body["title"] = draft.title;
  body["lineItemUIDs"] = draft.lineItemIds;
  if (draft.notes && !draft.notes->empty()) body["notes"] = *draft.notes;
  if (!draft.fileIds.empty()) body["assessmentFileUIDs"] = draft.fileIds;
  if (!draft.imageIds.empty()) body["assessmentImageUIDs"] = draft.imageIds;
  return body;
}

// Looks each candidate up among the ids kept so far, which is quadratic but preserves the order:
// c2, unset, "", c1, c2 becomes c2, c1.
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
  // The ids are captured by value since both lambdas may run after this function has returned its
  // future, the second one only when the reply is in.
  return sendUnread(
      &container, [quoteRequestId](QuoteRequestsApi& api) { return api.close(quoteRequestId); },
      [assessmentId, quoteRequestId](platform::ProviderContainer& c) {
        c.invalidate(quoteRequestsProvider(assessmentId));
        c.invalidate(quoteRequestDetailProvider(quoteRequestId));
        c.invalidate(assessmentContractorQuotesProvider(assessmentId));
      });
}

platform::Future<void> deleteQuoteRequest(platform::ProviderContainer& container, std::string assessmentId,
                                          std::string quoteRequestId) {
  return sendUnread(
      &container, [quoteRequestId](QuoteRequestsApi& api) { return api.delete_(quoteRequestId); },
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
  // No assessment id is taken, so neither the list of quote requests nor the assessment's
  // contractor quotes is invalidated.
  return sendUnread(
      &container, [quoteRequestId, body](QuoteRequestsApi& api) { return api.updateAttachments(quoteRequestId, body); },
      [quoteRequestId](platform::ProviderContainer& c) { c.invalidate(quoteRequestDetailProvider(quoteRequestId)); });
}

platform::Future<std::vector<BatchAddContractorResult>> addContractorsBatchToQuoteRequest(
    platform::ProviderContainer& container, std::string assessmentId, std::string quoteRequestId,
    std::vector<BatchAddContractorItem> items, bool sendEmail) {
  Json body = Json::object();
  body["sendEmail"] = sendEmail;
  // Set to an array before the loop so that empty `items` still send an empty list instead of no
  // key.
  body["contractors"] = Json::array();
  for (const BatchAddContractorItem& item : items) body["contractors"].push_back(item.toJson());
  return postBatch(&container, std::move(assessmentId), std::move(quoteRequestId), std::move(body));
}

platform::Future<void> updateContractor(platform::ProviderContainer& container, std::string assessmentId,
                                        std::string quoteRequestId, std::string contractorQuoteId, std::string name,
                                        std::optional<std::string> email, bool clearEmail) {
  Json body = Json::object();
  body["name"] = name;
  // An empty email is left out, not sent as a blank; asking for a clear takes `clearEmail`. Name
  // "Ann" with email "" and clearEmail false sends the name alone.
  if (email && !email->empty()) body["email"] = *email;
  if (clearEmail) body["clearEmail"] = true;
  return putContractor(&container, std::move(assessmentId), std::move(quoteRequestId), std::move(contractorQuoteId),
                       std::move(body));
}

platform::Future<void> removeContractor(platform::ProviderContainer& container, std::string assessmentId,
                                        std::string quoteRequestId, std::string contractorQuoteId) {
  return sendUnread(
      &container, [contractorQuoteId](QuoteRequestsApi& api) { return api.removeContractor(contractorQuoteId); },
      [assessmentId, quoteRequestId](platform::ProviderContainer& c) {
        c.invalidate(quoteRequestDetailProvider(quoteRequestId));
        c.invalidate(quoteRequestsProvider(assessmentId));
        c.invalidate(assessmentContractorQuotesProvider(assessmentId));
      });
}

platform::Future<void> applyContractorQuote(platform::ProviderContainer& container, std::string assessmentId,
                                            std::string quoteRequestId, std::string contractorQuoteId) {
  return sendUnread(
      &container, [contractorQuoteId](QuoteRequestsApi& api) { return api.applyContractorQuote(contractorQuoteId); },
      [assessmentId, quoteRequestId](platform::ProviderContainer& c) {
        c.invalidate(quoteRequestsProvider(assessmentId));
        c.invalidate(quoteRequestDetailProvider(quoteRequestId));
        c.invalidate(assessmentContractorQuotesProvider(assessmentId));
        // Applying a quote is treated as a change to the assessment's own data too, so its line
        // items and the list of all assessments are invalidated along with the quote entries.
        c.invalidate(assessmentLineItemsProvider(assessmentId));
        c.invalidate(allAssessmentsProvider);
        // Raised last, so whoever reacts to the new version finds the line items already
        // invalidated. The step is one from the current state: 4 becomes 5.
        auto& version = c.notifier(lineItemsVersionProvider);
        version.set(version.state() + 1);
      });
}

platform::Future<ContractorInvite> resendContractorInvite(platform::ProviderContainer& container,
                                                          std::string contractorQuoteId) {
  return readInvite<ContractorInvite>(
      &container, [contractorQuoteId](QuoteRequestsApi& api) { return api.resendInvite(contractorQuoteId); });
}

platform::Future<ContractorInvite> getContractorInviteLink(platform::ProviderContainer& container,
                                                           std::string contractorQuoteId) {
  return readInvite<ContractorInvite>(
      &container, [contractorQuoteId](QuoteRequestsApi& api) { return api.getInviteLink(contractorQuoteId); });
}

platform::Future<ContractorInviteMessage> getContractorInviteMessage(platform::ProviderContainer& container,
                                                                     std::string contractorQuoteId) {
  return readInvite<ContractorInviteMessage>(
      &container, [contractorQuoteId](QuoteRequestsApi& api) { return api.getInviteMessage(contractorQuoteId); });
}

const platform::FutureProviderFamily<std::vector<QuoteRequestSummary>, std::string> quoteRequestsProvider =
    platform::FutureProviderFamily<std::vector<QuoteRequestSummary>, std::string>(
        "quoteRequestsProvider", [](platform::Ref& ref, const std::string& id) { return loadQuoteRequests(ref, id); });

const platform::FutureProviderFamily<std::vector<AssessmentContractorQuote>, std::string>
    assessmentContractorQuotesProvider =
        platform::FutureProviderFamily<std::vector<AssessmentContractorQuote>, std::string>(
            "assessmentContractorQuotesProvider",
            [](platform::Ref& ref, const std::string& id) { return loadAssessmentContractorQuotes(ref, id); });

const platform::FutureProviderFamily<QuoteRequest, std::string> quoteRequestDetailProvider =
    platform::FutureProviderFamily<QuoteRequest, std::string>(
        "quoteRequestDetailProvider",
        [](platform::Ref& ref, const std::string& id) { return loadQuoteRequestDetail(ref, id); });

}  // namespace tessarel
