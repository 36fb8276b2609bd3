#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtkmm/drawingarea.h>

#include "shared/src/theme/color.h"
#include "shared/src/utils/text_cell.h"

namespace tessarel {

// The cell geometry of a table, without a window: column widths between 80 and 300 pixels by their widest cell and
// row heights of one to `maxLines` lines. The short cells of the first kMeasuredRows rows are measured with
// `textWidth`; later rows and longer texts, which take the widest column anyway, are estimated from their length at
// the font's mean character width, so that a table of any size lays out in one cheap pass over its cells. Only the
// shown part of a cell's text (shownText) is looked at. Pure.
struct CellGridLayout {
  static constexpr double kMinColumnWidth = 80;
  static constexpr double kMaxColumnWidth = 300;
  static constexpr double kPadding = 8;
  static constexpr std::size_t kMeasuredRows = 300;
  static constexpr std::size_t kMaxMeasuredBytes = 256;
  // The most of a cell's text that is laid out and drawn, more than its lines can show: a long text would cost
  // seconds a paint, and the toolkit aborts the process for a text of a hundred megabytes.
  static constexpr std::size_t kMaxShownBytes = 2048;

  std::size_t columnCount = 0;
  std::vector<double> columnStarts;  // columnCount + 1 edges, the first 0
  std::vector<double> rowStarts;     // rows + 1 edges, the first 0

  [[nodiscard]] static CellGridLayout of(const TextCellRows& rows,
                                         const std::function<double(std::string_view)>& textWidth, double charWidth,
                                         double lineHeight, int maxLines);
  [[nodiscard]] double width() const { return columnStarts.empty() ? 0 : columnStarts.back(); }
  [[nodiscard]] double height() const { return rowStarts.empty() ? 0 : rowStarts.back(); }
  // The half-open ranges of rows and columns that meet [from, to) in their direction.
  [[nodiscard]] static std::pair<std::size_t, std::size_t> visible(const std::vector<double>& starts, double from,
                                                                   double to);
  // The start of `text` that a cell shows: all of it up to kMaxShownBytes, else that many bytes at most, cut between
  // two characters; `cut` says whether any was left out.
  [[nodiscard]] static std::string_view shownText(const std::string& text, bool& cut);
  // The cell at a point of the table, or none outside every cell.
  [[nodiscard]] std::optional<std::pair<std::size_t, std::size_t>> cellAt(double x, double y) const;
};

// A table drawn cell by cell, only the cells inside the area being painted: GTK 3 has no virtual grid, so the area is
// as large as the table inside its scrolled window. A cell shows at most CellGridLayout::kMaxShownBytes of its text,
// ending in "…" when cut; a double click on a cut cell asks for the whole text (`onWholeText`, when given). Main
// loop only.
class CellGrid : public Gtk::DrawingArea {
 public:
  struct Colors {
    Color text, header, headerFill, fill, border;
  };
  struct Style {
    // The first row is a header: bold, on its own fill.
    bool headerRow = true;
    int maxLines = 3;
  };

  explicit CellGrid(Style style);
  // Shows `rows` (kept by pointer: the owner keeps them alive while shown).
  void setRows(const TextCellRows* rows, Colors colors);
  // Draws the rows shown in new colours.
  void setColors(Colors colors);
  // Called with a cut cell's whole text on a double click on it.
  void onWholeText(std::function<void(const std::string&)> handler) { onWholeText_ = std::move(handler); }
  [[nodiscard]] const CellGridLayout& layout() const { return layout_; }
  // How many cells the last paint drew.
  [[nodiscard]] std::size_t lastPaintedCells() const { return lastPaintedCells_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;

 private:
  bool queryTooltip(int x, int y, const Glib::RefPtr<Gtk::Tooltip>& tooltip);
  // The cell under a point whose text is cut, or null.
  [[nodiscard]] const TextCell* cutCellAt(double x, double y) const;

  Style style_;
  const TextCellRows* rows_ = nullptr;
  Colors colors_{};
  CellGridLayout layout_;
  std::function<void(const std::string&)> onWholeText_;
  std::size_t lastPaintedCells_ = 0;
};

}  // namespace tessarel
