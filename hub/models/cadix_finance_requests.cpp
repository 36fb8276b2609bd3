#include "hub/models/cadix_finance_requests.h"

#include <cmath>
#include <limits>

#include "hub/models/cadix_finance_json.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::Json;

// Sets `key` to the trimmed text only when there is one.
void putText(Json& body, const char* key, const std::optional<std::string>& text) {
  if (!text) return;
  std::string value = financeTrimmed(*text);
  if (!value.empty()) body[key] = std::move(value);
}

void putCents(Json& body, const char* key, const std::optional<std::int64_t>& cents) {
  if (cents) body[key] = *cents;
}

// The first half of a line's body, shared by both line forms.
Json lineHead(const CadixFinanceLineInput& line) {
  Json body = Json::object();
  putText(body, "lineItemId", line.lineItemId);
  body["costType"] = std::string(line.costType.value());
  putText(body, "description", line.description);
  return body;
}

std::int64_t roundedCents(double value) {
  const double rounded = std::round(value);
  constexpr double kLimit = 9223372036854775808.0;
  if (!(rounded >= -kLimit)) return std::numeric_limits<std::int64_t>::min();
  if (!(rounded < kLimit)) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(rounded);
}

}  // namespace

std::int64_t CadixFinanceLineInput::resolvedAmountCents() const {
  if (amount) return *amount;
  return roundedCents(quantity.value_or(0) * static_cast<double>(unitPrice.value_or(0)));
}

Json CadixFinanceLineInput::toPurchaseOrderJson() const {
  Json body = lineHead(*this);
  body["quantity"] = quantity.value_or(0.0);
  body["unitPrice"] = unitPrice.value_or(0);
  return body;
}

Json CadixFinanceLineInput::toInvoiceJson() const {
  Json body = lineHead(*this);
  body["amount"] = resolvedAmountCents();
  return body;
}

Json CadixFinancePurchaseOrderInput::toJson() const {
  Json body = {{"reference", financeTrimmed(reference)}, {"supplierName", financeTrimmed(supplierName)}};
  putText(body, "supplierId", supplierId);
  Json list = Json::array();
  for (const CadixFinanceLineInput& line : lines) list.push_back(line.toPurchaseOrderJson());
  body["lines"] = std::move(list);
  return body;
}

std::int64_t CadixFinanceInvoiceInput::totalCents() const {
  std::int64_t total = 0;
  for (const CadixFinanceLineInput& line : lines) total += line.resolvedAmountCents();
  return total;
}

Json CadixFinanceInvoiceInput::toJson() const {
  Json body = {{"invoiceNumber", financeTrimmed(invoiceNumber)},
               {"invoiceType", std::string(wireValue(invoiceType))},
               {"total", totalCents()}};
  putText(body, "supplierId", supplierId);
  putText(body, "clientId", clientId);
  putText(body, "purchaseOrderId", purchaseOrderId);
  if (dueDate) body["dueDate"] = dueDate->toIso8601Utc();
  Json list = Json::array();
  for (const CadixFinanceLineInput& line : lines) list.push_back(line.toInvoiceJson());
  body["lines"] = std::move(list);
  return body;
}

Json CadixFinancePaymentInput::toJson() const {
  Json body = {{"invoiceId", financeTrimmed(invoiceId)},
               {"amount", amount},
               {"method", financeTrimmed(method)},
               {"status", financeTrimmed(status)}};
  putText(body, "reference", reference);
  body["paidAt"] = paidAt.toIso8601Utc();
  return body;
}

Json CadixFinanceApprovalStepInput::toJson() const {
  Json body = Json::object();
  putText(body, "approverRole", approverRole);
  putText(body, "approverId", approverId);
  putCents(body, "thresholdMin", thresholdMin);
  putCents(body, "thresholdMax", thresholdMax);
  body["mode"] = std::string(wireValue(mode));
  return body;
}

Json CadixFinanceApprovalRouteInput::toJson() const {
  Json list = Json::array();
  for (const CadixFinanceApprovalStepInput& step : steps) list.push_back(step.toJson());
  return {{"name", financeTrimmed(name)}, {"entityType", financeTrimmed(entityType)}, {"steps", std::move(list)}};
}

}  // namespace cadix
