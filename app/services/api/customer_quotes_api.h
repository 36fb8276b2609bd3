#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/customer_quote.h"
#include "shared/src/models/linked_project_summary.h"

namespace tessarel {

class HttpClientWrapper;

// The backend's answer to a send or a re-send of a customer quote.
struct CustomerQuoteSendResult {
  // Null or absent reads as ""; a value that is no text is a JsonTypeError, as for the two below.
  [[nodiscard]] static CustomerQuoteSendResult fromJson(const Json& object);

  std::string link;  // the customer's public address of the quote
  // Only when the backend was asked to e-mail the customer and that failed: a sentence for the user and its code
  // ("no_send_from_address": the company has no mailbox to send from).
  std::optional<std::string> emailError;
  std::optional<std::string> emailErrorCode;
};

// How a send reaches the customer: the backend e-mails the link itself, or only issues it for the user's own e-mail.
enum class CustomerQuoteDeliveryMode { serverEmail, linkOnly };

// "SERVER_EMAIL" and "LINK_ONLY", the values of the send body's "delivery".
[[nodiscard]] std::string_view customerQuoteDeliveryWireValue(CustomerQuoteDeliveryMode mode);

// An assessment's customer quotes and its linked project. Holds only the HTTP client; calls under way do not need the
// object. Main loop only.
class CustomerQuotesApi {
 public:
  explicit CustomerQuotesApi(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<std::vector<CustomerQuoteSummary>> list(std::string assessmentId);
  [[nodiscard]] platform::Future<CustomerQuote> get(std::string quoteId);
  // The reply objects of a create (its "uid" names the new quote) and of a send (a CustomerQuoteSendResult): the
  // server changed once they answer, so the caller decodes them after refreshing what the call changed.
  [[nodiscard]] platform::Future<Json> create(std::string assessmentId, Json body);
  [[nodiscard]] platform::Future<Json> send(std::string quoteId, CustomerQuoteDeliveryMode mode);
  // Sends the link again, without e-mail from the backend.
  [[nodiscard]] platform::Future<Json> resend(std::string quoteId);
  // The revision's id.
  [[nodiscard]] platform::Future<std::string> revise(std::string quoteId);
  [[nodiscard]] platform::Future<void> cancel(std::string quoteId);
  // None when the assessment has no project.
  [[nodiscard]] platform::Future<std::optional<LinkedProjectSummary>> getLinkedProject(std::string assessmentId);
  [[nodiscard]] platform::Future<LinkedProjectSummary> createProject(std::string assessmentId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
