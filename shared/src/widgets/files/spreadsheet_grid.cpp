/*
 * Hands the header-row and line-limit settings to the base grid at construction.
 */
#include "shared/src/widgets/files/spreadsheet_grid.h"

namespace tessarel {

SpreadsheetGrid::SpreadsheetGrid() : CellGrid(Style{.headerRow = true, .maxLines = kMaxLines}) {
  set_name("spreadsheet_grid");
}

}  // namespace tessarel
