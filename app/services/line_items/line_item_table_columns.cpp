/*
 * Holds the fixed description of the grid's columns and works out labels, widths, column positions
 * and scroll offsets. The column enum's value is the index into both the description table and a
 * widths array, which ties the two together. Widths travel to and from the preferences as JSON
 * text keyed by column name; loading starts from the defaults and clamps each width it finds,
 * while saving writes the widths as they are passed in.
 */
#include "app/services/line_items/line_item_table_columns.h"

#include <algorithm>
#include <exception>

#include "platform/json/json_reader.h"
#include "platform/prefs/preferences.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

namespace {

// One entry per enumerator of LineItemTableColumn, in the same order, because the enumerator's
// value is used as the index; moving one without the other would give columns the wrong name and
// limits. The numbers are the default, minimum and maximum width. Changing a name means that a
// width stored under the old one is no longer found and the default applies.
constexpr std::array<LineItemTableColumnSpec, kLineItemTableColumnCount> kColumns = {{
    {"name", 360, 180, 720, false},
    {"quantity", 96, 72, 180, true},
    {"unit", 112, 80, 220, false},
    {"unitPrice", 128, 96, 240, true},
    {"sources", 96, 72, 160, false},
    {"margin", 120, 92, 220, true},
    {"cost", 140, 100, 260, true},
    {"actions", 164, 120, 220, false},
}};

std::size_t indexOf(LineItemTableColumn column) { return static_cast<std::size_t>(column); }

}  // namespace

const LineItemTableColumnSpec& lineItemTableColumnSpec(LineItemTableColumn column) { return kColumns[indexOf(column)]; }

// The index must be below kLineItemTableColumnCount, as it is in the decoding loop; the cast
// itself accepts other numbers.
LineItemTableColumn lineItemTableColumnAt(std::size_t index) { return static_cast<LineItemTableColumn>(index); }

std::string_view lineItemTableFieldName(LineItemTableField field) {
  // The edit state uses this name as the key of a patch, so the table's names for editable columns
  // must match the keys a patch is built with.
  return lineItemTableColumnSpec(lineItemTableColumnOf(field)).name;
}

LineItemTableColumn lineItemTableColumnOf(LineItemTableField field) {
  switch (field) {
    case LineItemTableField::name:
      return LineItemTableColumn::name;
    case LineItemTableField::quantity:
      return LineItemTableColumn::quantity;
    case LineItemTableField::unit:
      return LineItemTableColumn::unit;
    case LineItemTableField::unitPrice:
      return LineItemTableColumn::unitPrice;
    case LineItemTableField::margin:
      return LineItemTableColumn::margin;
    case LineItemTableField::cost:
      break;
  }
  return LineItemTableColumn::cost;
}

std::string_view lineItemTableHeaderLabel(LineItemTableColumn column, bool showMarkup) {
  switch (column) {
    case LineItemTableColumn::name:
      return "Name";
    case LineItemTableColumn::quantity:
      return "Quantity";
    case LineItemTableColumn::unit:
      return "Unit";
    case LineItemTableColumn::unitPrice:
      return "Unit price";
    case LineItemTableColumn::sources:
      return "Sources";
    case LineItemTableColumn::margin:
      return showMarkup ? "Markup" : "Margin";
    case LineItemTableColumn::cost:
      return "Total";
    case LineItemTableColumn::actions:
      break;
  }
  return "";
}

LineItemTableColumnWidths defaultLineItemTableColumnWidths() {
  LineItemTableColumnWidths widths{};
  for (std::size_t i = 0; i < kLineItemTableColumnCount; ++i) widths[i] = kColumns[i].defaultWidth;
  return widths;
}

double clampLineItemTableColumnWidth(LineItemTableColumn column, double width) {
  const LineItemTableColumnSpec& spec = lineItemTableColumnSpec(column);
  // With the limits of the quantity column, 50 becomes 72 and 500 becomes 180.
  return std::clamp(width, spec.minimumWidth, spec.maximumWidth);
}

double lineItemTableWidth(const LineItemTableColumnWidths& widths, bool dragLane) {
  double sum = dragLane ? kLineItemTableDragLaneWidth : 0;
  for (const double width : widths) sum += width;
  return sum;
}

// Adds up the columns before this one: with the default widths and the drag lane, the unit column
// starts at 24 + 360 + 96 = 480.
double lineItemTableColumnStart(const LineItemTableColumnWidths& widths, LineItemTableColumn column, bool dragLane) {
  double start = dragLane ? kLineItemTableDragLaneWidth : 0;
  for (std::size_t i = 0; i < indexOf(column); ++i) start += widths[i];
  return start;
}

// The start is tested first, so a range that sticks out on both sides scrolls to its start. With
// start 500, end 600, offset 0 and viewport 400 the target is 200, or 150 if maxOffset is 150.
std::optional<double> lineItemTableScrollTarget(double start, double end, double offset, double viewport,
                                                double maxOffset) {
  double target = 0;
  if (start < offset) {
    target = start;
  } else if (end > offset + viewport) {
    target = end - viewport;
  } else {
    return std::nullopt;
  }
  // A negative maxOffset is raised to 0 because std::clamp requires its lower bound not to exceed
  // the upper one.
  return std::clamp(target, 0.0, std::max(0.0, maxOffset));
}

LineItemTableColumnWidths decodeLineItemTableColumnWidths(std::string_view text) {
  const Json stored = parseJson(text);
  expectObject(stored, "column widths");
  LineItemTableColumnWidths widths = defaultLineItemTableColumnWidths();
  for (std::size_t i = 0; i < kLineItemTableColumnCount; ++i) {
    if (const std::optional<double> width = readDouble(stored, kColumns[i].name))
      widths[i] = clampLineItemTableColumnWidth(lineItemTableColumnAt(i), *width);
  }
  return widths;
}

std::string encodeLineItemTableColumnWidths(const LineItemTableColumnWidths& widths) {
  Json object = Json::object();
  for (std::size_t i = 0; i < kLineItemTableColumnCount; ++i) object[std::string(kColumns[i].name)] = widths[i];
  return object.dump();
}

platform::Future<std::optional<LineItemTableColumnWidths>> loadLineItemTableColumnWidths() {
  platform::Future<platform::Preferences> opening = platform::Preferences::open();
  platform::Preferences preferences = co_await opening;
  std::optional<std::string> stored;
  // Opening the preferences stays outside the try, so a failure there reaches the caller, while an
  // exception from reading or decoding is logged and gives no widths.
  try {
    stored = preferences.getString(std::string(kLineItemTableColumnWidthsKey));
    if (!stored) co_return std::nullopt;
    co_return decodeLineItemTableColumnWidths(*stored);
  } catch (const std::exception& error) {
    logWarning(std::string("Ignoring invalid line-item table column widths: ") + error.what());
  }
  co_return std::nullopt;
}

// The widths are taken by value so that the coroutine still owns them after it suspends at the
// first co_await.
platform::Future<void> persistLineItemTableColumnWidths(LineItemTableColumnWidths widths) {
  platform::Future<platform::Preferences> opening = platform::Preferences::open();
  platform::Preferences preferences = co_await opening;
  platform::Future<void> writing =
      preferences.setString(std::string(kLineItemTableColumnWidthsKey), encodeLineItemTableColumnWidths(widths));
  co_await writing;
}

}  // namespace tessarel
