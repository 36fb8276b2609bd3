/*
 * Turns invoices, finance lines, ledger records and contacts into the plain rows, chips and
 * strings the inspectors draw. Nothing here touches a widget or keeps state, so the same input
 * gives the same text and callers can run these functions again on each rebuild. The row functions
 * return rows in display order, and the widget side adds them in that order. An absent optional
 * field yields no row, while the invoice's number, status and project rows are there for each
 * invoice and fall back to a substitute text.
 */
#include "hub/features/finance_hub/approvals/finance_panel_rules.h"

#include <cmath>
#include <cstdio>

#include "hub/features/project_hub/invoices/project_money_rules.h"
#include "hub/models/cadix_finance_ledger.h"
#include "hub/models/finance/ap_inbox_match.h"
#include "hub/models/finance/ap_match_assessment.h"
#include "shared/src/crm/contact.h"
#include "shared/src/crm/crm_view_rules.h"
#include "shared/src/models/money.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

// A present but empty string still makes a row, with an empty value; only a missing optional is
// left out.
void addInspectorRow(std::vector<FinanceInspectorRow>& rows, std::string label,
                     const std::optional<std::string>& value) {
  if (value) rows.push_back({std::move(label), *value, std::nullopt});
}

// "5 Mar 2026" of the instant in local time.
std::string ledgerSyncDate(const tessarel::DateTime& time) {
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::localDateTimeFields(time);
  // The empty text is dropped by ledgerSyncLine together with its separator, so a time without
  // local fields costs the line its date and nothing more.
  if (!fields) return {};
  return std::to_string(fields->day) + " " + std::string(tessarel::shortMonthName(fields->month)) + " " +
         std::to_string(fields->year);
}

}  // namespace

std::vector<FinanceInspectorRow> invoiceInspectorRows(const ApInboxMatch& invoice, const std::string& currency) {
  std::vector<FinanceInspectorRow> rows;
  rows.push_back({"Number", invoice.invoiceNumber.empty() ? std::string("Supplier invoice") : invoice.invoiceNumber,
                  std::nullopt});
  // The value is the status as held, while the chip is worked out from the match assessment; the
  // two come from different sources and can disagree.
  rows.push_back({"Status", invoice.status, apVerdictChip(assessApMatch(invoice), currency)});
  // A filed invoice whose project name is empty shows the project id, so "Unassigned" appears only
  // when isAssigned() is false.
  const std::string project = !invoice.isAssigned()         ? std::string("Unassigned")
                              : invoice.projectName.empty() ? invoice.projectId
                                                            : invoice.projectName;
  rows.push_back({"Project", project, std::nullopt});
  // InvoiceInspectorBody::buildDetail recognises this row by its label to turn the name into a
  // link; changing the label in one place alone loses the link without an error.
  if (invoice.supplier) rows.push_back({"Supplier", invoice.supplier->name, std::nullopt});
  if (invoice.client) rows.push_back({"Client", invoice.client->name, std::nullopt});
  if (invoice.issueDate) rows.push_back({"Issued", projectMoneyDate(*invoice.issueDate), std::nullopt});
  if (invoice.dueDate) rows.push_back({"Due", projectMoneyDate(*invoice.dueDate), std::nullopt});
  if (invoice.purchaseOrder) {
    const ApInboxPurchaseOrder& order = *invoice.purchaseOrder;
    // With a reference the row reads as reference, dot and amount; without one it shows the
    // order's id alone and no amount.
    rows.push_back({"Purchase order",
                    order.reference.empty()
                        ? order.id
                        : order.reference + " \u00b7 " + tessarel::Money::format(order.amount, currency),
                    std::nullopt});
  }
  addInspectorRow(rows, "Notes", invoice.notes);
  return rows;
}

std::string financeLineQuantity(double quantity) {
  // Below 1e15 the cast to long long is in range and exact, so 3.0 gives "3". 2.5 is not whole and
  // goes on to "2.50"; infinity, NaN and whole numbers from 1e15 up take that path too.
  if (std::isfinite(quantity) && quantity == std::trunc(quantity) && std::fabs(quantity) < 1e15) {
    return std::to_string(static_cast<long long>(quantity));
  }
  char text[64];
  // snprintf never writes more than the 64 bytes and ends the text with a null, however many
  // digits the quantity has.
  std::snprintf(text, sizeof text, "%.2f", quantity);
  return text;
}

std::string financeLineTitle(const ApInboxFinanceLine& line) {
  return line.description.empty() ? std::string(line.costType.label()) : line.description;
}

std::string financeLineCaption(const ApInboxFinanceLine& line) {
  std::string caption(line.costType.label());
  // An empty unit leaves a space at the end, as in " · 3 ", which the loop below strips.
  if (line.quantity != 0) caption += " \u00b7 " + financeLineQuantity(line.quantity) + " " + line.unit;
  while (!caption.empty() && caption.back() == ' ') caption.pop_back();
  return caption;
}

std::string ledgerSyncLine(const CadixFinanceLedgerSyncRecord& record) {
  std::vector<std::string> parts = {record.provider, record.direction, record.ledgerId};
  if (record.lastSyncedAt) parts.push_back(ledgerSyncDate(*record.lastSyncedAt));
  std::string line;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    // The separator goes in only once the line has text, so an empty direction gives "xero ·
    // INV-9" with no doubled or leading dot.
    if (!line.empty()) line += " \u00b7 ";
    line += part;
  }
  return line;
}

std::vector<ApMatchChip> contactInspectorChips(const tessarel::Contact& contact) {
  std::vector<ApMatchChip> chips;
  if (contact.category) {
    chips.push_back({std::string(tessarel::crmCategoryLabel(*contact.category)), CadixChipVariant::set});
  }
  chips.push_back({std::string(tessarel::crmStageLabel(contact.stage)), CadixChipVariant::mute});
  chips.push_back({std::string(tessarel::crmStatusLabel(contact.status)), CadixChipVariant::mute});
  if (contact.doNotContact) chips.push_back({"DO NOT CONTACT", CadixChipVariant::bad});
  return chips;
}

std::vector<FinanceInspectorRow> contactInspectorRows(const tessarel::Contact& contact) {
  std::vector<FinanceInspectorRow> rows;
  addInspectorRow(rows, "Company", contact.companyName);
  addInspectorRow(rows, "Title", contact.title);
  addInspectorRow(rows, "Email", contact.email);
  addInspectorRow(rows, "Phone", contact.phone);
  addInspectorRow(rows, "Legal name", contact.legalName);
  // A tax name of blanks counts as missing, but a usable one is shown untrimmed. The row itself
  // depends on taxNumber: a tax name without a number shows nothing.
  const bool named = contact.taxName && !tessarel::trimText(*contact.taxName).empty();
  addInspectorRow(rows, named ? *contact.taxName : std::string("Tax number"), contact.taxNumber);
  addInspectorRow(rows, "Payment terms", contact.paymentPeriod);
  addInspectorRow(rows, "Service area", contact.areaOfService);
  return rows;
}

}  // namespace cadix
