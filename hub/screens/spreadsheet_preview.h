#pragma once

#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/models/file_preview_item.h"
#include "shared/src/widgets/files/spreadsheet_grid.h"
#include "shared/src/widgets/files/spreadsheet_loader.h"

namespace tessarel {
class AssessmentFile;
}

namespace cadix {

// A workbook or CSV file of the module's preview, one sheet at a time, drawn by the spreadsheet grid (no widget per
// cell) with both scrollbars always shown; a chooser of the sheets in workbook order when there are more than one.
// Read on the worker pool from the stored bytes: CSV by the detected kind, else the workbook reader, else the raw
// reader. Choosing a sheet keeps the scroll position. Main loop only.
//
// Widget names: "file_preview_spreadsheet", "file_preview_sheet_chooser", "file_preview_sheet_scroller",
// "spreadsheet_grid", "file_preview_sheet_empty", plus the shared "file_preview_loading" and "file_preview_error".
class SpreadsheetPreview : public Gtk::Box {
 public:
  explicit SpreadsheetPreview(FilePreviewItem item);
  ~SpreadsheetPreview() override;

  [[nodiscard]] const tessarel::SpreadsheetLoader& loader() const { return loader_; }
  [[nodiscard]] int selectedSheet() const { return selected_; }
  void selectSheet(int index);
  [[nodiscard]] tessarel::SpreadsheetGrid& grid() { return grid_; }

 private:
  void rebuild();
  void rebuildToolbar();
  void applyTheme();

  FilePreviewItem item_;
  std::shared_ptr<tessarel::AssessmentFile> file_;
  int selected_ = 0;
  Gtk::Box toolbarSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  std::vector<std::string> shownNames_;
  bool toolbarShown_ = false;
  Gtk::Stack content_;
  Gtk::Box stateSlot_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::ScrolledWindow scroller_;
  tessarel::SpreadsheetGrid grid_;
  tessarel::SpreadsheetGrid::Colors colors_{};
  // Last: its callbacks touch the widgets above, and it goes first.
  tessarel::SpreadsheetLoader loader_;
};

}  // namespace cadix
