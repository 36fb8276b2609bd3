/*
 * Lays a table out once in setRows() and then paints, hit-tests and shows tooltips from that
 * stored geometry. The geometry is two lists of edges, one for columns and one for rows; each cell
 * begins with a border 1 pixel wide at its edge, and its inside follows. Painting turns the clip
 * area into ranges of rows and columns and draws only those. Layout and painting both take their
 * text from shownText(), so they agree on where a long cell ends.
 */
#include "shared/src/widgets/cell_grid.h"

#include <glib.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <cmath>

namespace tessarel {
namespace {

// The space above and below a cell's text: it counts twice in the row height and once in the
// text's position.
constexpr double kLinePadding = 6;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

void setSource(const Cairo::RefPtr<Cairo::Context>& cr, Color color) {
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
}

std::size_t characters(std::string_view text) {
  return static_cast<std::size_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
}

}  // namespace

std::string_view CellGridLayout::shownText(const std::string& text, bool& cut) {
  cut = text.size() > kMaxShownBytes;
  if (!cut) return text;
  // Steps back over UTF-8 continuation bytes so that no character is split. If a three-byte
  // character starts at byte 2047, byte 2048 is a continuation, and the cut moves to 2047 and
  // drops the character whole. The result points into `text` and lives no longer than it.
  std::size_t end = kMaxShownBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return std::string_view(text).substr(0, end);
}

CellGridLayout CellGridLayout::of(const TextCellRows& rows, const std::function<double(std::string_view)>& textWidth,
                                  double charWidth, double lineHeight, int maxLines) {
  CellGridLayout layout;
  // Rows may differ in length: the longest sets the column count, and shorter ones simply lack
  // their last cells.
  for (const auto& row : rows) layout.columnCount = std::max(layout.columnCount, row.size());
  std::vector<double> widths(layout.columnCount, kMinColumnWidth);
  bool cut = false;
  // The widest single-line text of each cell, measured or estimated; reused for the row heights.
  std::vector<std::vector<double>> measured(std::min(rows.size(), kMeasuredRows));
  auto estimated = [&](std::string_view shown) { return static_cast<double>(characters(shown)) * charWidth; };
  auto wantedWidth = [&](std::size_t r, std::size_t c) {
    if (r < measured.size()) return measured[r][c];
    return estimated(shownText(rows[r][c].text(), cut));
  };
  for (std::size_t r = 0; r < measured.size(); ++r) {
    for (const TextCell& cell : rows[r]) {
      const std::string_view shown = shownText(cell.text(), cut);
      measured[r].push_back(shown.empty()                       ? 0
                            : shown.size() <= kMaxMeasuredBytes ? textWidth(shown)
                                                                : estimated(shown));
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      // The lower bound is the width so far, so a column only grows. Texts 100, 50 and 400 wide
      // take it from 80 to 116, leave it there, then stop it at 300.
      widths[c] = std::clamp(wantedWidth(r, c) + 2 * kPadding, widths[c], kMaxColumnWidth);
    }
  }
  layout.columnStarts.assign(1, 0);
  // The 1 is the border: widths of 80 and 116 give the edges 0, 81 and 198.
  for (const double width : widths) layout.columnStarts.push_back(layout.columnStarts.back() + width + 1);
  layout.rowStarts.assign(1, 0);
  // Without columns the row edges stay at the single 0, so the height is 0 even if there are empty
  // rows.
  if (layout.columnCount == 0) return layout;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto& row = rows[r];
    int lines = 1;
    for (std::size_t c = 0; c < row.size() && lines < maxLines; ++c) {
      // At least 64, since no column is narrower than 80, so the division below is never by zero.
      // A text 500 wide in a column of 300 has 284 inside: 500 * 1.2 / 284 rounds up to 3 lines.
      const double inner = widths[c] - 2 * kPadding;
      // A word wrapped to the next line leaves part of a line unused: allow a fifth more.
      const double wanted = wantedWidth(r, c) * (wantedWidth(r, c) > inner ? 1.2 : 1.0);
      const std::string_view shown = shownText(row[c].text(), cut);
      const int breaks = static_cast<int>(std::count(shown.begin(), shown.end(), '\n'));
      lines = std::max({lines, static_cast<int>(std::ceil(wanted / inner)), breaks + 1});
    }
    lines = std::min(lines, maxLines);
    layout.rowStarts.push_back(layout.rowStarts.back() + lines * lineHeight + 2 * kLinePadding + 1);
  }
  return layout;
}

std::pair<std::size_t, std::size_t> CellGridLayout::visible(const std::vector<double>& starts, double from, double to) {
  // A single edge encloses no cell. With the edges 0, 29 and 58, the span 30 to 50 gives {1, 2},
  // which is row 1 alone; a span wholly past 58 gives the empty range {2, 2}.
  if (starts.size() < 2) return {0, 0};
  const auto first = std::upper_bound(starts.begin(), starts.end(), from);
  const auto last = std::lower_bound(starts.begin(), starts.end(), to);
  const std::size_t begin = first == starts.begin() ? 0 : static_cast<std::size_t>(first - starts.begin()) - 1;
  const std::size_t end = std::min(static_cast<std::size_t>(last - starts.begin()), starts.size() - 1);
  return {std::min(begin, end), end};
}

std::optional<std::pair<std::size_t, std::size_t>> CellGridLayout::cellAt(double x, double y) const {
  if (columnCount == 0 || x < 0 || y < 0 || x >= width() || y >= height()) return std::nullopt;
  // upper_bound finds the first edge beyond the point, so the cell is the one before it, and a
  // point on a border belongs to the cell that the border begins. The checks above keep both
  // subtractions from going below zero and both results inside the table.
  const auto row =
      static_cast<std::size_t>(std::upper_bound(rowStarts.begin(), rowStarts.end(), y) - rowStarts.begin());
  const auto column =
      static_cast<std::size_t>(std::upper_bound(columnStarts.begin(), columnStarts.end(), x) - columnStarts.begin());
  return std::pair{row - 1, column - 1};
}

CellGrid::CellGrid(Style style) : style_(style) {
  // A drawing area gets no button presses unless it asks for them, and no tooltip queries without
  // has-tooltip.
  add_events(Gdk::BUTTON_PRESS_MASK);
  set_has_tooltip(true);
  signal_query_tooltip().connect(
      [this](int x, int y, bool, const Glib::RefPtr<Gtk::Tooltip>& tooltip) { return queryTooltip(x, y, tooltip); });
}

void CellGrid::setRows(const TextCellRows* rows, Colors colors) {
  rows_ = rows;
  colors_ = colors;
  const Glib::RefPtr<Pango::Context> context = get_pango_context();
  const Pango::FontMetrics metrics = context->get_metrics(context->get_font_description());
  const double charWidth = metrics.get_approximate_char_width() / static_cast<double>(PANGO_SCALE);
  const double lineHeight = (metrics.get_ascent() + metrics.get_descent()) / static_cast<double>(PANGO_SCALE);
  const Glib::RefPtr<Pango::Layout> probe = create_pango_layout("");
  Pango::FontDescription bold = get_pango_context()->get_font_description();
  bold.set_weight(Pango::WEIGHT_BOLD);
  if (style_.headerRow) probe->set_font_description(bold);  // the header's weight: wide enough for every row
  auto textWidth = [&probe](std::string_view text) {
    probe->set_text(Glib::ustring(text.data(), text.data() + text.size()));
    int width = 0;
    int height = 0;
    probe->get_pixel_size(width, height);
    return static_cast<double>(width);
  };
  // Null rows clear the layout, which shrinks the area to nothing and leaves on_draw() nothing to
  // paint.
  layout_ = rows_ ? CellGridLayout::of(*rows_, textWidth, charWidth, lineHeight, style_.maxLines) : CellGridLayout{};
  // The edges count only the border before each cell; this adds the one that closes the table on
  // the right and at the bottom.
  const double border = layout_.columnCount ? 1 : 0;
  set_size_request(static_cast<int>(std::ceil(layout_.width() + border)),
                   static_cast<int>(std::ceil(layout_.height() + border)));
  queue_draw();
}

void CellGrid::setColors(Colors colors) {
  colors_ = colors;
  // Colours do not affect the geometry, so a repaint is enough.
  queue_draw();
}

const TextCell* CellGrid::cutCellAt(double x, double y) const {
  if (!rows_) return nullptr;
  const auto cell = layout_.cellAt(x, y);
  // cellAt() knows only the full grid, so a point in the missing part of a short row has to be
  // caught here.
  if (!cell || cell->first >= rows_->size() || cell->second >= (*rows_)[cell->first].size()) return nullptr;
  const TextCell& found = (*rows_)[cell->first][cell->second];
  return found.text().size() > CellGridLayout::kMaxShownBytes ? &found : nullptr;
}

bool CellGrid::on_button_press_event(GdkEventButton* event) {
  // Returning false passes the event on, so single clicks and double clicks on uncut cells still
  // reach the parent widgets.
  if (event->type != GDK_2BUTTON_PRESS || event->button != 1 || !onWholeText_) return false;
  const TextCell* cell = cutCellAt(event->x, event->y);
  if (!cell) return false;
  onWholeText_(cell->text());
  return true;
}

bool CellGrid::queryTooltip(int x, int y, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
  if (!onWholeText_ || !cutCellAt(x, y)) return false;
  tooltip->set_text("Double-click to copy the whole text");
  return true;
}

bool CellGrid::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  lastPaintedCells_ = 0;
  if (!rows_ || layout_.columnCount == 0) return true;
  double x1 = 0;
  double y1 = 0;
  double x2 = 0;
  double y2 = 0;
  cr->get_clip_extents(x1, y1, x2, y2);
  const auto [rowBegin, rowEnd] = CellGridLayout::visible(layout_.rowStarts, y1, y2);
  const auto [columnBegin, columnEnd] = CellGridLayout::visible(layout_.columnStarts, x1, x2);
  const Glib::RefPtr<Pango::Layout> text = create_pango_layout("");
  text->set_ellipsize(Pango::ELLIPSIZE_END);
  // A negative height is a number of lines for each paragraph, not for the whole text.
  text->set_height(-style_.maxLines);
  text->set_wrap(Pango::WRAP_WORD_CHAR);
  Pango::FontDescription bold = get_pango_context()->get_font_description();
  bold.set_weight(Pango::WEIGHT_BOLD);
  const Pango::FontDescription regular = get_pango_context()->get_font_description();
  for (std::size_t r = rowBegin; r < rowEnd; ++r) {
    const bool header = style_.headerRow && r == 0;
    // Starts after the border. The fill runs across the borders between columns, which is why the
    // borders are drawn last.
    const double top = layout_.rowStarts[r] + 1;
    const double height = layout_.rowStarts[r + 1] - layout_.rowStarts[r] - 1;
    const double left = layout_.columnStarts[columnBegin] + 1;
    const double right = layout_.columnStarts[columnEnd];
    setSource(cr, header ? colors_.headerFill : colors_.fill);
    cr->rectangle(left, top, right - left, height);
    cr->fill();
    text->set_font_description(header ? bold : regular);
    // The ranges come from the stored layout, so the owner must call setRows() again after
    // changing the number of rows.
    const auto& row = (*rows_)[r];
    for (std::size_t c = columnBegin; c < columnEnd; ++c) {
      // Counted before the check below, so empty and missing cells in the painted range are
      // included.
      ++lastPaintedCells_;
      if (c >= row.size() || row[c].empty()) continue;
      const double cellLeft = layout_.columnStarts[c] + 1;
      const double cellWidth = layout_.columnStarts[c + 1] - layout_.columnStarts[c] - 1;
      bool cut = false;
      const std::string_view shown = CellGridLayout::shownText(row[c].text(), cut);
      Glib::ustring shownText(shown.data(), shown.data() + shown.size());
      if (cut) shownText += Glib::ustring(kEllipsis.data(), kEllipsis.data() + kEllipsis.size());
      text->set_text(shownText);
      text->set_width(static_cast<int>((cellWidth - 2 * CellGridLayout::kPadding) * PANGO_SCALE));
      // Text with several line breaks can be taller than its row, so each cell clips its own;
      // restore() lifts the clip before the next one.
      cr->save();
      cr->rectangle(cellLeft, top, cellWidth, height);
      cr->clip();
      setSource(cr, header ? colors_.header : colors_.text);
      cr->move_to(cellLeft + CellGridLayout::kPadding, top + kLinePadding);
      text->show_in_cairo_context(cr);
      cr->restore();
    }
  }
  // Borders: every edge in the painted range, 1 pixel wide.
  setSource(cr, colors_.border);
  const double top = layout_.rowStarts[rowBegin];
  const double bottom = layout_.rowStarts[rowEnd] + 1;
  // The end is included because a range of cells has one more edge than it has cells.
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
