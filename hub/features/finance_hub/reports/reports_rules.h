#pragma once

#include <string>
#include <vector>

#include "hub/models/cadix_finance_analysis.h"

// The finance reports' order and texts, toolkit-free.
namespace cadix {

// The status in upper case is "DRAFT"; every other status counts as issued.
[[nodiscard]] bool reportIsDraft(const CadixFinanceReport& report);
// Drafts first, otherwise in the order received.
[[nodiscard]] std::vector<CadixFinanceReport> reportsInShownOrder(std::vector<CadixFinanceReport> reports);
// The title, or "Untitled report" when blank.
[[nodiscard]] std::string reportTitle(const CadixFinanceReport& report);
// "generatedAt" as "05 Mar 2026" on the reader's calendar: a time with a zone is the local day of that instant, a
// date or a time without one is that local day as written; empty when it does not parse.
[[nodiscard]] std::string reportGeneratedLabel(const std::string& generatedAt);
// "drafted 05 Mar 2026" or "issued 05 Mar 2026"; empty without a label.
[[nodiscard]] std::string reportGeneratedLine(const CadixFinanceReport& report);
// The label or "Figure"; the source or "source not named".
[[nodiscard]] std::string reportFigureLabel(const CadixReportFigure& figure);
[[nodiscard]] std::string reportFigureSource(const CadixReportFigure& figure);

}  // namespace cadix
