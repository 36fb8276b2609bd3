#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/services/api/customer_quotes_api.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/customer_quote.h"
#include "shared/src/models/linked_project_summary.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The detail entry's key. The assessment id only lets mutations address the entry; the fetch needs the quote id.
struct CustomerQuoteKey {
  friend bool operator==(const CustomerQuoteKey&, const CustomerQuoteKey&) = default;

  std::string assessmentId;
  std::string quoteId;
};

// "a1, q1", so that members print as "customerQuoteDetailProvider(a1, q1)".
[[nodiscard]] std::string toString(const CustomerQuoteKey& key);

}  // namespace tessarel

template <>
struct std::hash<tessarel::CustomerQuoteKey> {
  [[nodiscard]] std::size_t operator()(const tessarel::CustomerQuoteKey& key) const;
};

namespace tessarel {

// The reads. Both await the signed-in user's HTTP client, so a change of user rebuilds them; a failure is the
// entry's error and is not retried: the views offer "Retry", which invalidates.
[[nodiscard]] platform::Future<std::vector<CustomerQuoteSummary>> loadCustomerQuotes(platform::Ref ref,
                                                                                     std::string assessmentId);
[[nodiscard]] platform::Future<CustomerQuote> loadCustomerQuoteDetail(platform::Ref ref, CustomerQuoteKey key);

// The assessment's customer quotes in the backend's order: "customerQuotesProvider(<assessment id>)".
extern const platform::FutureProviderFamily<std::vector<CustomerQuoteSummary>, std::string> customerQuotesProvider;

// One quote, read whole. Two keys with one quote id but different assessment ids are different entries.
extern const platform::FutureProviderFamily<CustomerQuote, CustomerQuoteKey> customerQuoteDetailProvider;

// What a new quote holds. Texts go as given (the caller trims them); the optional ones and empty id lists are left
// out of the body.
struct CustomerQuoteDraft {
  std::string title;
  std::string customerName;
  std::optional<std::string> customerEmail;
  std::vector<std::string> lineItemIds;
  std::optional<std::string> notes;
  std::vector<std::string> fileIds;
  std::vector<std::string> imageIds;
};

// The create body, its keys in the backend's order: "title", "customerName", "customerEmail" when not empty,
// "lineItemUIDs" always, "notes" when not empty, "assessmentFileUIDs" and "assessmentImageUIDs" when not empty.
[[nodiscard]] Json customerQuoteCreateBody(const CustomerQuoteDraft& draft);

// The mutations. Each reads the HTTP client once through `container`, sends one request and, only once it
// succeeded, invalidates exactly the entries its change touches (nothing once the container went). Failures
// (ApiError, JsonTypeError, FormatError) reach the caller; none is repeated here, and the client repeats no POST that
// may have reached the server. Main loop only.

// Gives the new quote's "uid". The list is invalidated before the id is read, as the quote exists by then.
[[nodiscard]] platform::Future<std::string> createCustomerQuote(platform::ProviderContainer& container,
                                                                std::string assessmentId, CustomerQuoteDraft draft);
// The list, then the detail entry.
[[nodiscard]] platform::Future<CustomerQuoteSendResult> sendCustomerQuote(
    platform::ProviderContainer& container, std::string assessmentId, std::string quoteId,
    CustomerQuoteDeliveryMode deliveryMode = CustomerQuoteDeliveryMode::serverEmail);
// Keeps the link and extends its validity; always link only. The list, then the detail entry.
[[nodiscard]] platform::Future<CustomerQuoteSendResult> resendCustomerQuote(platform::ProviderContainer& container,
                                                                            std::string assessmentId,
                                                                            std::string quoteId);
// Gives the new revision's "uid"; only the list is invalidated, as the caller sends the new revision next.
[[nodiscard]] platform::Future<std::string> reviseCustomerQuote(platform::ProviderContainer& container,
                                                                std::string assessmentId, std::string quoteId);
// A quote created and issued: its id and how its send ended.
struct IssuedCustomerQuote {
  std::string quoteId;
  CustomerQuoteSendResult sent;
};

// The flows that must end on the server once they started: each runs in the application's SaveScope, so it ends (and
// is waited for at quit) whatever becomes of the screen that started it, and logs its own failure. Revise, then send
// the revision by the server's e-mail:
[[nodiscard]] platform::Future<CustomerQuoteSendResult> reviseAndSendCustomerQuote(
    platform::ProviderContainer& container, std::string assessmentId, std::string quoteId);
// Create, then have the backend issue the link without e-mailing it:
[[nodiscard]] platform::Future<IssuedCustomerQuote> createAndIssueCustomerQuote(platform::ProviderContainer& container,
                                                                                std::string assessmentId,
                                                                                CustomerQuoteDraft draft);
// Disables the customer link for good. The list, then the detail entry.
[[nodiscard]] platform::Future<void> cancelCustomerQuote(platform::ProviderContainer& container,
                                                         std::string assessmentId, std::string quoteId);

// The hub project of the assessment, none when it has none yet. Invalidates nothing.
[[nodiscard]] platform::Future<std::optional<LinkedProjectSummary>> fetchLinkedProject(
    platform::ProviderContainer& container, std::string assessmentId);
[[nodiscard]] platform::Future<LinkedProjectSummary> createProjectFromAssessment(platform::ProviderContainer& container,
                                                                                 std::string assessmentId);

}  // namespace tessarel

namespace tessarel {

// A failure as the quote views show it: its text with the first "Exception: " removed.
[[nodiscard]] std::string customerQuoteFailureText(const std::exception_ptr& error);

}  // namespace tessarel
