#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/quote_request.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

class HttpClientWrapper;

// One contractor quote as the assessment lists them, flattened with its request. A plain value.
struct AssessmentContractorQuote {
  // The id from "id" only; "quoteRequest" missing counts as an empty object. A text key holding another JSON type
  // is a JsonTypeError, a malformed "submittedAt" a DateFormatError.
  [[nodiscard]] static AssessmentContractorQuote fromJson(const Json& object);

  std::string id;
  ContractorQuoteStatus status = ContractorQuoteStatus::open;
  std::optional<double> totalAmount;
  std::optional<DateTime> submittedAt;
  std::string contractorName;
  std::optional<std::string> contractorEmail;
  std::string quoteRequestId;
  std::string quoteRequestTitle;
  QuoteRequestStatus quoteRequestStatus = QuoteRequestStatus::open;
};

// One contractor to add: a picked contact ({"contactUID"}) or a manual entry ({"name", "email"}).
struct BatchAddContractorItem {
  // Each key only when its value is present and not empty.
  [[nodiscard]] Json toJson() const;

  std::optional<std::string> contactUID;
  std::optional<std::string> name;
  std::optional<std::string> email;
};

// The backend's answer for one added contractor: `error` set means it was not added, `emailError` that it was
// added but its invitation was not sent.
struct BatchAddContractorResult {
  [[nodiscard]] static BatchAddContractorResult fromJson(const Json& object);

  std::optional<std::string> contactUID;
  std::optional<std::string> contractorQuoteUID;
  std::optional<std::string> error;
  std::optional<std::string> emailError;
  std::optional<std::string> emailErrorCode;
};

// A contractor's invite address ("" when the reply has none).
struct ContractorInvite {
  [[nodiscard]] static ContractorInvite fromJson(const Json& object);

  std::string link;
};

// An invitation e-mail as the backend words it.
struct ContractorInviteMessage {
  [[nodiscard]] static ContractorInviteMessage fromJson(const Json& object);

  std::string subject;
  std::string body;
};

// An assessment's quote requests and their contractors' quotes. Holds only the HTTP client; calls under way do not
// need the object. Main loop only.
class QuoteRequestsApi {
 public:
  explicit QuoteRequestsApi(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<std::vector<QuoteRequestSummary>> listRequests(std::string assessmentId);
  [[nodiscard]] platform::Future<std::vector<AssessmentContractorQuote>> listContractorQuotes(std::string assessmentId);
  [[nodiscard]] platform::Future<QuoteRequest> get(std::string quoteRequestId);
  // The new request's id ("" when the reply has none).
  [[nodiscard]] platform::Future<std::string> create(std::string assessmentId, Json body);
  [[nodiscard]] platform::Future<void> close(std::string quoteRequestId);
  [[nodiscard]] platform::Future<void> delete_(std::string quoteRequestId);
  [[nodiscard]] platform::Future<void> updateAttachments(std::string quoteRequestId, Json body);
  [[nodiscard]] platform::Future<std::vector<BatchAddContractorResult>> addContractorsBatch(std::string quoteRequestId,
                                                                                            Json body);
  // The contractor's contact id, when the reply names one.
  [[nodiscard]] platform::Future<std::optional<std::string>> updateContractor(std::string contractorQuoteId, Json body);
  [[nodiscard]] platform::Future<void> removeContractor(std::string contractorQuoteId);
  [[nodiscard]] platform::Future<void> applyContractorQuote(std::string contractorQuoteId);
  [[nodiscard]] platform::Future<ContractorInvite> resendInvite(std::string contractorQuoteId);
  [[nodiscard]] platform::Future<ContractorInvite> getInviteLink(std::string contractorQuoteId);
  [[nodiscard]] platform::Future<ContractorInviteMessage> getInviteMessage(std::string contractorQuoteId);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
