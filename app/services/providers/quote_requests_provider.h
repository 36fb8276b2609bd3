#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/services/api/quote_requests_api.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/quote_request.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The reads. Each awaits the signed-in user's HTTP client, so a change of user rebuilds it; a failed read is the
// entry's error, retried by the container's default rule.
[[nodiscard]] platform::Future<std::vector<QuoteRequestSummary>> loadQuoteRequests(platform::Ref ref,
                                                                                   std::string assessmentId);
[[nodiscard]] platform::Future<std::vector<AssessmentContractorQuote>> loadAssessmentContractorQuotes(
    platform::Ref ref, std::string assessmentId);
[[nodiscard]] platform::Future<QuoteRequest> loadQuoteRequestDetail(platform::Ref ref, std::string quoteRequestId);

// "quoteRequestsProvider(<assessment id>)": the assessment's quote requests in the backend's order.
extern const platform::FutureProviderFamily<std::vector<QuoteRequestSummary>, std::string> quoteRequestsProvider;

// "assessmentContractorQuotesProvider(<assessment id>)": every contractor quote of the assessment's requests.
extern const platform::FutureProviderFamily<std::vector<AssessmentContractorQuote>, std::string>
    assessmentContractorQuotesProvider;

// "quoteRequestDetailProvider(<quote request id>)": one request, read whole.
extern const platform::FutureProviderFamily<QuoteRequest, std::string> quoteRequestDetailProvider;

// What a new request holds. Texts go as given (the caller trims them).
struct QuoteRequestDraft {
  std::string title;
  std::vector<std::string> lineItemIds;
  std::optional<std::string> notes;
  std::vector<std::string> fileIds;
  std::vector<std::string> imageIds;
};

// The create body: "title", "lineItemUIDs" always, then "notes", "assessmentFileUIDs", "assessmentImageUIDs" when
// not empty.
[[nodiscard]] Json quoteRequestCreateBody(const QuoteRequestDraft& draft);

// The contact ids of `ids` that are set and not empty, each once, in first-seen order.
[[nodiscard]] std::vector<std::string> distinctContactIds(const std::vector<std::optional<std::string>>& ids);

// The mutations. Each reads the HTTP client once through `container`, sends one request and, only once it
// succeeded, invalidates exactly the entries its change touches. Failures (ApiError, JsonTypeError, FormatError)
// reach the caller unchanged. Ids go into paths percent-encoded. Main loop only; `container` outlives the call.

// A local request (id "uid", or "" when the reply has none), not read again; invalidates the list.
[[nodiscard]] platform::Future<QuoteRequest> createQuoteRequest(platform::ProviderContainer& container,
                                                                std::string assessmentId, QuoteRequestDraft draft);
// The list, the detail, the contractor quotes.
[[nodiscard]] platform::Future<void> closeQuoteRequest(platform::ProviderContainer& container, std::string assessmentId,
                                                       std::string quoteRequestId);
// The list and the contractor quotes; the detail is left to its screen, which is leaving.
[[nodiscard]] platform::Future<void> deleteQuoteRequest(platform::ProviderContainer& container,
                                                        std::string assessmentId, std::string quoteRequestId);
// Sends both lists, empty ones too; the detail.
[[nodiscard]] platform::Future<void> updateQuoteRequestAttachments(platform::ProviderContainer& container,
                                                                   std::string quoteRequestId,
                                                                   std::vector<std::string> fileIds,
                                                                   std::vector<std::string> imageIds);
// The detail and the contractor quotes, then the contact reads of the results' contacts, each once.
[[nodiscard]] platform::Future<std::vector<BatchAddContractorResult>> addContractorsBatchToQuoteRequest(
    platform::ProviderContainer& container, std::string assessmentId, std::string quoteRequestId,
    std::vector<BatchAddContractorItem> items, bool sendEmail);
// "name" always, "email" when set and not empty, "clearEmail": true when asked; the detail and the contractor
// quotes, then the returned contact's reads.
[[nodiscard]] platform::Future<void> updateContractor(platform::ProviderContainer& container, std::string assessmentId,
                                                      std::string quoteRequestId, std::string contractorQuoteId,
                                                      std::string name, std::optional<std::string> email,
                                                      bool clearEmail);
// The detail, the list, the contractor quotes.
[[nodiscard]] platform::Future<void> removeContractor(platform::ProviderContainer& container, std::string assessmentId,
                                                      std::string quoteRequestId, std::string contractorQuoteId);
// The list, the detail, the contractor quotes, the line items, all assessments; then raises the line-items version.
[[nodiscard]] platform::Future<void> applyContractorQuote(platform::ProviderContainer& container,
                                                          std::string assessmentId, std::string quoteRequestId,
                                                          std::string contractorQuoteId);
// These three change nothing cached.
[[nodiscard]] platform::Future<ContractorInvite> resendContractorInvite(platform::ProviderContainer& container,
                                                                        std::string contractorQuoteId);
[[nodiscard]] platform::Future<ContractorInvite> getContractorInviteLink(platform::ProviderContainer& container,
                                                                         std::string contractorQuoteId);
[[nodiscard]] platform::Future<ContractorInviteMessage> getContractorInviteMessage(
    platform::ProviderContainer& container, std::string contractorQuoteId);

}  // namespace tessarel
