#pragma once

#include "shared/src/widgets/cell_grid.h"

namespace tessarel {

// The spreadsheet viewer's sheet: a CellGrid whose first row is the header, each row of up to three lines. Main loop
// only.
//
// Widget name: "spreadsheet_grid".
class SpreadsheetGrid : public CellGrid {
 public:
  static constexpr int kMaxLines = 3;

  SpreadsheetGrid();
};

}  // namespace tessarel
