#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_finance_approval.h"
#include "hub/models/cadix_finance_records.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/cost_type.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// What the finance forms hand to CadixFinanceApi, each turning itself into its request body. Amounts arrive in
// cents (the forms parse typed money with Money::parseToCents); quantities are reals. Texts are trimmed as they are
// written; an optional key is left out (never null or "") when its value is none or blank; keys are written in a
// fixed order; moments go out in UTC with milliseconds and "Z".

struct CadixFinanceLineInput {
  // The budget line (CadixFinanceLineItemOption::id) the line is booked to.
  std::optional<std::string> lineItemId;
  tessarel::CostType costType = tessarel::CostType::labour;
  std::string description;
  std::optional<double> quantity;
  std::optional<std::int64_t> unitPrice;
  // A fixed amount that overrides quantity times unit price.
  std::optional<std::int64_t> amount;

  // The amount when given, else quantity times unit price (none counting 0), halves away from zero.
  [[nodiscard]] std::int64_t resolvedAmountCents() const;
  // {"lineItemId"?, "costType", "description"?, "quantity", "unitPrice"}: quantity and price 0 when none.
  [[nodiscard]] tessarel::Json toPurchaseOrderJson() const;
  // {"lineItemId"?, "costType", "description"?, "amount": resolvedAmountCents}.
  [[nodiscard]] tessarel::Json toInvoiceJson() const;
};

struct CadixFinancePurchaseOrderInput {
  std::string reference;
  std::string supplierName;
  // The chosen supplier contact.
  std::optional<std::string> supplierId;
  std::vector<CadixFinanceLineInput> lines;

  // {"reference", "supplierName", "supplierId"?, "lines"}.
  [[nodiscard]] tessarel::Json toJson() const;
};

// An invoice has no total of its own: it is always the sum of its lines.
struct CadixFinanceInvoiceInput {
  std::string invoiceNumber;
  CadixFinanceInvoiceType invoiceType = CadixFinanceInvoiceType::customer;
  std::vector<CadixFinanceLineInput> lines;
  // The supplier for a supplier invoice, the client for the other two kinds.
  std::optional<std::string> supplierId;
  std::optional<std::string> clientId;
  std::optional<std::string> purchaseOrderId;
  std::optional<tessarel::DateTime> dueDate;

  [[nodiscard]] std::int64_t totalCents() const;
  // {"invoiceNumber", "invoiceType", "total", "supplierId"?, "clientId"?, "purchaseOrderId"?, "dueDate"?, "lines"}.
  [[nodiscard]] tessarel::Json toJson() const;
};

// A payment already made; the form always gives the status "SUCCEEDED".
struct CadixFinancePaymentInput {
  std::string invoiceId;
  std::int64_t amount = 0;
  std::string method;
  std::string reference;
  tessarel::DateTime paidAt;
  std::string status = "SUCCEEDED";

  // {"invoiceId", "amount", "method", "status", "reference"?, "paidAt"}.
  [[nodiscard]] tessarel::Json toJson() const;
};

// A step is given to a role or to a person, never both.
struct CadixFinanceApprovalStepInput {
  std::optional<std::string> approverRole;
  // A project role-assignment id.
  std::optional<std::string> approverId;
  // None leaves the band open on that side.
  std::optional<std::int64_t> thresholdMin;
  std::optional<std::int64_t> thresholdMax;
  CadixFinanceApprovalMode mode = CadixFinanceApprovalMode::any;

  // {"approverRole"?, "approverId"?, "thresholdMin"?, "thresholdMax"?, "mode"}.
  [[nodiscard]] tessarel::Json toJson() const;
};

struct CadixFinanceApprovalRouteInput {
  std::string name;
  // The route form always gives "Invoice".
  std::string entityType = "Invoice";
  // In approval order.
  std::vector<CadixFinanceApprovalStepInput> steps;

  // {"name", "entityType", "steps"}.
  [[nodiscard]] tessarel::Json toJson() const;
};

}  // namespace cadix
