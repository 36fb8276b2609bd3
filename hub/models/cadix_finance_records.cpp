#include "hub/models/cadix_finance_records.h"

#include <array>
#include <utility>

#include "hub/models/cadix_finance_json.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::findValue;
using tessarel::Json;

constexpr std::array<std::pair<CadixFinanceInvoiceType, std::string_view>, 3> kInvoiceTypes = {{
    {CadixFinanceInvoiceType::customer, "CUSTOMER"},
    {CadixFinanceInvoiceType::supplier, "SUPPLIER"},
    {CadixFinanceInvoiceType::progressClaim, "PROGRESS_CLAIM"},
}};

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

// A budget line's text, which must be text when present.
std::string budgetLineText(const Json& json, std::string_view key) {
  const std::optional<std::string> text = tessarel::readString(json, key);
  return text ? std::string(tessarel::trimText(*text)) : std::string();
}

}  // namespace

CadixFinanceInvoiceType cadixFinanceInvoiceTypeFromJson(const Json* value) {
  if (value && !value->is_string())
    throw tessarel::JsonTypeError("invoiceType", "text", tessarel::jsonTypeName(*value));
  if (!value) return CadixFinanceInvoiceType::customer;
  const std::string_view text = tessarel::trimText(value->get_ref<const std::string&>());
  for (const auto& [type, wire] : kInvoiceTypes) {
    if (text == wire) return type;
  }
  return CadixFinanceInvoiceType::customer;
}

std::string_view wireValue(CadixFinanceInvoiceType type) {
  for (const auto& [member, wire] : kInvoiceTypes) {
    if (member == type) return wire;
  }
  return "CUSTOMER";
}

std::string toString(CadixFinanceInvoiceType type) {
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
  return {.id = financeText(findValue(json, "id")),
          .reference = financeText(findValue(json, "reference"), "Purchase order"),
          .amount = financeCents(json, "amount"),
          .status = financeText(findValue(json, "status"), "DRAFT")};
}

CadixFinanceInvoice CadixFinanceInvoice::fromJson(const Json& json) {
  std::string number = financeText(findValue(json, "invoiceNumber"));
  if (number.empty()) number = financeText(findValue(json, "claimNumber"), "Invoice");
  return {.id = financeText(findValue(json, "id")),
          .invoiceNumber = std::move(number),
          .invoiceType = cadixFinanceInvoiceTypeFromJson(findValue(json, "invoiceType")),
          .status = financeText(findValue(json, "status"), "DRAFT"),
          .total = financeCents(json, "total"),
          .amountPaid = financeCents(json, "amountPaid"),
          .claimedAmount = financeCents(json, "claimedAmount"),
          .certifiedAmount = financeCents(json, "certifiedAmount"),
          .retentionAmount = financeCents(json, "retentionAmount"),
          .supplierName = financeNestedName(findValue(json, "supplier")),
          .clientName = financeNestedName(findValue(json, "client")),
          .dueDate = financeDate(findValue(json, "dueDate")),
          .paymentScheduleDueAt = financeDate(findValue(json, "paymentScheduleDueAt")),
          .updatedAt = financeDate(findValue(json, "updatedAt")),
          .purchaseOrder = linkedPurchaseOrder(findValue(json, "purchaseOrder"))};
}

std::string CadixFinanceInvoice::displayName() const {
  if (invoiceType == CadixFinanceInvoiceType::progressClaim) {
    return invoiceNumber.empty() ? "Progress claim" : "Claim " + invoiceNumber;
  }
  return invoiceNumber.empty() ? "Invoice" : invoiceNumber;
}

CadixFinanceProjectInvoice CadixFinanceProjectInvoice::fromJson(const Json& json) {
  return {.invoice = CadixFinanceInvoice::fromJson(json),
          .projectId = financeText(findValue(json, "projectId")),
          .projectName = financeText(findValue(json, "projectName"))};
}

CadixFinancePurchaseOrder CadixFinancePurchaseOrder::fromJson(const Json& json) {
  std::optional<std::string> supplier = financeTextOrNull(findValue(json, "supplierName"));
  if (!supplier) supplier = financeNestedName(findValue(json, "supplier"));
  return {.id = financeText(findValue(json, "id")),
          .reference = financeText(findValue(json, "reference"), "Purchase order"),
          .status = financeText(findValue(json, "status"), "DRAFT"),
          .amount = financeCents(json, "amount"),
          .supplierName = std::move(supplier),
          .updatedAt = financeDate(findValue(json, "updatedAt"))};
}

CadixFinancePayment CadixFinancePayment::fromJson(const Json& json) {
  return {.id = financeText(findValue(json, "id")),
          .status = financeText(findValue(json, "status"), "PENDING"),
          .amount = financeCents(json, "amount"),
          .paidAt = financeDate(findValue(json, "paidAt")),
          .reference = financeTextOrNull(findValue(json, "reference"))};
}

CadixFinanceDailyLog CadixFinanceDailyLog::fromJson(const Json& json) {
  return {.id = financeText(findValue(json, "id")),
          .percentComplete = financeDouble(findValue(json, "percentComplete")),
          .labourSummary = financeText(findValue(json, "labourSummary")),
          .loggedAt = financeDate(findValue(json, "loggedAt"))};
}

CadixFinanceCostState CadixFinanceCostState::fromJson(const Json& json) {
  if (!json.is_object()) return {};
  return {.budget = financeCents(json, "budget"),
          .committed = financeCents(json, "committed"),
          .actual = financeCents(json, "actual"),
          .balanceToFinish = financeCents(json, "balanceToFinish")};
}

CadixFinanceCostTypeState CadixFinanceCostTypeState::fromJson(const Json& json) {
  const Json* costType = findValue(json, "costType");
  return {.costType = tessarel::CostType::fromJson(costType ? *costType : Json()),
          .budget = financeCents(json, "budget"),
          .committed = financeCents(json, "committed"),
          .actual = financeCents(json, "actual"),
          .balanceToFinish = financeCents(json, "balanceToFinish")};
}

CadixFinanceMoneyState CadixFinanceMoneyState::fromJson(const Json& json) {
  const Json* unallocated = financeObjectOrNull(findValue(json, "costTypeUnallocated"));
  return {.projectId = financeText(findValue(json, "projectId")),
          .projectName = financeText(findValue(json, "projectName")),
          .currency = financeText(findValue(json, "currency"), "NZD"),
          .currencySymbol = financeText(findValue(json, "currencySymbol"), "$"),
          .budget = financeCents(json, "budget"),
          .committed = financeCents(json, "committed"),
          .actual = financeCents(json, "actual"),
          .balanceToFinish = financeCents(json, "balanceToFinish"),
          .eac = financeCents(json, "eac"),
          .etc = financeCents(json, "etc"),
          .variance = financeCents(json, "variance"),
          .baselineLocked = financeBool(findValue(json, "baselineLocked")),
          .costTypeRollup = financeObjectsUnder<CadixFinanceCostTypeState>(json, "costTypeRollup"),
          .costTypeUnallocated = unallocated ? CadixFinanceCostState::fromJson(*unallocated) : CadixFinanceCostState{},
          .claimed = financeCents(json, "claimed"),
          .certified = financeCents(json, "certified"),
          .received = financeCents(json, "received"),
          .payable = financeCents(json, "payable"),
          .payableInvoices = financeCents(json, "payableInvoices"),
          .retention = financeCents(json, "retention"),
          .cash = financeCents(json, "cash"),
          .displayScale = financeInt(findValue(json, "displayScale"), 100),
          .storageCurrency = financeText(findValue(json, "storageCurrency"), "cents")};
}

bool CadixFinanceProjectBundle::isEmpty() const {
  return purchaseOrders.empty() && invoices.empty() && payments.empty() && dailyLogs.empty();
}

CadixFinanceLineItemOption CadixFinanceLineItemOption::fromJson(const Json& json) {
  std::string id = budgetLineText(json, "id");
  std::string name = budgetLineText(json, "name");
  if (name.empty()) name = id;
  const Json* costType = findValue(json, "costType");
  const Json* locked = findValue(json, "isLocked");
  return {.id = std::move(id),
          .name = std::move(name),
          .costType = costType ? tessarel::CostType::maybeFromJson(*costType) : std::nullopt,
          .isLocked = locked && locked->is_boolean() && locked->get<bool>()};
}

CadixFinanceClaim CadixFinanceClaim::fromJson(const Json& json) {
  return {.id = financeText(findValue(json, "id")),
          .claimedAmount = financeCents(json, "claimedAmount"),
          .certifiedAmount = financeCents(json, "certifiedAmount"),
          .retentionHeld = financeCents(json, "retentionHeld"),
          .variationAdjustment = financeCents(json, "variationAdjustment"),
          .status = financeText(findValue(json, "status"), "SUBMITTED"),
          .subcontractorName = financeNestedField(findValue(json, "subcontractor"), "name"),
          .invoiceNumber = financeNestedField(findValue(json, "invoice"), "invoiceNumber"),
          .paymentScheduleDueAt = financeDate(findValue(json, "paymentScheduleDueAt"))};
}

bool CadixFinanceClaim::isCertified() const { return tessarel::upperText(status) == "CERTIFIED"; }

CadixFinanceRetention CadixFinanceRetention::fromJson(const Json& json) {
  const std::int64_t held = financeCents(json, "heldAmount");
  const std::int64_t released = financeCents(json, "releasedAmount");
  return {.id = financeText(findValue(json, "id")),
          .heldAmount = held,
          .releasedAmount = released,
          .outstanding = financeInt(findValue(json, "outstanding"), held - released),
          .agingDays = financeCents(json, "agingDays"),
          .releaseTrigger = financeTextOrNull(findValue(json, "releaseTrigger")),
          .dueAt = financeDate(findValue(json, "dueAt")),
          .releasedAt = financeDate(findValue(json, "releasedAt")),
          .sourceInvoiceNumber = financeNestedField(findValue(json, "sourceInvoice"), "invoiceNumber")};
}

CadixFinanceVariation CadixFinanceVariation::fromJson(const Json& json) {
  return {.id = financeText(findValue(json, "id")),
          .title = financeText(findValue(json, "title"), "Variation"),
          .status = financeText(findValue(json, "status"), "PENDING"),
          .costDelta = financeCents(json, "costDelta"),
          .revenueDelta = financeCents(json, "revenueDelta"),
          .approvedAt = financeDate(findValue(json, "approvedAt"))};
}

}  // namespace cadix
