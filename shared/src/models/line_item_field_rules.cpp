#include "shared/src/models/line_item_field_rules.h"

#include <algorithm>
#include <cmath>

#include "shared/src/models/line_item_pricing.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

enum class Problem { blank, notANumber, outOfRange, tooLarge };

using Surface = LineItemFieldSurface;

// Each surface's words for one problem of one field.
const char* message(LineItemField field, Problem problem, const LineItemFieldContext& context) {
  const Surface surface = context.surface;
  const bool grid = surface == Surface::grid;
  const bool add = surface == Surface::addDialog;
  const bool blank = problem == Problem::blank;
  // One message for a value past the bound, whatever the surface: it is no number the system keeps.
  if (problem == Problem::tooLarge) return LineItemFieldRules::kNotANumber;
  switch (field) {
    case LineItemField::name:
      return "Name is required";
    case LineItemField::description:
      return "Description is required";
    case LineItemField::unit:
      return "Unit is required";
    case LineItemField::quantity:
      if (add) return blank ? "Required" : "Must be > 0";
      if (problem != Problem::outOfRange) return grid ? "Enter a valid number" : "Enter a valid quantity";
      return !grid && context.group ? "Group quantity must be greater than 0" : "Quantity must be greater than 0";
    case LineItemField::unitPrice:
      if (add) return blank ? "Required" : "Must be >= 0";
      if (!grid) return "Enter a valid unit price";
      return problem == Problem::outOfRange ? "Unit price cannot be negative" : "Enter a valid number";
    case LineItemField::cost:
      if (!grid) return "Enter a valid total cost";
      return problem == Problem::outOfRange ? "Cost cannot be negative" : "Enter a valid number";
    case LineItemField::margin:
      if (add) return blank ? "Required" : "Must be 0\u2013<100";
      if (problem == Problem::outOfRange) return "Margin must be below 100%";
      return grid ? "Enter a valid percentage" : "Enter a valid margin";
    case LineItemField::markup:
      if (grid) return problem == Problem::outOfRange ? "Markup must be 0 or more" : "Enter a valid percentage";
      return add && blank ? "Required" : "Must be >= 0";
    case LineItemField::discount:
      return add && blank ? "Required" : "Must be 0-100";
  }
  return "";
}

bool isText(LineItemField field) {
  return field == LineItemField::name || field == LineItemField::description || field == LineItemField::unit;
}

bool isPercentage(LineItemField field) {
  return field == LineItemField::margin || field == LineItemField::markup || field == LineItemField::discount;
}

// The text without its thousands separators: a "," only between groups of three digits before the point ("1,250.5");
// none for any other "," ("1,5" is no number: a decimal comma read as a separator would be ten times the value).
std::optional<std::string> withoutThousandsSeparators(std::string_view text) {
  const std::size_t point = std::min(text.find_first_of(".eE"), text.size());
  std::string kept;
  std::size_t digitsSinceComma = 0;
  bool sawComma = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == ',') {
      if (at >= point || digitsSinceComma == 0 || digitsSinceComma > 3 || (sawComma && digitsSinceComma != 3)) {
        return std::nullopt;
      }
      sawComma = true;
      digitsSinceComma = 0;
      continue;
    }
    if (at < point) digitsSinceComma = c >= '0' && c <= '9' ? digitsSinceComma + 1 : 0;
    kept.push_back(c);
  }
  if (sawComma && digitsSinceComma != 3) return std::nullopt;
  return kept;
}

// Money may follow the currency symbol the field shows before it ("$", "£"); a letter is no symbol.
std::string_view withoutCurrencySymbol(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto c = static_cast<unsigned char>(text[at]);
    const bool symbol = c >= 0x80 || c == '$';
    if (!symbol) break;
    ++at;
  }
  return trimText(text.substr(at));
}

bool inRange(LineItemField field, double value) {
  switch (field) {
    case LineItemField::quantity:
      return value > 0;
    case LineItemField::margin:
      return value >= 0 && value < 100;
    case LineItemField::discount:
      return value >= 0 && value <= 100;
    default:
      return value >= 0;
  }
}

}  // namespace

LineItemTypedValue LineItemFieldRules::read(LineItemField field, std::string_view text,
                                            const LineItemFieldContext& context) {
  const std::string_view trimmed = trimText(text);
  const auto refused = [&](Problem problem) { return LineItemTypedValue{.error = message(field, problem, context)}; };
  if (trimmed.empty()) return refused(Problem::blank);
  if (isText(field)) return {.text = std::string(trimmed)};
  const bool money = field == LineItemField::unitPrice || field == LineItemField::cost;
  const std::optional<std::string> plain =
      isPercentage(field) ? std::optional<std::string>(trimmed)
                          : withoutThousandsSeparators(money ? withoutCurrencySymbol(trimmed) : trimmed);
  const std::optional<double> value = plain ? parseDecimalDouble(*plain) : std::nullopt;
  if (!value) return refused(Problem::notANumber);
  if (!inRange(field, *value)) return refused(Problem::outOfRange);
  if (isPercentage(field)) return {.number = *value / 100};
  if (std::fabs(*value) > LineItemFieldRules::kLargestAmount) return refused(Problem::tooLarge);
  if (field == LineItemField::quantity) return {.number = *value};
  // Money is read from its decimal text to cents, never through the binary value just checked; only an exponent form
  // ("1.5e2"), which has no such text, is rounded to cents from its bounded value.
  return {.number = parseTypedMoneyAmount(*plain).value_or(std::round(*value * 100) / 100)};
}

}  // namespace tessarel
