#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// The company-wide payments and payables that the receivables section and the payment inspector show, read with the
// finance readers' lenient rules (hub/models/cadix_finance_json.h). Amounts are integer cents. Records are values.

// The invoice a payment settles; the empty invoice when "invoice" is no object.
struct CompanyPaymentInvoice {
  std::string id;
  std::string invoiceNumber;
  std::int64_t total = 0;

  [[nodiscard]] static CompanyPaymentInvoice fromJson(const tessarel::Json& json);
};

struct CompanyPayment {
  std::string id;
  // Given by the caller: the project whose payment list held the object, and its display name (empty for none).
  std::string projectId;
  std::string projectName;
  // The wire value, "BANK_TRANSFER"; see paymentMethodLabel.
  std::string method;
  std::string status = "PENDING";
  std::int64_t amount = 0;
  std::optional<tessarel::DateTime> paidAt;
  std::optional<std::string> reference;
  std::optional<std::string> notes;
  CompanyPaymentInvoice invoice;
  // From the "client" object; none when it is no object.
  std::optional<std::string> clientId;
  std::optional<std::string> clientName;

  [[nodiscard]] static CompanyPayment fromJson(const tessarel::Json& json, std::string projectId,
                                               std::string projectName);
};

// A project that owes suppliers money, from its money state.
struct CompanyPayableProject {
  std::string projectId;
  std::string projectName;
  std::int64_t payableInvoices = 0;
  std::int64_t payable = 0;

  friend bool operator==(const CompanyPayableProject&, const CompanyPayableProject&) = default;
};

// "Bank transfer", "Card", "Cash", "Other" for the four wire values in any case; "No method" for an empty one; any
// other text as stored.
[[nodiscard]] std::string paymentMethodLabel(std::string_view method);

// The project's trimmed name, else its id: how the company-wide lists name a project.
[[nodiscard]] std::string companyProjectDisplayName(std::string_view projectId, std::string_view name);

}  // namespace cadix
