/*
 * Writes the labels, amounts and bylines for intercepts from plain values and records. A byline
 * starts with its fixed part and appends each optional part together with its separator, so a
 * missing part leaves no stray dot. Dates pass through formatCadixTimestamp, whose "" for
 * unreadable text is the sign to leave the date out. overrideByline ends with
 * overrideDurationByline while the override is active.
 */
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
    // Without a further "_" find returns npos, and npos + 1 would wrap to 0 and restart the loop;
    // min caps it at the size. For "a_b" the pieces end at 1 and 3, and start then becomes 4, past
    // the size of 3. A trailing "_" puts start at the size, where substr is still valid and gives
    // an empty piece.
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
    // Blanks replace underscores one for one, so a double "_" leaves two blanks, unlike in
    // automationJobLabel.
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

std::string cadixReleasedSubtitle(std::int64_t requeued) {
  std::string subtitle = "the model is back on its own reading";
  if (requeued == 1) return subtitle + " · 1 draft is waiting on you again";
  if (requeued != 0) subtitle += " · " + std::to_string(requeued) + " drafts are waiting on you again";
  return subtitle;
}

std::string holdPointByline(const CadixHoldPoint& holdPoint) {
  std::string byline = holdPoint.subjectType + ":" + holdPoint.subjectKey;
  if (!holdPoint.setBy.empty()) byline += " · set by " + holdPoint.setBy;
  const std::string created = formatCadixTimestamp(holdPoint.createdAt);
  if (!created.empty()) byline += " · " + created;
  return byline;
}

std::string overrideByline(const CadixOverride& standingOverride, const tessarel::DateTime& now) {
  std::string byline = standingOverride.fireCount == 1
                           ? "applied once"
                           : "applied " + std::to_string(standingOverride.fireCount) + " times";
  if (!standingOverride.subjectType.empty()) {
    // The field shows only behind a subject type, and only the type is reworded: "SUPPLIER" and
    // "unitPrice" give "supplier.unitPrice".
    byline += " · " + cadixSubjectLabel(standingOverride.subjectType);
    if (!standingOverride.field.empty()) byline += "." + standingOverride.field;
  }
  if (!standingOverride.setBy.empty()) byline += " · set by " + standingOverride.setBy;
  const std::string created = formatCadixTimestamp(standingOverride.createdAt);
  if (!created.empty()) byline += " · " + created;
  if (standingOverride.active) byline += " · " + overrideDurationByline(standingOverride, now);
  return byline;
}

std::string overrideDurationByline(const CadixOverride& standingOverride, const tessarel::DateTime& now) {
  const std::string condition(tessarel::trimUnicodeSpace(standingOverride.releaseCondition));
  // Prepared before the expiry is looked at, because both returns below append it.
  const std::string endsWhen = condition.empty() ? "" : " · ends when: " + condition;
  bool parses = true;
  try {
    (void)tessarel::DateTime::parse(standingOverride.expiresAt);
  } catch (const tessarel::DateFormatError&) {
    parses = false;
  }
  // An empty or malformed expiry means no end date. Parsing first also means lapsed() is asked
  // only about an expiry that can be read.
  if (!parses) return "holds until released" + endsWhen;
  const std::string expiry = formatCadixTimestamp(standingOverride.expiresAt);
  // With an expiry ahead and a condition this gives, for example, "lifts itself 4 Aug · 09:05 ·
  // ends when: price list renewed".
  return (standingOverride.lapsed(now) ? "lapsed" : "lifts itself") + (expiry.empty() ? "" : " " + expiry) + endsWhen;
}

}  // namespace cadix
