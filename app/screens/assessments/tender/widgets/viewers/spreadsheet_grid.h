#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtkmm/drawingarea.h>

#include "app/screens/assessments/tender/widgets/viewers/spreadsheet_readers.h"
#include "shared/src/theme/color.h"

namespace tessarel {

// The cell geometry of a sheet, without a window: column widths between 80 and 300 pixels by their widest cell and
// row heights of one to three lines. The first kMeasuredRows rows are measured with `textWidth`; later rows are
// estimated from their length at the font's mean character width, so that a sheet of any size lays out in one cheap
// pass over its cells. Pure.
struct SpreadsheetGridLayout {
  static constexpr double kMinColumnWidth = 80;
  static constexpr double kMaxColumnWidth = 300;
  static constexpr double kPadding = 8;
  static constexpr int kMaxLines = 3;
  static constexpr std::size_t kMeasuredRows = 300;

  std::size_t columnCount = 0;
  std::vector<double> columnStarts;  // columnCount + 1 edges, the first 0
  std::vector<double> rowStarts;     // rows + 1 edges, the first 0

  [[nodiscard]] static SpreadsheetGridLayout of(const SpreadsheetReaders::Rows& rows,
                                                const std::function<double(const std::string&)>& textWidth,
                                                double charWidth, double lineHeight);
  [[nodiscard]] double width() const { return columnStarts.empty() ? 0 : columnStarts.back(); }
  [[nodiscard]] double height() const { return rowStarts.empty() ? 0 : rowStarts.back(); }
  // The half-open ranges of rows and columns that meet [from, to) in their direction.
  [[nodiscard]] static std::pair<std::size_t, std::size_t> visible(const std::vector<double>& starts, double from,
                                                                   double to);
};

// A sheet drawn cell by cell, only the cells inside the area being painted: GTK 3 has no virtual grid, so the area
// is as large as the table inside its scrolled window. The first row is the header. Main loop only.
class SpreadsheetGrid : public Gtk::DrawingArea {
 public:
  struct Colors {
    Color text, header, headerFill, fill, border;
  };

  SpreadsheetGrid();
  // Shows `rows` (kept by pointer: the owner keeps them alive while shown).
  void setRows(const SpreadsheetReaders::Rows* rows, Colors colors);
  [[nodiscard]] const SpreadsheetGridLayout& layout() const { return layout_; }
  // How many cells the last paint drew.
  [[nodiscard]] std::size_t lastPaintedCells() const { return lastPaintedCells_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  const SpreadsheetReaders::Rows* rows_ = nullptr;
  Colors colors_{};
  SpreadsheetGridLayout layout_;
  std::size_t lastPaintedCells_ = 0;
};

}  // namespace tessarel
