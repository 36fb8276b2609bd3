/*
 * Turns one finance report's raw fields into the order and texts the screen shows. Text fields are
 * trimmed before the blank test, so a title of spaces gets its fallback. The draft test decides
 * both the sort and the word before the date, and an empty date label makes the whole generated
 * line empty.
 */
#include "hub/features/finance_hub/reports/reports_rules.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "hub/models/cadix_finance_json.h"
#include "shared/src/models/model_text.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace cadix {

bool reportIsDraft(const CadixFinanceReport& report) { return tessarel::upperText(report.status) == "DRAFT"; }

std::vector<CadixFinanceReport> reportsInShownOrder(std::vector<CadixFinanceReport> reports) {
  std::ranges::stable_sort(reports, [](const CadixFinanceReport& a, const CadixFinanceReport& b) {
    // True only for a draft against a non-draft; two of a kind compare equal and the stable sort
    // keeps their order: issued A, draft B, draft C becomes B, C, A.
    return reportIsDraft(a) && !reportIsDraft(b);
  });
  return reports;
}

std::string reportTitle(const CadixFinanceReport& report) {
  std::string title = financeTrimmed(report.title);
  return title.empty() ? "Untitled report" : title;
}

std::string reportGeneratedLabel(const std::string& generatedAt) {
  std::optional<tessarel::LocalDateTimeFields> fields;
  // A malformed time must not stop the card from being built, so FormatError becomes an empty
  // label.
  try {
    fields = tessarel::localDateTimeFields(tessarel::DateTime::parse(financeTrimmed(generatedAt)));
  } catch (const tessarel::FormatError&) {
    return {};
  }
  if (!fields) return {};
  char day[8];
  std::snprintf(day, sizeof day, "%02d", fields->day);
  return std::string(day) + " " + std::string(tessarel::shortMonthName(fields->month)) + " " +
         std::to_string(fields->year);
}

std::string reportGeneratedLine(const CadixFinanceReport& report) {
  const std::string label = reportGeneratedLabel(report.generatedAt);
  if (label.empty()) return {};
  return (reportIsDraft(report) ? "drafted " : "issued ") + label;
}

std::string reportFigureLabel(const CadixReportFigure& figure) {
  std::string label = financeTrimmed(figure.label);
  return label.empty() ? "Figure" : label;
}

std::string reportFigureSource(const CadixReportFigure& figure) {
  std::string source = financeTrimmed(figure.source);
  return source.empty() ? "source not named" : source;
}

}  // namespace cadix
