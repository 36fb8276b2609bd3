#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/cost_type.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// The read-only records of one project's money. Amounts are integer cents. Read leniently (cadix_finance_json.h):
// a wrong kind takes the field's default, except where a field's comment says that it fails the whole read.
// Records are values; whoever holds the list owns it.

enum class CadixFinanceInvoiceType { customer, supplier, progressClaim };

// The value must be text or none (another kind is a JsonTypeError); trimmed and compared exactly with "CUSTOMER",
// "SUPPLIER" and "PROGRESS_CLAIM"; anything else is `customer`.
[[nodiscard]] CadixFinanceInvoiceType cadixFinanceInvoiceTypeFromJson(const tessarel::Json* value);
[[nodiscard]] std::string_view wireValue(CadixFinanceInvoiceType type);
// "CadixFinanceInvoiceType.progressClaim".
[[nodiscard]] std::string toString(CadixFinanceInvoiceType type);

struct CadixFinanceLinkedPurchaseOrder {
  std::string id;
  std::string reference = "Purchase order";
  std::int64_t amount = 0;
  std::string status = "DRAFT";

  [[nodiscard]] static CadixFinanceLinkedPurchaseOrder fromJson(const tessarel::Json& json);
};

struct CadixFinanceInvoice {
  std::string id;
  // "invoiceNumber", else "claimNumber", else "Invoice".
  std::string invoiceNumber = "Invoice";
  CadixFinanceInvoiceType invoiceType = CadixFinanceInvoiceType::customer;
  std::string status = "DRAFT";
  std::int64_t total = 0;
  std::int64_t amountPaid = 0;
  std::int64_t claimedAmount = 0;
  std::int64_t certifiedAmount = 0;
  std::int64_t retentionAmount = 0;
  std::optional<std::string> supplierName;
  std::optional<std::string> clientName;
  std::optional<tessarel::DateTime> dueDate;
  std::optional<tessarel::DateTime> paymentScheduleDueAt;
  std::optional<tessarel::DateTime> updatedAt;
  // From an object, or the first object of an array; a bare id links nothing.
  std::optional<CadixFinanceLinkedPurchaseOrder> purchaseOrder;

  [[nodiscard]] static CadixFinanceInvoice fromJson(const tessarel::Json& json);
  // "Claim 12" or "Progress claim" for a progress claim; the number or "Invoice" otherwise.
  [[nodiscard]] std::string displayName() const;
};

// A payables inbox or receivables register row: the invoice and its project, from one object.
struct CadixFinanceProjectInvoice {
  CadixFinanceInvoice invoice;
  std::string projectId;
  std::string projectName;

  [[nodiscard]] static CadixFinanceProjectInvoice fromJson(const tessarel::Json& json);
};

struct CadixFinancePurchaseOrder {
  std::string id;
  std::string reference = "Purchase order";
  std::string status = "DRAFT";
  std::int64_t amount = 0;
  // "supplierName", else the name of the "supplier" object.
  std::optional<std::string> supplierName;
  std::optional<tessarel::DateTime> updatedAt;

  [[nodiscard]] static CadixFinancePurchaseOrder fromJson(const tessarel::Json& json);
};

struct CadixFinancePayment {
  std::string id;
  std::string status = "PENDING";
  std::int64_t amount = 0;
  std::optional<tessarel::DateTime> paidAt;
  std::optional<std::string> reference;

  [[nodiscard]] static CadixFinancePayment fromJson(const tessarel::Json& json);
};

struct CadixFinanceDailyLog {
  std::string id;
  double percentComplete = 0;
  std::string labourSummary;
  std::optional<tessarel::DateTime> loggedAt;

  [[nodiscard]] static CadixFinanceDailyLog fromJson(const tessarel::Json& json);
};

struct CadixFinanceCostState {
  std::int64_t budget = 0;
  std::int64_t committed = 0;
  std::int64_t actual = 0;
  std::int64_t balanceToFinish = 0;

  // A value that is not an object reads all zero.
  [[nodiscard]] static CadixFinanceCostState fromJson(const tessarel::Json& json);
};

struct CadixFinanceCostTypeState {
  // Strict: an unknown or blank cost type fails the read with "Unsupported cost type: " and the value.
  tessarel::CostType costType = tessarel::CostType::labour;
  std::int64_t budget = 0;
  std::int64_t committed = 0;
  std::int64_t actual = 0;
  std::int64_t balanceToFinish = 0;

  [[nodiscard]] static CadixFinanceCostTypeState fromJson(const tessarel::Json& json);
};

struct CadixFinanceMoneyState {
  std::string projectId;
  std::string projectName;
  std::string currency = "NZD";
  std::string currencySymbol = "$";
  std::int64_t budget = 0;
  std::int64_t committed = 0;
  std::int64_t actual = 0;
  std::int64_t balanceToFinish = 0;
  std::int64_t eac = 0;
  std::int64_t etc = 0;
  std::int64_t variance = 0;
  bool baselineLocked = false;
  // "costTypeRollup" must be an array or absent: another kind fails the read.
  std::vector<CadixFinanceCostTypeState> costTypeRollup;
  CadixFinanceCostState costTypeUnallocated;
  std::int64_t claimed = 0;
  std::int64_t certified = 0;
  std::int64_t received = 0;
  std::int64_t payable = 0;
  std::int64_t payableInvoices = 0;
  std::int64_t retention = 0;
  std::int64_t cash = 0;
  // Minor units per currency unit.
  std::int64_t displayScale = 100;
  std::string storageCurrency = "cents";

  [[nodiscard]] static CadixFinanceMoneyState fromJson(const tessarel::Json& json);
};

// A project's finance lists, fetched together (the money state is not part of it).
struct CadixFinanceProjectBundle {
  std::vector<CadixFinancePurchaseOrder> purchaseOrders;
  std::vector<CadixFinanceInvoice> invoices;
  std::vector<CadixFinancePayment> payments;
  std::vector<CadixFinanceDailyLog> dailyLogs;

  [[nodiscard]] bool isEmpty() const;
};

// A budget line (an issue of the project) that a purchase-order or invoice line can be booked to.
struct CadixFinanceLineItemOption {
  // Text or none, trimmed; another kind fails the read.
  std::string id;
  // Text or none, trimmed; empty gives the id. Another kind fails the read.
  std::string name;
  // Lenient: blank or unknown gives none.
  std::optional<tessarel::CostType> costType;
  // Only the JSON boolean true.
  bool isLocked = false;

  [[nodiscard]] static CadixFinanceLineItemOption fromJson(const tessarel::Json& json);
};

struct CadixFinanceClaim {
  std::string id;
  std::int64_t claimedAmount = 0;
  std::int64_t certifiedAmount = 0;
  std::int64_t retentionHeld = 0;
  std::int64_t variationAdjustment = 0;
  std::string status = "SUBMITTED";
  std::optional<std::string> subcontractorName;
  std::optional<std::string> invoiceNumber;
  std::optional<tessarel::DateTime> paymentScheduleDueAt;

  [[nodiscard]] static CadixFinanceClaim fromJson(const tessarel::Json& json);
  [[nodiscard]] bool isCertified() const;
};

struct CadixFinanceRetention {
  std::string id;
  std::int64_t heldAmount = 0;
  std::int64_t releasedAmount = 0;
  // Held minus released unless the reply says otherwise.
  std::int64_t outstanding = 0;
  std::int64_t agingDays = 0;
  std::optional<std::string> releaseTrigger;
  std::optional<tessarel::DateTime> dueAt;
  std::optional<tessarel::DateTime> releasedAt;
  std::optional<std::string> sourceInvoiceNumber;

  [[nodiscard]] static CadixFinanceRetention fromJson(const tessarel::Json& json);
};

struct CadixFinanceVariation {
  std::string id;
  std::string title = "Variation";
  std::string status = "PENDING";
  std::int64_t costDelta = 0;
  std::int64_t revenueDelta = 0;
  std::optional<tessarel::DateTime> approvedAt;

  [[nodiscard]] static CadixFinanceVariation fromJson(const tessarel::Json& json);
};

}  // namespace cadix
