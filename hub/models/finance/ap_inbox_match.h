#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/cost_type.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// A supplier invoice as the payables inbox and the invoice inspector show it. Read leniently through the finance
// readers (hub/models/cadix_finance_json.h): texts trimmed with a fallback, amounts as integer cents (a real rounded
// half away from zero, numeric text parsed as a whole number, else 0), dates as held. Only a finance line's cost type
// and a "financeLines" value that is no list fail the read. Records are values.

// Given something that is no object, the empty order.
struct ApInboxPurchaseOrder {
  std::string id;
  std::string reference;
  std::int64_t amount = 0;

  [[nodiscard]] static ApInboxPurchaseOrder fromJson(const tessarel::Json& json);
};

// The supplier or the client; given something that is no object, the empty contact.
struct ApInboxContact {
  std::string id;
  std::string name;
  std::optional<std::string> email;

  [[nodiscard]] static ApInboxContact fromJson(const tessarel::Json& json);
};

struct ApInboxFinanceLine {
  std::string id;
  // Strict: the trimmed text must be a wire value, else FormatError "Unsupported cost type: ". A
  // "purchaseOrderLine" object's "costType" is checked the same way and not kept.
  tessarel::CostType costType = tessarel::CostType::labour;
  std::string description;
  double quantity = 0;
  std::string unit;
  std::int64_t amount = 0;

  [[nodiscard]] static ApInboxFinanceLine fromJson(const tessarel::Json& json);
};

struct ApInboxMatch {
  std::string id;
  std::string invoiceNumber;
  std::string status = "DRAFT";
  std::string currency;
  std::int64_t subtotal = 0;
  std::int64_t gstAmount = 0;
  std::int64_t total = 0;
  std::int64_t amountPaid = 0;
  std::optional<std::int64_t> matchedAmount;
  std::optional<std::int64_t> varianceAmount;
  // The object elements of the list; a value that is present but no list is a JsonTypeError.
  std::vector<ApInboxFinanceLine> financeLines;
  std::string projectId;
  std::string projectName;
  std::optional<tessarel::DateTime> issueDate;
  std::optional<tessarel::DateTime> dueDate;
  std::optional<std::string> notes;
  std::optional<ApInboxContact> supplier;
  std::optional<ApInboxContact> client;
  std::optional<ApInboxPurchaseOrder> purchaseOrder;

  [[nodiscard]] static ApInboxMatch fromJson(const tessarel::Json& json);
  // Filed on a project; a mailbox capture is not until someone files it.
  [[nodiscard]] bool isAssigned() const { return !projectId.empty(); }
};

// The object elements of a list of invoices, in order; anything but a list is the empty list.
[[nodiscard]] std::vector<ApInboxMatch> apInboxMatchesOf(const tessarel::Json* list);

}  // namespace cadix
