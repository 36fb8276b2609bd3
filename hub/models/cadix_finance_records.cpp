/*
 * Turns decoded JSON objects into the finance record structs. Nearly every record has a constant
 * table that binds a JSON key to a struct member and a reading rule, and its fromJson passes that
 * table to financeRecordOf. What a table cannot express, such as a value that falls back on
 * another field or one object that fills two records, is done in fromJson after the table has run.
 * Budget lines are the exception and are read by hand, key by key. The tables are constants and no
 * state is kept between calls, so records can be read in whatever order suits the caller.
 */
#include "hub/models/cadix_finance_records.h"

#include <array>
#include <utility>

#include "hub/models/cadix_finance_fields.h"
#include "hub/models/cadix_finance_json.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::field;
using tessarel::findValue;
using tessarel::Json;
using tessarel::recordFields;

// Serves both directions: reading looks up the text, wireValue looks up the enumerator. A type
// without a row here would be written as "CUSTOMER" and its text read as customer, because both
// lookups end in that fallback. The array size is spelled out, so a new row needs the count raised
// too.
constexpr std::array<std::pair<CadixFinanceInvoiceType, std::string_view>, 3> kInvoiceTypes = {{
    {CadixFinanceInvoiceType::customer, "CUSTOMER"},
    {CadixFinanceInvoiceType::supplier, "SUPPLIER"},
    {CadixFinanceInvoiceType::progressClaim, "PROGRESS_CLAIM"},
}};

// Accepts a missing value, a single object or a list. For ["po-1", {"id": "po-2"}, {"id": "po-3"}]
// the text is skipped, po-2 is linked and po-3 is never looked at. An empty list, or one without
// objects, links nothing.
std::optional<CadixFinanceLinkedPurchaseOrder> linkedPurchaseOrder(const Json* value) {
  if (!value) return std::nullopt;
  if (value->is_object()) return CadixFinanceLinkedPurchaseOrder::fromJson(*value);
  if (value->is_array()) {
    for (const Json& element : *value) {
      if (element.is_object()) return CadixFinanceLinkedPurchaseOrder::fromJson(element);
    }
  }
  return std::nullopt;
}

// Gives the public reader the shape FinanceValueRule needs. It catches nothing, so the
// JsonTypeError for a value that is not text passes through it.
CadixFinanceInvoiceType financeInvoiceTypeOf(const Json* value) { return cadixFinanceInvoiceTypeFromJson(value); }

// CostType::fromJson takes a value rather than a pointer, so a missing key is handed on as JSON
// null. The outcome for it is therefore decided there, by the strict reader, and not by a fallback
// in this table.
tessarel::CostType financeCostTypeOf(const Json* value) {
  return tessarel::CostType::fromJson(value ? *value : Json());
}

// The fallback texts repeat the member initialisers of the struct. Change both together, or a
// default-constructed record and one read from a sparse object will differ.
constexpr auto kLinkedPurchaseOrderFields = recordFields(
    field("id", &CadixFinanceLinkedPurchaseOrder::id, financeTextField),
    field("reference", &CadixFinanceLinkedPurchaseOrder::reference, financeTextField.orElse("Purchase order")),
    field("amount", &CadixFinanceLinkedPurchaseOrder::amount, financeIntField),
    field("status", &CadixFinanceLinkedPurchaseOrder::status, financeTextField.orElse("DRAFT")));

// Most rules here are lenient, but invoiceType is strict and can fail the read. The supplier and
// client keys hold nested values of which just the name is kept, hence the different member names.
// "claimNumber" is the second key for the number, so progress claims and ordinary invoices share
// one member.
constexpr auto kFinanceInvoiceFields =
    recordFields(field("id", &CadixFinanceInvoice::id, financeTextField),
                 field("invoiceNumber", &CadixFinanceInvoice::invoiceNumber, financeTextField.orElse("Invoice"),
                       {.otherKey = "claimNumber"}),
                 field("invoiceType", &CadixFinanceInvoice::invoiceType,
                       FinanceValueRule<CadixFinanceInvoiceType, &financeInvoiceTypeOf>{}),
                 field("status", &CadixFinanceInvoice::status, financeTextField.orElse("DRAFT")),
                 field("total", &CadixFinanceInvoice::total, financeIntField),
                 field("amountPaid", &CadixFinanceInvoice::amountPaid, financeIntField),
                 field("claimedAmount", &CadixFinanceInvoice::claimedAmount, financeIntField),
                 field("certifiedAmount", &CadixFinanceInvoice::certifiedAmount, financeIntField),
                 field("retentionAmount", &CadixFinanceInvoice::retentionAmount, financeIntField),
                 field("supplier", &CadixFinanceInvoice::supplierName, financeNestedNameField),
                 field("client", &CadixFinanceInvoice::clientName, financeNestedNameField),
                 field("dueDate", &CadixFinanceInvoice::dueDate, financeDateField),
                 field("paymentScheduleDueAt", &CadixFinanceInvoice::paymentScheduleDueAt, financeDateField),
                 field("updatedAt", &CadixFinanceInvoice::updatedAt, financeDateField),
                 field("purchaseOrder", &CadixFinanceInvoice::purchaseOrder,
                       FinanceValueRule<CadixFinanceLinkedPurchaseOrder, &linkedPurchaseOrder>{}));

// Binds the project keys alone. The invoice member has no key of its own, since its fields lie at
// the same level of the same object; fromJson fills it separately.
constexpr auto kFinanceProjectInvoiceFields =
    recordFields(field("projectId", &CadixFinanceProjectInvoice::projectId, financeTextField),
                 field("projectName", &CadixFinanceProjectInvoice::projectName, financeTextField));

// supplierName has no fallback text on purpose of the later step: fromJson tests whether it is
// still empty before it turns to the "supplier" object. An orElse here would stop that second
// lookup.
constexpr auto kFinancePurchaseOrderFields =
    recordFields(field("id", &CadixFinancePurchaseOrder::id, financeTextField),
                 field("reference", &CadixFinancePurchaseOrder::reference, financeTextField.orElse("Purchase order")),
                 field("status", &CadixFinancePurchaseOrder::status, financeTextField.orElse("DRAFT")),
                 field("amount", &CadixFinancePurchaseOrder::amount, financeIntField),
                 field("supplierName", &CadixFinancePurchaseOrder::supplierName, financeTextField),
                 field("updatedAt", &CadixFinancePurchaseOrder::updatedAt, financeDateField));

// Unlike a purchase order's reference, the payment reference is optional and gets no substitute
// text, so callers must handle its absence.
constexpr auto kFinancePaymentFields =
    recordFields(field("id", &CadixFinancePayment::id, financeTextField),
                 field("status", &CadixFinancePayment::status, financeTextField.orElse("PENDING")),
                 field("amount", &CadixFinancePayment::amount, financeIntField),
                 field("paidAt", &CadixFinancePayment::paidAt, financeDateField),
                 field("reference", &CadixFinancePayment::reference, financeTextField));

// percentComplete is the one value in these tables read as a double; the money amounts are
// integers.
constexpr auto kFinanceDailyLogFields =
    recordFields(field("id", &CadixFinanceDailyLog::id, financeTextField),
                 field("percentComplete", &CadixFinanceDailyLog::percentComplete, financeDoubleField),
                 field("labourSummary", &CadixFinanceDailyLog::labourSummary, financeTextField),
                 field("loggedAt", &CadixFinanceDailyLog::loggedAt, financeDateField));

constexpr auto kFinanceCostStateFields =
    recordFields(field("budget", &CadixFinanceCostState::budget, financeIntField),
                 field("committed", &CadixFinanceCostState::committed, financeIntField),
                 field("actual", &CadixFinanceCostState::actual, financeIntField),
                 field("balanceToFinish", &CadixFinanceCostState::balanceToFinish, financeIntField));

// A member pointer belongs to one struct, so the four amounts are listed again rather than shared
// with the CadixFinanceCostState table. A new amount wanted in both structs needs a row in both
// tables.
constexpr auto kFinanceCostTypeStateFields = recordFields(
    field("costType", &CadixFinanceCostTypeState::costType, FinanceValueRule<tessarel::CostType, &financeCostTypeOf>{}),
    field("budget", &CadixFinanceCostTypeState::budget, financeIntField),
    field("committed", &CadixFinanceCostTypeState::committed, financeIntField),
    field("actual", &CadixFinanceCostTypeState::actual, financeIntField),
    field("balanceToFinish", &CadixFinanceCostTypeState::balanceToFinish, financeIntField));

// The totals are taken as sent: variance, eac, balanceToFinish and the rest are not recomputed
// from each other or from the rollup rows. With the fallback displayScale of 100, an amount of
// 12345 stands for 123.45 currency units.
constexpr auto kFinanceMoneyStateFields =
    recordFields(field("projectId", &CadixFinanceMoneyState::projectId, financeTextField),
                 field("projectName", &CadixFinanceMoneyState::projectName, financeTextField),
                 field("currency", &CadixFinanceMoneyState::currency, financeTextField.orElse("NZD")),
                 field("currencySymbol", &CadixFinanceMoneyState::currencySymbol, financeTextField.orElse("$")),
                 field("budget", &CadixFinanceMoneyState::budget, financeIntField),
                 field("committed", &CadixFinanceMoneyState::committed, financeIntField),
                 field("actual", &CadixFinanceMoneyState::actual, financeIntField),
                 field("balanceToFinish", &CadixFinanceMoneyState::balanceToFinish, financeIntField),
                 field("eac", &CadixFinanceMoneyState::eac, financeIntField),
                 field("etc", &CadixFinanceMoneyState::etc, financeIntField),
                 field("variance", &CadixFinanceMoneyState::variance, financeIntField),
                 field("baselineLocked", &CadixFinanceMoneyState::baselineLocked, financeBoolField),
                 field("costTypeRollup", &CadixFinanceMoneyState::costTypeRollup,
                       financeObjectsUnderField<CadixFinanceCostTypeState>),
                 field("costTypeUnallocated", &CadixFinanceMoneyState::costTypeUnallocated,
                       financeRecordField<CadixFinanceCostState>),
                 field("claimed", &CadixFinanceMoneyState::claimed, financeIntField),
                 field("certified", &CadixFinanceMoneyState::certified, financeIntField),
                 field("received", &CadixFinanceMoneyState::received, financeIntField),
                 field("payable", &CadixFinanceMoneyState::payable, financeIntField),
                 field("payableInvoices", &CadixFinanceMoneyState::payableInvoices, financeIntField),
                 field("retention", &CadixFinanceMoneyState::retention, financeIntField),
                 field("cash", &CadixFinanceMoneyState::cash, financeIntField),
                 field("displayScale", &CadixFinanceMoneyState::displayScale, financeIntField.orElse(100)),
                 field("storageCurrency", &CadixFinanceMoneyState::storageCurrency, financeTextField.orElse("cents")));

// Two keys hold nested objects, and one text is lifted out of each: {"invoice": {"invoiceNumber":
// "7"}} gives invoiceNumber "7". The rest of the nested object is not kept.
constexpr auto kFinanceClaimFields =
    recordFields(field("id", &CadixFinanceClaim::id, financeTextField),
                 field("claimedAmount", &CadixFinanceClaim::claimedAmount, financeIntField),
                 field("certifiedAmount", &CadixFinanceClaim::certifiedAmount, financeIntField),
                 field("retentionHeld", &CadixFinanceClaim::retentionHeld, financeIntField),
                 field("variationAdjustment", &CadixFinanceClaim::variationAdjustment, financeIntField),
                 field("status", &CadixFinanceClaim::status, financeTextField.orElse("SUBMITTED")),
                 field("subcontractor", &CadixFinanceClaim::subcontractorName, FinanceNestedFieldRule{"name"}),
                 field("invoice", &CadixFinanceClaim::invoiceNumber, FinanceNestedFieldRule{"invoiceNumber"}),
                 field("paymentScheduleDueAt", &CadixFinanceClaim::paymentScheduleDueAt, financeDateField));

// "outstanding" is left out because its fallback depends on two other members, which a row cannot
// see. CadixFinanceRetention::fromJson sets it afterwards.
constexpr auto kFinanceRetentionFields = recordFields(
    field("id", &CadixFinanceRetention::id, financeTextField),
    field("heldAmount", &CadixFinanceRetention::heldAmount, financeIntField),
    field("releasedAmount", &CadixFinanceRetention::releasedAmount, financeIntField),
    field("agingDays", &CadixFinanceRetention::agingDays, financeIntField),
    field("releaseTrigger", &CadixFinanceRetention::releaseTrigger, financeTextField),
    field("dueAt", &CadixFinanceRetention::dueAt, financeDateField),
    field("releasedAt", &CadixFinanceRetention::releasedAt, financeDateField),
    field("sourceInvoice", &CadixFinanceRetention::sourceInvoiceNumber, FinanceNestedFieldRule{"invoiceNumber"}));

// status and approvedAt are read independently; neither is derived from the other. The deltas are
// signed, so a reduction can be held as a negative amount.
constexpr auto kFinanceVariationFields =
    recordFields(field("id", &CadixFinanceVariation::id, financeTextField),
                 field("title", &CadixFinanceVariation::title, financeTextField.orElse("Variation")),
                 field("status", &CadixFinanceVariation::status, financeTextField.orElse("PENDING")),
                 field("costDelta", &CadixFinanceVariation::costDelta, financeIntField),
                 field("revenueDelta", &CadixFinanceVariation::revenueDelta, financeIntField),
                 field("approvedAt", &CadixFinanceVariation::approvedAt, financeDateField));

// A budget line's text, which must be text when present.
std::string budgetLineText(const Json& json, std::string_view key) {
  // Absent and blank text both end as an empty string, so callers need a single test. The result
  // is an owned copy, as the trimmed text may refer to the local string.
  const std::optional<std::string> text = tessarel::readString(json, key);
  return text ? std::string(tessarel::trimText(*text)) : std::string();
}

}  // namespace

CadixFinanceInvoiceType cadixFinanceInvoiceTypeFromJson(const Json* value) {
  // The kind is checked before the text is taken, because get_ref below requires a string. A null
  // pointer passes this test and is answered on the next line.
  if (value && !value->is_string())
    throw tessarel::JsonTypeError("invoiceType", "text", tessarel::jsonTypeName(*value));
  if (!value) return CadixFinanceInvoiceType::customer;
  // Trimming happens before the comparison, but case is kept: " SUPPLIER " gives supplier, while
  // "supplier" matches no row and ends as customer.
  const std::string_view text = tessarel::trimText(value->get_ref<const std::string&>());
  for (const auto& [type, wire] : kInvoiceTypes) {
    if (text == wire) return type;
  }
  return CadixFinanceInvoiceType::customer;
}

// The view refers to a string literal, so it stays valid for the life of the program.
std::string_view wireValue(CadixFinanceInvoiceType type) {
  for (const auto& [member, wire] : kInvoiceTypes) {
    if (member == type) return wire;
  }
  return "CUSTOMER";
}

std::string toString(CadixFinanceInvoiceType type) {
  // There is no default label, which lets compilers warn when a new enumerator is not handled. The
  // customer case shares the return after the switch, which also covers a value outside the
  // enumeration.
  switch (type) {
    case CadixFinanceInvoiceType::supplier:
      return "CadixFinanceInvoiceType.supplier";
    case CadixFinanceInvoiceType::progressClaim:
      return "CadixFinanceInvoiceType.progressClaim";
    case CadixFinanceInvoiceType::customer:
      break;
  }
  return "CadixFinanceInvoiceType.customer";
}

CadixFinanceLinkedPurchaseOrder CadixFinanceLinkedPurchaseOrder::fromJson(const Json& json) {
  return financeRecordOf<kLinkedPurchaseOrderFields, CadixFinanceLinkedPurchaseOrder>(json);
}

CadixFinanceInvoice CadixFinanceInvoice::fromJson(const Json& json) {
  return financeRecordOf<kFinanceInvoiceFields, CadixFinanceInvoice>(json);
}

// The "Claim " prefix is added for display and not stored, so invoiceNumber can still be used as
// the plain number.
std::string CadixFinanceInvoice::displayName() const {
  if (invoiceType == CadixFinanceInvoiceType::progressClaim) {
    return invoiceNumber.empty() ? "Progress claim" : "Claim " + invoiceNumber;
  }
  return invoiceNumber.empty() ? "Invoice" : invoiceNumber;
}

CadixFinanceProjectInvoice CadixFinanceProjectInvoice::fromJson(const Json& json) {
  auto invoice = financeRecordOf<kFinanceProjectInvoiceFields, CadixFinanceProjectInvoice>(json);
  // Reads the same object a second time, now through the invoice table. The strict invoiceType
  // rule therefore applies to register rows as well.
  invoice.invoice = CadixFinanceInvoice::fromJson(json);
  return invoice;
}

CadixFinancePurchaseOrder CadixFinancePurchaseOrder::fromJson(const Json& json) {
  auto order = financeRecordOf<kFinancePurchaseOrderFields, CadixFinancePurchaseOrder>(json);
  // The flat key wins; the nested object is consulted when the table left the name empty. If both
  // lack a name, supplierName stays empty.
  if (!order.supplierName) order.supplierName = financeNestedName(findValue(json, "supplier"));
  return order;
}

CadixFinancePayment CadixFinancePayment::fromJson(const Json& json) {
  return financeRecordOf<kFinancePaymentFields, CadixFinancePayment>(json);
}

CadixFinanceDailyLog CadixFinanceDailyLog::fromJson(const Json& json) {
  return financeRecordOf<kFinanceDailyLogFields, CadixFinanceDailyLog>(json);
}

CadixFinanceCostState CadixFinanceCostState::fromJson(const Json& json) {
  // Returns before the table is used, so null, a list or a number gives the zeros of the member
  // initialisers.
  if (!json.is_object()) return {};
  return financeRecordOf<kFinanceCostStateFields, CadixFinanceCostState>(json);
}

CadixFinanceCostTypeState CadixFinanceCostTypeState::fromJson(const Json& json) {
  return financeRecordOf<kFinanceCostTypeStateFields, CadixFinanceCostTypeState>(json);
}

CadixFinanceMoneyState CadixFinanceMoneyState::fromJson(const Json& json) {
  return financeRecordOf<kFinanceMoneyStateFields, CadixFinanceMoneyState>(json);
}

// A list added to the bundle must be tested here too, or a bundle holding entries in that list
// alone would count as empty.
bool CadixFinanceProjectBundle::isEmpty() const {
  return purchaseOrders.empty() && invoices.empty() && payments.empty() && dailyLogs.empty();
}

CadixFinanceLineItemOption CadixFinanceLineItemOption::fromJson(const Json& json) {
  std::string id = budgetLineText(json, "id");
  std::string name = budgetLineText(json, "name");
  // Must run before id is moved into the result below. For {"id": " L-4 ", "name": "  "} both
  // members become "L-4".
  if (name.empty()) name = id;
  const Json* costType = findValue(json, "costType");
  const Json* locked = findValue(json, "isLocked");
  // The initialisers follow the order in which the members are declared, as C++20 requires.
  // isLocked tests presence and kind before reading the value, so 1 or "true" counts as not
  // locked.
  return {.id = std::move(id),
          .name = std::move(name),
          .costType = costType ? tessarel::CostType::maybeFromJson(*costType) : std::nullopt,
          .isLocked = locked && locked->is_boolean() && locked->get<bool>()};
}

CadixFinanceClaim CadixFinanceClaim::fromJson(const Json& json) {
  return financeRecordOf<kFinanceClaimFields, CadixFinanceClaim>(json);
}

// Only the status decides, in whatever letter case it was sent. A claim with a certifiedAmount
// above zero but status "SUBMITTED" is not certified.
bool CadixFinanceClaim::isCertified() const { return tessarel::upperText(status) == "CERTIFIED"; }

CadixFinanceRetention CadixFinanceRetention::fromJson(const Json& json) {
  auto retention = financeRecordOf<kFinanceRetentionFields, CadixFinanceRetention>(json);
  // Runs after the table because the fallback needs both amounts: 50000 held and 20000 released
  // give 30000, while a sent value of 25000 takes precedence. The difference is not limited to
  // zero, so 100 held and 120 released give -20.
  retention.outstanding = financeInt(findValue(json, "outstanding"), retention.heldAmount - retention.releasedAmount);
  return retention;
}

CadixFinanceVariation CadixFinanceVariation::fromJson(const Json& json) {
  return financeRecordOf<kFinanceVariationFields, CadixFinanceVariation>(json);
}

}  // namespace cadix
