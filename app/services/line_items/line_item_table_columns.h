#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/async/future.h"

namespace tessarel {

// The grid's columns, in their fixed order: the order of the header, the cells, the table width and the stored
// widths.
enum class LineItemTableColumn { name, quantity, unit, unitPrice, sources, margin, cost, actions };
inline constexpr std::size_t kLineItemTableColumnCount = 8;

// The fields a cell edits, in the order navigation walks them within a row. A field's name is also its key in a
// saved patch ("unitPrice"), and each shows in the column of the same name.
enum class LineItemTableField { name, quantity, unit, unitPrice, margin, cost };
inline constexpr std::array<LineItemTableField, 6> kLineItemTableFields = {
    LineItemTableField::name,      LineItemTableField::quantity, LineItemTableField::unit,
    LineItemTableField::unitPrice, LineItemTableField::margin,   LineItemTableField::cost};

struct LineItemTableColumnSpec {
  std::string_view name;  // the member name, as keyed in views and stored widths
  double defaultWidth = 0;
  double minimumWidth = 0;
  double maximumWidth = 0;
  bool rightAligned = false;
};

[[nodiscard]] const LineItemTableColumnSpec& lineItemTableColumnSpec(LineItemTableColumn column);
[[nodiscard]] LineItemTableColumn lineItemTableColumnAt(std::size_t index);
[[nodiscard]] std::string_view lineItemTableFieldName(LineItemTableField field);
[[nodiscard]] LineItemTableColumn lineItemTableColumnOf(LineItemTableField field);
// "Name", "Quantity", "Unit", "Unit price", "Sources", "Margin" or "Markup", "Total", and "" over the actions.
[[nodiscard]] std::string_view lineItemTableHeaderLabel(LineItemTableColumn column, bool showMarkup);

// Logical pixels per column, in column order; every column always has one.
using LineItemTableColumnWidths = std::array<double, kLineItemTableColumnCount>;

// The lane in front of every row and of the header while rows can be dragged.
inline constexpr double kLineItemTableDragLaneWidth = 24;
inline constexpr double kLineItemTableRowHeight = 48;
inline constexpr double kLineItemTableHeaderHeight = 42;

[[nodiscard]] LineItemTableColumnWidths defaultLineItemTableColumnWidths();
[[nodiscard]] double clampLineItemTableColumnWidth(LineItemTableColumn column, double width);
// The sum of the widths, plus the drag lane when rows can be dragged.
[[nodiscard]] double lineItemTableWidth(const LineItemTableColumnWidths& widths, bool dragLane);
// The left edge of a column within a row.
[[nodiscard]] double lineItemTableColumnStart(const LineItemTableColumnWidths& widths, LineItemTableColumn column,
                                              bool dragLane);

// Where a scroll must go so that [start, end) is in the viewport: the start when it lies before the offset, the end
// less the viewport when it lies beyond, clamped to 0..maxOffset; none when it is in view already.
[[nodiscard]] std::optional<double> lineItemTableScrollTarget(double start, double end, double offset, double viewport,
                                                              double maxOffset);

// The preferences key of the stored widths: one JSON object text from column name to width.
inline constexpr std::string_view kLineItemTableColumnWidthsKey = "line_item_table_column_widths_v1";

// The stored text read over the defaults: a missing key keeps its default, a width out of range is clamped, a key
// that names no column is ignored. Text that is no JSON object, or a value that is no number, throws (FormatError
// or JsonTypeError) and the caller keeps the defaults.
[[nodiscard]] LineItemTableColumnWidths decodeLineItemTableColumnWidths(std::string_view text);
// Every column, in column order: {"name":360.0,...}.
[[nodiscard]] std::string encodeLineItemTableColumnWidths(const LineItemTableColumnWidths& widths);

// The stored widths, or none when nothing is stored or what is stored is invalid; the latter logs the warning
// "Ignoring invalid line-item table column widths: " and the error.
[[nodiscard]] platform::Future<std::optional<LineItemTableColumnWidths>> loadLineItemTableColumnWidths();
// Writes all eight widths; a later write replaces an earlier one.
[[nodiscard]] platform::Future<void> persistLineItemTableColumnWidths(LineItemTableColumnWidths widths);

}  // namespace tessarel
