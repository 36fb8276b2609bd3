/*
 * Works out the back-cost section's choices, fallback names, totals and chips as plain values,
 * without widgets or state. Amounts stay integer cents through the sums and comparisons and become
 * text in the last step, divided by the scale that backCostDisplayScale settles.
 */
#include "hub/features/finance_hub/backcost/backcost_rules.h"

#include <algorithm>
#include <cmath>

#include "hub/models/cadix_finance_json.h"
#include "hub/utils/finance_money.h"
#include "shared/src/models/assessment.h"
#include "shared/src/utils/number_text.h"

namespace cadix {

int backcostSelectedIndex(int stored, std::size_t count) {
  // The empty list is answered first, because std::clamp is undefined when its upper bound, here
  // -1, lies below the lower one. Otherwise a stored 5 with 3 entries gives 2.
  if (count == 0) return 0;
  return std::clamp(stored, 0, static_cast<int>(count) - 1);
}

std::string backcostProjectName(const tessarel::Assessment& project, const std::string& fallback) {
  std::string name = financeTrimmed(project.name.value_or(""));
  return name.empty() ? fallback : name;
}

std::string backcostCurrencyCode(const tessarel::Assessment& project) {
  std::string code = financeTrimmed(project.currency.value_or(""));
  return code.empty() ? "NZD" : code;
}

std::string backCostLineTitle(const BackCostLine& line) {
  return line.costType ? std::string(line.costType->label()) : "Unallocated";
}

std::string backCostInvoiceNumber(const BackCostInvoice& invoice) {
  return financeTrimmed(invoice.invoiceNumber).empty() ? "Invoice" : invoice.invoiceNumber;
}

std::int64_t backCostDisplayScale(const BackCostDetail& detail) {
  return detail.displayScale < 1 ? BackCostDetail::kDefaultDisplayScale : detail.displayScale;
}

BackCostTotals backCostTotals(const BackCostDetail& detail, const std::string& symbol) {
  BackCostTotals totals;
  for (const BackCostLine& line : detail.costTypes) {
    totals.quoted += line.budget;
    totals.actual += line.actual;
  }
  const std::int64_t scale = backCostDisplayScale(detail);
  // Quoted 100000 and actual 99000 give -1000, so `over` is false and the text is "−$10" at scale
  // 100. A variance of 0 is not over either and reads "+$0".
  const std::int64_t variance = totals.actual - totals.quoted;
  totals.over = variance > 0;
  // The sign goes first, so the amount is written without its own.
  totals.varianceText =
      std::string(variance < 0 ? "\u2212" : "+") + cadixMoneyExact(variance < 0 ? -variance : variance, scale, symbol);
  totals.quotedActualText = "quoted " + cadixMoneyExact(totals.quoted, scale, symbol) + "   actual " +
                            cadixMoneyExact(totals.actual, scale, symbol);
  return totals;
}

RatePatternChip overrunChip(double averageOverrunPct) {
  const double p = averageOverrunPct;
  // NaN fails the comparison below as well, so without this test it would be labelled as an
  // overrun.
  if (std::isnan(p) || p == 0) return {"ON RATE", CadixChipVariant::mute};
  if (p < 0) return {"UNDER " + tessarel::formatFixed(-p, 1) + "%", CadixChipVariant::mute};
  // The limit belongs to the stronger colour: 8.0 is bad, 7.9 is warn.
  return {"OVER " + tessarel::formatFixed(p, 1) + "%", p >= 8 ? CadixChipVariant::bad : CadixChipVariant::warn};
}

}  // namespace cadix
