/*
 * Reads payables invoices from JSON by way of constant field tables, each entry tying a key to a
 * member and the reader that fills it. The fromJson methods hand their table to financeRecordOf,
 * and the invoice's table reaches the nested line, contact and order records through its own
 * readers. Cost types are the exception to the lenient reading: they go through strictCostTypeOf,
 * whose errors are not caught here.
 */
#include "hub/models/finance/ap_inbox_match.h"

#include "hub/models/cadix_finance_fields.h"
#include "hub/models/cadix_finance_json.h"

namespace cadix {
namespace {

using tessarel::field;
using tessarel::Json;
using tessarel::recordFields;

// An absent value is passed on as a JSON null, so the conversion decides on it as well, instead of
// the member's default of labour quietly standing in.
tessarel::CostType strictCostTypeOf(const Json* value) { return tessarel::CostType::fromJson(value ? *value : Json()); }

constexpr auto kPurchaseOrderFields =
    recordFields(field("id", &ApInboxPurchaseOrder::id, financeTextField),
                 field("reference", &ApInboxPurchaseOrder::reference, financeTextField),
                 field("amount", &ApInboxPurchaseOrder::amount, financeIntField));

constexpr auto kContactFields = recordFields(field("id", &ApInboxContact::id, financeTextField),
                                             field("name", &ApInboxContact::name, financeTextField),
                                             field("email", &ApInboxContact::email, financeTextField));

constexpr auto kFinanceLineFields = recordFields(
    field("id", &ApInboxFinanceLine::id, financeTextField),
    field("costType", &ApInboxFinanceLine::costType, FinanceValueRule<tessarel::CostType, &strictCostTypeOf>{}),
    field("description", &ApInboxFinanceLine::description, financeTextField),
    field("quantity", &ApInboxFinanceLine::quantity, financeDoubleField),
    field("unit", &ApInboxFinanceLine::unit, financeTextField),
    field("amount", &ApInboxFinanceLine::amount, financeIntField));

// The same integer reader fills plain and optional members. matchedAmount and varianceAmount are
// optional because assessApMatch has to tell an absent amount from a real 0: without a matched
// amount it turns to the purchase order, and without a variance it computes one.
constexpr auto kMatchFields = recordFields(
    field("id", &ApInboxMatch::id, financeTextField),
    field("invoiceNumber", &ApInboxMatch::invoiceNumber, financeTextField),
    field("status", &ApInboxMatch::status, financeTextField.orElse("DRAFT")),
    field("currency", &ApInboxMatch::currency, financeTextField),
    field("subtotal", &ApInboxMatch::subtotal, financeIntField),
    field("gstAmount", &ApInboxMatch::gstAmount, financeIntField),
    field("total", &ApInboxMatch::total, financeIntField),
    field("amountPaid", &ApInboxMatch::amountPaid, financeIntField),
    field("matchedAmount", &ApInboxMatch::matchedAmount, financeIntField),
    field("varianceAmount", &ApInboxMatch::varianceAmount, financeIntField),
    field("financeLines", &ApInboxMatch::financeLines, financeObjectsUnderField<ApInboxFinanceLine>),
    field("projectId", &ApInboxMatch::projectId, financeTextField),
    field("projectName", &ApInboxMatch::projectName, financeTextField),
    field("issueDate", &ApInboxMatch::issueDate, financeDateField),
    field("dueDate", &ApInboxMatch::dueDate, financeDateField), field("notes", &ApInboxMatch::notes, financeTextField),
    field("supplier", &ApInboxMatch::supplier, financeRecordField<ApInboxContact>),
    field("client", &ApInboxMatch::client, financeRecordField<ApInboxContact>),
    field("purchaseOrder", &ApInboxMatch::purchaseOrder, financeRecordField<ApInboxPurchaseOrder>));

}  // namespace

ApInboxPurchaseOrder ApInboxPurchaseOrder::fromJson(const Json& json) {
  // Checked before the table is applied, so a null or a plain text in place of the order gives the
  // defaults.
  if (!json.is_object()) return {};
  return financeRecordOf<kPurchaseOrderFields, ApInboxPurchaseOrder>(json);
}

ApInboxContact ApInboxContact::fromJson(const Json& json) {
  if (!json.is_object()) return {};
  return financeRecordOf<kContactFields, ApInboxContact>(json);
}

ApInboxFinanceLine ApInboxFinanceLine::fromJson(const Json& json) {
  // The line's own cost type is converted first, so when both it and the order line's are unknown,
  // the error is about the line's own.
  ApInboxFinanceLine line = financeRecordOf<kFinanceLineFields, ApInboxFinanceLine>(json);
  // The order line's cost type is only checked: a line booked against an unknown kind is refused whole.
  if (const Json* orderLine = financeObjectOrNull(tessarel::findValue(json, "purchaseOrderLine"))) {
    (void)strictCostTypeOf(tessarel::findValue(*orderLine, "costType"));
  }
  // Reached only when the check above did not throw; an invoice line without a purchase order line
  // object skips that check.
  return line;
}

ApInboxMatch ApInboxMatch::fromJson(const Json& json) { return financeRecordOf<kMatchFields, ApInboxMatch>(json); }

std::vector<ApInboxMatch> apInboxMatchesOf(const Json* list) { return financeObjects<ApInboxMatch>(list); }

}  // namespace cadix
