/*
 * Reads company payments from JSON and supplies the wording for payment methods and project names.
 * A payment's own fields come from a table, after which fromJson adds the project given by the
 * caller and the nested invoice.
 */
#include "hub/models/finance/company_payment.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "hub/models/cadix_finance_fields.h"
#include "hub/models/cadix_finance_json.h"

namespace cadix {
namespace {

using tessarel::field;
using tessarel::Json;
using tessarel::recordFields;

constexpr auto kInvoiceFields =
    recordFields(field("id", &CompanyPaymentInvoice::id, financeTextField),
                 field("invoiceNumber", &CompanyPaymentInvoice::invoiceNumber, financeTextField),
                 field("total", &CompanyPaymentInvoice::total, financeIntField));

// The "client" key is listed twice on purpose: each entry takes one nested value, the id or the
// name, out of the same object.
constexpr auto kPaymentFields = recordFields(
    field("id", &CompanyPayment::id, financeTextField), field("method", &CompanyPayment::method, financeTextField),
    field("status", &CompanyPayment::status, financeTextField.orElse("PENDING")),
    field("amount", &CompanyPayment::amount, financeIntField),
    field("paidAt", &CompanyPayment::paidAt, financeDateField),
    field("reference", &CompanyPayment::reference, financeTextField),
    field("notes", &CompanyPayment::notes, financeTextField),
    field("client", &CompanyPayment::clientId, FinanceNestedFieldRule{"id"}),
    field("client", &CompanyPayment::clientName, FinanceNestedFieldRule{"name"}));

constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kMethodLabels = {{
    {"BANK_TRANSFER", "Bank transfer"},
    {"CARD", "Card"},
    {"CASH", "Cash"},
    {"OTHER", "Other"},
}};

}  // namespace

CompanyPaymentInvoice CompanyPaymentInvoice::fromJson(const Json& json) {
  if (!json.is_object()) return {};
  return financeRecordOf<kInvoiceFields, CompanyPaymentInvoice>(json);
}

CompanyPayment CompanyPayment::fromJson(const Json& json, std::string projectId, std::string projectName) {
  CompanyPayment payment = financeRecordOf<kPaymentFields, CompanyPayment>(json);
  payment.projectId = std::move(projectId);
  payment.projectName = std::move(projectName);
  // Without an invoice object the member keeps its defaults, an empty id and number and a total of
  // 0.
  if (const Json* invoice = financeObjectOrNull(tessarel::findValue(json, "invoice"))) {
    payment.invoice = CompanyPaymentInvoice::fromJson(*invoice);
  }
  return payment;
}

std::string paymentMethodLabel(std::string_view method) {
  if (method.empty()) return "No method";
  std::string upper(method);
  // Taking the character as unsigned matters: std::toupper is undefined for negative values other
  // than EOF, which a plain char can hold for non-ASCII bytes.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // "bank_transfer" becomes "BANK_TRANSFER" here and yields "Bank transfer".
  for (const auto& [wire, label] : kMethodLabels) {
    if (upper == wire) return std::string(label);
  }
  // Returns the text as it came and not the upper-case copy, so "Cheque" stays "Cheque".
  return std::string(method);
}

std::string companyProjectDisplayName(std::string_view projectId, std::string_view name) {
  std::string trimmed = financeTrimmed(name);
  // A name of blanks counts as none: "  " with the id "p1" shows "p1".
  return trimmed.empty() ? std::string(projectId) : trimmed;
}

}  // namespace cadix
