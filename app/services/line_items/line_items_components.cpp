/*
 * Turns amounts, quantities, edit logs and item lists into the text that line-item views show,
 * keeping no state between calls. Numbers go through formatFixed first, and the later steps work
 * on its text, so the rounding is settled before grouping or units are added. Both approval texts
 * and the modifier name read the last entry of a log and take the person from editLogUserName. An
 * empty string from a helper means that the part is unknown, and the callers then pick a shorter
 * wording.
 */
#include "app/services/line_items/line_items_components.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/services/providers/line_item_tree_helpers.h"
#include "shared/src/models/line_item_walk.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/number_text.h"

namespace tessarel::LineItemsComponents {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Returns `at` itself when no digit stands there, and the text's size when the digits run to the
// end, so a caller must compare the result with the size before indexing with it.
std::size_t skipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && isDigit(text[at])) ++at;
  return at;
}

// At least one character from `at` on, none of them a digit.
bool onlyNonDigitsFrom(std::string_view text, std::size_t at) {
  // An empty rest counts as a failure, so a number with nothing after it, such as "2.5", is not
  // taken for a pack size.
  if (at >= text.size()) return false;
  for (; at < text.size(); ++at) {
    if (isDigit(text[at])) return false;
  }
  return true;
}

// A unit that starts with a pack size, such as "20kg", "2.5 L" or "10,5m": digits, optionally "." or "," and
// more digits, then nothing but non-digits (the blanks between are non-digits too).
bool isPackageSizedUnit(std::string_view unit) {
  const std::size_t whole = skipDigits(unit, 0);
  if (whole == 0) return false;
  // Also guards the read of unit[whole] below, which needs a character after the digits.
  if (whole == unit.size()) return false;
  // "20kg" ends here, with whole = 2 and the rest "kg". "2.5 L" goes on because its rest ".5 L"
  // holds a digit, and "20x30cm" fails at the next check because "x" is no decimal separator.
  if (onlyNonDigitsFrom(unit, whole)) return true;
  if (unit[whole] != '.' && unit[whole] != ',') return false;
  const std::size_t fraction = skipDigits(unit, whole + 1);
  // The first test asks for at least one digit after the separator. For "2.5 L", whole is 1 and
  // fraction is 3, which is more than 2, and " L" remains as the unit.
  return fraction > whole + 1 && onlyNonDigitsFrom(unit, fraction);
}

// "May 1, 2024 2:05 PM" in local time.
std::string formatApprovalDate(const DateTime& value) {
  const std::optional<LocalDateTimeFields> local = localDateTimeFields(value);
  // Without local fields the date is empty, which approvalSummary treats like a missing date.
  if (!local) return {};
  const int hour = local->hour;
  const int minute = local->minute;
  // Hours 0 and 12 both read 12: 0:05 gives "12:05 AM", 12:05 gives "12:05 PM" and 14:05 gives
  // "2:05 PM".
  return monthDayYearText(local->year, local->month, local->day) + " " +
         std::to_string(hour % 12 == 0 ? 12 : hour % 12) + ":" + (minute < 10 ? "0" : "") + std::to_string(minute) +
         (hour < 12 ? " AM" : " PM");
}

// The first and last name of the entry's user that are not empty, joined by a space.
std::string editLogUserName(const EditLog& entry) {
  if (!entry.user) return {};
  std::string name;
  for (const auto* part : {&entry.user->firstName, &entry.user->lastName}) {
    // `part` points to an optional string, so one star reaches the optional and two reach the
    // text.
    if (!*part || (*part)->empty()) continue;
    // The space goes in only after earlier text, so a last name alone has no leading blank.
    if (!name.empty()) name += ' ';
    name += **part;
  }
  return name;
}

}  // namespace

std::string formatCost(double amount) {
  const std::string fixed = formatFixed(amount, 2);
  // Cents are read back from the rounded text rather than computed from the double, so no second
  // rounding can differ from the first: 999.999 becomes "1000.00", then 100000 cents. Text that
  // gives no cents is returned as it is.
  const auto cents = Money::parseToCents(fixed);
  return cents ? Money::formatAmount(*cents) : fixed;
}

std::string formatMoney(std::string_view currencySymbol, double amount) {
  return std::string(currencySymbol) + formatCost(amount);
}

std::string formatRatePercentage(std::optional<double> fraction) {
  return formatFixed(fraction.value_or(0) * 100, 1) + "%";
}

std::string formatQuantityWithUnit(const std::optional<std::string>& unit, double quantity) {
  // Infinity equals its own floor, so it needs the finite check to stay out of the whole numbers.
  // 2.999 is not whole and reads "3.00", while 3 reads "3".
  const bool whole = std::isfinite(quantity) && quantity == std::floor(quantity);
  std::string text = formatFixed(quantity, whole ? 0 : 2);
  const std::string_view trimmed = unit ? trimText(*unit) : std::string_view();
  // A unit of blanks alone is handled like no unit, leaving no trailing space.
  if (trimmed.empty()) return text;
  text += isPackageSizedUnit(trimmed) ? " x " : " ";
  text += trimmed;
  return text;
}

std::shared_ptr<LineItem> findLineItemByUid(const std::vector<std::shared_ptr<LineItem>>& items, std::string_view id) {
  std::shared_ptr<LineItem> found;
  walkEachLineItemOnce(items, [&](const std::shared_ptr<LineItem>& item) {
    // The id is compared before `found` is set, so `found` stays null when nothing matches.
    if (lineItemIdOf(*item) != id) return false;
    found = item;
    return true;
  });
  return found;
}

std::string lastModifiedByName(const LineItem& item) {
  return item.modifiedBy.empty() ? std::string() : editLogUserName(item.modifiedBy.back());
}

std::optional<std::string> approvalSummary(const LineItem& item) {
  // No value here means never approved, which differs from the bare "Approved" of an approval
  // without name and date. The check also protects back(), which needs a non-empty list.
  if (item.approvedBy.empty()) return std::nullopt;
  const EditLog& latest = item.approvedBy.back();
  const std::string name = editLogUserName(latest);
  const std::string date = latest.createdAt ? formatApprovalDate(*latest.createdAt) : std::string();
  if (name.empty()) return date.empty() ? "Approved" : "Approved · " + date;
  return date.empty() ? "Approved by " + name : "Approved by " + name + " · " + date;
}

std::optional<std::string> groupApprovalSummary(const std::vector<std::shared_ptr<LineItem>>& items) {
  // Kept apart from `names` because an approval without a known name must still yield "Approved"
  // instead of no value.
  bool anyApproved = false;
  std::vector<std::string> names;
  for (const auto& item : items) {
    if (!item || item->approvedBy.empty()) continue;
    anyApproved = true;
    std::string name = editLogUserName(item->approvedBy.back());
    // Duplicates are found by text in a plain vector, which keeps the order of first appearance; a
    // sorted set would lose it. Two people with the same full name appear once.
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  if (!anyApproved) return std::nullopt;
  if (names.empty()) return "Approved";
  std::string text = "Approved by ";
  for (std::size_t i = 0; i < names.size(); ++i) text += (i == 0 ? "" : ", ") + names[i];
  return text;
}

}  // namespace tessarel::LineItemsComponents
