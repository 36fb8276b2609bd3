/*
 * Lays out a table once and then paints just the part of it that needs painting. setRows()
 * measures with the widget's font, has SpreadsheetGridLayout::of() turn the rows into running
 * column and row edges, and requests a widget as large as the table. on_draw() looks up the clip
 * area in those edges with visible(), draws the cells found there and then the borders. Each edge
 * is the start of a 1 pixel border line, and layout and painting must agree on that and on the
 * paddings.
 */
#include "app/screens/assessments/tender/widgets/viewers/spreadsheet_grid.h"

#include <glib.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>

namespace tessarel {
namespace {

constexpr double kLinePadding = 6;

void setSource(const Cairo::RefPtr<Cairo::Context>& cr, Color color) {
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
}

// Counts code points, not bytes, so that accented or non-Latin text is not estimated too wide.
std::size_t characters(const std::string& text) {
  return static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
}

}  // namespace

// Settles all column widths before the first row height, since the number of lines in a row
// depends on them. Rows may differ in length: the longest sets the column count.
SpreadsheetGridLayout SpreadsheetGridLayout::of(const SpreadsheetReaders::Rows& rows,
                                                const std::function<double(const std::string&)>& textWidth,
                                                double charWidth, double lineHeight) {
  SpreadsheetGridLayout layout;
  for (const auto& row : rows) layout.columnCount = std::max(layout.columnCount, row.size());
  std::vector<double> widths(layout.columnCount, kMinColumnWidth);
  // The widest single-line text of each cell, measured or estimated; reused for the row heights.
  std::vector<std::vector<double>> measured(std::min(rows.size(), kMeasuredRows));
  auto wantedWidth = [&](std::size_t r, std::size_t c) {
    if (r < measured.size()) return measured[r][c];
    return static_cast<double>(characters(rows[r][c])) * charWidth;
  };
  for (std::size_t r = 0; r < measured.size(); ++r) {
    for (const std::string& cell : rows[r]) measured[r].push_back(cell.empty() ? 0 : textWidth(cell));
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      // The current width is the lower bound, so a column never shrinks: from 80, a text of 100
      // gives 116, a later one of 40 leaves 116, and one of 400 stops at 300.
      widths[c] = std::clamp(wantedWidth(r, c) + 2 * kPadding, widths[c], kMaxColumnWidth);
    }
  }
  layout.columnStarts.assign(1, 0);
  // The extra pixel is the border line: widths 80 and 116 give the edges 0, 81 and 198.
  for (const double width : widths) layout.columnStarts.push_back(layout.columnStarts.back() + width + 1);
  layout.rowStarts.assign(1, 0);
  if (layout.columnCount == 0) return layout;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    int lines = 1;
    for (std::size_t c = 0; c < row.size() && lines < kMaxLines; ++c) {
      // Between 64 and 284, so never a zero divisor. At 284, a text of 400 wants 480 after the
      // extra fifth and takes 2 lines.
      const double inner = widths[c] - 2 * kPadding;
      // A word wrapped to the next line leaves part of a line unused: allow a fifth more.
      const double wanted = wantedWidth(r, c) * (wantedWidth(r, c) > inner ? 1.2 : 1.0);
      const int breaks = static_cast<int>(std::count(row[c].begin(), row[c].end(), '\n'));
      lines = std::max({lines, static_cast<int>(std::ceil(wanted / inner)), breaks + 1});
    }
    lines = std::min(lines, kMaxLines);
    layout.rowStarts.push_back(layout.rowStarts.back() + lines * lineHeight + 2 * kLinePadding + 1);
  }
  return layout;
}

// `starts` must ascend. With the edges 0, 81 and 198, the span from 100 to 198 gives {1, 2}: the
// last edge at or before 100 opens the range and the first edge not below 198 closes it. A span
// past the table gives an empty range at its end, so both results stay valid indices into
// `starts`.
std::pair<std::size_t, std::size_t> SpreadsheetGridLayout::visible(const std::vector<double>& starts, double from,
                                                                   double to) {
  if (starts.size() < 2) return {0, 0};
  const auto first = std::upper_bound(starts.begin(), starts.end(), from);
  const auto last = std::lower_bound(starts.begin(), starts.end(), to);
  const std::size_t begin = first == starts.begin() ? 0 : static_cast<std::size_t>(first - starts.begin()) - 1;
  const std::size_t end = std::min(static_cast<std::size_t>(last - starts.begin()), starts.size() - 1);
  return {std::min(begin, end), end};
}

SpreadsheetGrid::SpreadsheetGrid() { set_name("spreadsheet_grid"); }

// The layout is computed here and nowhere else, so rows changed in place need another call. Null
// `rows` give an empty layout and a size request of zero.
void SpreadsheetGrid::setRows(const SpreadsheetReaders::Rows* rows, Colors colors) {
  rows_ = rows;
  colors_ = colors;
  const Glib::RefPtr<Pango::Context> context = get_pango_context();
  const Pango::FontMetrics metrics = context->get_metrics(context->get_font_description());
  // Pango reports in units of 1/PANGO_SCALE pixel, while the layout counts in pixels.
  const double charWidth = metrics.get_approximate_char_width() / static_cast<double>(PANGO_SCALE);
  const double lineHeight = (metrics.get_ascent() + metrics.get_descent()) / static_cast<double>(PANGO_SCALE);
  const Glib::RefPtr<Pango::Layout> probe = create_pango_layout("");
  Pango::FontDescription bold = get_pango_context()->get_font_description();
  bold.set_weight(Pango::WEIGHT_BOLD);
  probe->set_font_description(bold);  // the header's weight: wide enough for every row
  auto textWidth = [&probe](const std::string& text) {
    probe->set_text(text);
    int width = 0;
    int height = 0;
    probe->get_pixel_size(width, height);
    return static_cast<double>(width);
  };
  layout_ = rows_ ? SpreadsheetGridLayout::of(*rows_, textWidth, charWidth, lineHeight) : SpreadsheetGridLayout{};
  // The last edge has a border line of its own, one pixel beyond the layout's width and height.
  const double border = layout_.columnCount ? 1 : 0;
  set_size_request(static_cast<int>(std::ceil(layout_.width() + border)),
                   static_cast<int>(std::ceil(layout_.height() + border)));
  queue_draw();
}

bool SpreadsheetGrid::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  lastPaintedCells_ = 0;
  if (!rows_ || layout_.columnCount == 0) return true;
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  cr->get_clip_extents(x1, y1, x2, y2);
  const auto [rowBegin, rowEnd] = SpreadsheetGridLayout::visible(layout_.rowStarts, y1, y2);
  const auto [columnBegin, columnEnd] = SpreadsheetGridLayout::visible(layout_.columnStarts, x1, x2);
  const Glib::RefPtr<Pango::Layout> text = create_pango_layout("");
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  // A negative height limits the lines of each paragraph, not of the whole text, so a cell with
  // many line breaks can still run past its row; the clip below cuts it off.
  text->set_height(-SpreadsheetGridLayout::kMaxLines);
  text->set_wrap(Pango::WRAP_WORD_CHAR);
  Pango::FontDescription bold = get_pango_context()->get_font_description();
  bold.set_weight(Pango::WEIGHT_BOLD);
  const Pango::FontDescription regular = get_pango_context()->get_font_description();
  for (std::size_t r = rowBegin; r < rowEnd; ++r) {
    const bool header = r == 0;
    const double top = layout_.rowStarts[r] + 1;
    const double height = layout_.rowStarts[r + 1] - layout_.rowStarts[r] - 1;
    const double left = layout_.columnStarts[columnBegin] + 1;
    const double right = layout_.columnStarts[columnEnd];
    // One fill for the whole row runs over the inner column borders, which is why the borders are
    // drawn last.
    setSource(cr, header ? colors_.headerFill : colors_.fill);
    cr->rectangle(left, top, right - left, height);
    cr->fill();
    text->set_font_description(header ? bold : regular);
    const auto& row = (*rows_)[r];
    for (std::size_t c = columnBegin; c < columnEnd; ++c) {
      // Counted before the skip, so blank cells and places past the end of a short row count as
      // well.
      ++lastPaintedCells_;
      if (c >= row.size() || row[c].empty()) continue;
      const double cellLeft = layout_.columnStarts[c] + 1;
      const double cellWidth = layout_.columnStarts[c + 1] - layout_.columnStarts[c] - 1;
      text->set_text(row[c]);
      text->set_width(static_cast<int>((cellWidth - 2 * SpreadsheetGridLayout::kPadding) * PANGO_SCALE));
      // Clips intersect, so without save and restore the next cell would be cut to nothing.
      cr->save();
      cr->rectangle(cellLeft, top, cellWidth, height);
      cr->clip();
      setSource(cr, header ? colors_.header : colors_.text);
      cr->move_to(cellLeft + SpreadsheetGridLayout::kPadding, top + kLinePadding);
      text->show_in_cairo_context(cr);
      cr->restore();
    }
  }
  // Borders: every edge in the painted range, 1 pixel wide.
  setSource(cr, colors_.border);
  const double top = layout_.rowStarts[rowBegin];
  const double bottom = layout_.rowStarts[rowEnd] + 1;
  for (std::size_t c = columnBegin; c <= columnEnd; ++c) {
    cr->rectangle(layout_.columnStarts[c], top, 1, bottom - top);
  }
  const double left = layout_.columnStarts[columnBegin];
  const double right = layout_.columnStarts[columnEnd] + 1;
  for (std::size_t r = rowBegin; r <= rowEnd; ++r) cr->rectangle(left, layout_.rowStarts[r], right - left, 1);
  cr->fill();
  return true;
}

}  // namespace tessarel
