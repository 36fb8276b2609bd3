#include "hub/models/proposals/cadix_intercept_format.h"

#include <algorithm>

#include "hub/models/proposals/cadix_intercept_records.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {

std::string automationJobLabel(std::string_view jobKey) {
  if (jobKey.empty()) return "Unknown job";
  std::string label;
  std::size_t start = 0;
  while (start <= jobKey.size()) {
    const std::size_t end = std::min(jobKey.find('_', start), jobKey.size());
    std::string piece(jobKey.substr(start, end - start));
    if (!piece.empty()) {
      if (piece[0] >= 'a' && piece[0] <= 'z') piece[0] = static_cast<char>(piece[0] - 'a' + 'A');
      if (!label.empty()) label += ' ';
      label += piece;
    }
    start = end + 1;
  }
  return label;
}

std::string cadixSubjectLabel(std::string_view subjectType) {
  if (subjectType.empty()) return "record";
  std::string label = tessarel::lowerText(subjectType);
  for (char& c : label) {
    if (c == '_') c = ' ';
  }
  return label;
}

std::string cadixCurrencySymbol(const tessarel::Assessment* project) {
  if (!project || !project->currencySymbol) return "$";
  const std::string_view symbol = tessarel::trimText(*project->currencySymbol);
  return symbol.empty() ? "$" : std::string(symbol);
}

std::string formatCadixTimestamp(std::string_view text) {
  try {
    return tessarel::formatDatePattern(tessarel::DateTime::parse(text), "d MMM · HH:mm", "en");
  } catch (const tessarel::DateFormatError&) {
    return {};
  }
}

std::string formatCadixMoney(std::int64_t cents, std::string_view symbol) {
  return std::string(symbol) + tessarel::Money::formatAmount(cents);
}

std::int64_t requeuedCount(const std::optional<tessarel::Json>& body) {
  if (!body || !body->is_object()) return 0;
  const tessarel::Json* requeued = tessarel::findValue(*body, "requeued");
  return requeued && requeued->is_number() ? interceptIntValue(requeued) : 0;
}

}  // namespace cadix
