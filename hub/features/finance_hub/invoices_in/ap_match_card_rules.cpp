/*
 * Turns a payables invoice and its match assessment into the texts and chips that the queue
 * header, match cards and project menus show. Each function is a plain mapping from its arguments
 * to a value, with no widget and no state kept between calls, so they can be called in any order.
 * apMatchChips builds on apVerdictChip, and both project labels share trimmedOr, differing only in
 * what a blank name falls back to.
 */
#include "hub/features/finance_hub/invoices_in/ap_match_card_rules.h"

#include "hub/models/finance/ap_inbox_match.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

std::string trimmedOr(const std::optional<std::string>& text, std::string fallback) {
  // Held in a named string so that the trimmed text is copied out while its source still exists.
  // An absent name and one of spaces alone both end at the fallback.
  const std::string whole = text.value_or("");
  std::string trimmed(tessarel::trimText(whole));
  return trimmed.empty() ? fallback : trimmed;
}

}  // namespace

ApMatchChip apQueueChip(std::size_t count) {
  return {std::to_string(count) + (count == 1 ? " draft" : " drafts"),
          count == 0 ? CadixChipVariant::ok : CadixChipVariant::warn};
}

std::string apMatchCurrency(const ApInboxMatch& invoice, std::string_view companyCurrency) {
  return invoice.currency.empty() ? std::string(companyCurrency) : invoice.currency;
}

std::string apMatchSubtitle(const ApInboxMatch& invoice) {
  std::string text = invoice.invoiceNumber.empty() ? std::string("Supplier invoice") : invoice.invoiceNumber;
  if (!invoice.issueDate) return text;
  const std::optional<tessarel::LocalDateTimeFields> fields = tessarel::dateTimeFieldsAsRead(*invoice.issueDate);
  // A date that can't be read is dropped, leaving the number or "Supplier invoice" alone rather
  // than failing the card.
  if (!fields) return text;
  return text + " \u00b7 " + std::to_string(fields->day) + " " + std::string(tessarel::shortMonthName(fields->month)) +
         " " + std::to_string(fields->year);
}

ApMatchChip apVerdictChip(const MatchAssessment& assessment, std::string_view currency) {
  switch (assessment.verdict) {
    case ApMatchVerdict::matched:
      return {"MATCHED", CadixChipVariant::ok};
    case ApMatchVerdict::variance:
      // An assessment with this verdict but no amount is written as zero.
      return {"VARIANCE " + tessarel::Money::format(assessment.variance.value_or(0), currency), CadixChipVariant::warn};
    case ApMatchVerdict::noData:
      // Leaves the switch for the shared "NO MATCH" return, which also serves as the function's
      // closing return.
      break;
  }
  return {"NO MATCH", CadixChipVariant::mute};
}

std::vector<ApMatchChip> apMatchChips(const ApInboxMatch& invoice, const MatchAssessment& assessment,
                                      std::string_view currency) {
  std::vector<ApMatchChip> chips;
  if (invoice.isAssigned()) {
    // A filed invoice whose project has no name shows the project id, so the chip isn't blank.
    chips.push_back({invoice.projectName.empty() ? invoice.projectId : invoice.projectName, CadixChipVariant::mute});
  } else {
    chips.push_back({"UNASSIGNED", CadixChipVariant::bad});
  }
  if (invoice.purchaseOrder) {
    const std::string& reference = invoice.purchaseOrder->reference;
    chips.push_back({reference.empty() ? std::string("PO linked") : "PO " + reference, CadixChipVariant::mute});
  }
  chips.push_back(apVerdictChip(assessment, currency));
  if (invoice.status != "DRAFT")
    chips.push_back({tessarel::upperText(tessarel::wireValueWords(invoice.status)), CadixChipVariant::mute});
  return chips;
}

std::optional<std::string> apVarianceNote(const MatchAssessment& assessment, std::string_view currency) {
  if (assessment.verdict != ApMatchVerdict::variance) return std::nullopt;
  const std::int64_t variance = assessment.variance.value_or(0);
  // The amount keeps its sign beside the word: a variance of -3000 cents reads as a negative
  // amount "under", and one of 3000 as a positive amount "over".
  return "Invoice is " + tessarel::Money::format(variance, currency) + " " + (variance <= 0 ? "under" : "over") +
         " the " + assessment.label + " it was checked against.";
}

std::string apFilingLabel(const std::optional<std::string>& name) { return trimmedOr(name, "Untitled project"); }

std::optional<std::string> apPostWaitReason(const ApInboxMatch& invoice) {
  // Compared after trimming, so a padded status still makes Post wait.
  if (tessarel::trimText(invoice.status) != "PENDING_APPROVAL") return std::nullopt;
  return "Waiting on its approval route: approving the last step posts it. Decide the steps in the inspector.";
}

std::string apDraftProjectLabel(const std::string& id, const std::optional<std::string>& name) {
  return trimmedOr(name, id);
}

}  // namespace cadix
