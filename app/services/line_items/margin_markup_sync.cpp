/*
 * Each conversion parses the percentage text, divides it by 100, applies the pricing formula and
 * writes the result as a percentage again. A step without a result ends the chain, and the other
 * field keeps its text. The handlers guard each other crosswise: each raises the flag of the field
 * it writes, and that field's own handler returns while the flag is up.
 */
#include "app/services/line_items/margin_markup_sync.h"

#include "shared/src/models/line_item_pricing.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// Sets `flag` for as long as the write runs.
void writeFlagged(bool& flag, const MarginMarkupSync::WriteText& write, const std::string& text) {
  // The flag covers just the signals raised inside write; one delivered after it returns would be
  // converted back.
  flag = true;
  write(text);
  flag = false;
}

}  // namespace

void MarginMarkupSync::marginChanged(std::string_view marginText) {
  if (updatingMargin_) return;
  if (const auto markup = markupTextForMarginText(marginText)) writeFlagged(updatingMarkup_, writeMarkup_, *markup);
}

void MarginMarkupSync::markupChanged(std::string_view markupText) {
  if (updatingMarkup_) return;
  if (const auto margin = marginTextForMarkupText(markupText)) writeFlagged(updatingMargin_, writeMargin_, *margin);
}

std::optional<std::string> markupTextForMarginText(std::string_view marginText) {
  const auto percent = parseDecimalDouble(marginText);
  if (!percent) return std::nullopt;
  // 25 becomes 0.25, then 0.25 / 0.75 = 0.3333, and reads "33.33".
  const std::optional<double> markup = markupOfMargin(*percent / 100);
  if (!markup) return std::nullopt;
  return percentFieldText(*markup * 100);
}

std::optional<std::string> marginTextForMarkupText(std::string_view markupText) {
  const auto percent = parseDecimalDouble(markupText);
  if (!percent) return std::nullopt;
  const std::optional<double> margin = marginOfMarkup(*percent / 100);
  if (!margin) return std::nullopt;
  return percentFieldText(*margin * 100);
}

std::string markupTextForMargin(std::optional<double> margin) {
  const std::optional<double> markup = markupOfMargin(margin.value_or(0));
  return markup ? percentFieldText(*markup * 100) : "0";
}

std::string percentFieldText(double value) {
  std::string text = formatFixed(value, 2);
  const auto point = text.find('.');
  // Without a point, trailing zeros belong to the whole number and must stay.
  if (point == std::string::npos) return text;
  // In "25.00" the last character kept is the point, so it goes too; in "42.50" it is the 5, so
  // only the final zero goes.
  const auto lastKept = text.find_last_not_of('0');
  text.erase(lastKept == point ? point : lastKept + 1);
  return text;
}

}  // namespace tessarel
