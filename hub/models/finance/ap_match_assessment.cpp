/*
 * Compares an invoice total in cents with the best figure at hand: first the matched lines, then
 * the purchase order.
 */
#include "hub/models/finance/ap_match_assessment.h"

#include "hub/models/finance/ap_inbox_match.h"

namespace cadix {
namespace {

ApMatchVerdict verdictOf(std::int64_t variance) {
  return variance == 0 ? ApMatchVerdict::matched : ApMatchVerdict::variance;
}

}  // namespace

MatchAssessment assessApMatch(const ApInboxMatch& invoice) {
  if (!invoice.financeLines.empty() && invoice.matchedAmount) {
    // A total of 11000 against 10000 matched gives 1000, unless the invoice brings its own
    // variance.
    const std::int64_t variance = invoice.varianceAmount.value_or(invoice.total - *invoice.matchedAmount);
    const std::size_t count = invoice.financeLines.size();
    return {verdictOf(variance), std::to_string(count) + (count == 1 ? " line" : " lines"), variance};
  }
  // Also reached by an invoice that has lines but no matched amount.
  if (invoice.purchaseOrder && invoice.purchaseOrder->amount > 0) {
    const ApInboxPurchaseOrder& order = *invoice.purchaseOrder;
    const std::int64_t variance = invoice.total - order.amount;
    return {verdictOf(variance), "PO " + (order.reference.empty() ? order.id : order.reference), variance};
  }
  // The label tells apart having no lines from having lines without a matched amount.
  return {ApMatchVerdict::noData, invoice.financeLines.empty() ? "no match data" : "lines captured, match not computed",
          std::nullopt};
}

}  // namespace cadix
