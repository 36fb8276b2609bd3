#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "shared/src/widgets/files/spreadsheet_grid.h"
#include "shared/src/widgets/files/spreadsheet_loader.h"

namespace tessarel {

class AssessmentFile;
struct ThemeData;

// A workbook or CSV file of an assessment, one sheet at a time, under the viewer toolbar: "Loading spreadsheet...",
// the failure with "Retry", "This sheet is empty", or the grid with both scrollbars always shown. A cell whose text
// is too long to draw whole copies it to the clipboard on a double click ("Copied the whole cell text"). The host
// rebuilds it through update(); a new file id reloads, a new sheet index only redraws. Main loop only.
//
// Widget names: "spreadsheet_viewer", "spreadsheet_viewer_loading", "spreadsheet_viewer_error",
// "spreadsheet_viewer_error_text", "spreadsheet_viewer_retry", "spreadsheet_viewer_empty",
// "spreadsheet_viewer_scroller", "spreadsheet_grid".
class SpreadsheetViewer : public Gtk::Box {
 public:
  SpreadsheetViewer(std::shared_ptr<AssessmentFile> file, int selectedPage,
                    std::function<void(int)> onTotalPagesChanged,
                    std::function<void(const std::vector<std::string>&)> onSheetNamesChanged);

  void update(std::shared_ptr<AssessmentFile> file, int selectedPage);

  [[nodiscard]] const SpreadsheetLoader& loader() const { return loader_; }
  [[nodiscard]] SpreadsheetGrid& grid() { return grid_; }

 private:
  void rebuild();
  void applyTheme(const ThemeData& theme);
  static platform::Future<void> copyWholeText(SpreadsheetViewer* self, platform::CancellationToken owner,
                                              std::string text);

  std::function<void(int)> onTotalPagesChanged_;
  std::function<void(const std::vector<std::string>&)> onSheetNamesChanged_;
  int selectedPage_ = 0;
  Gtk::Box toolbarSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Stack content_;
  Gtk::Box loading_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Spinner spinner_;
  Gtk::Label loadingText_;
  Gtk::Box error_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Label errorIcon_;
  Gtk::Label errorText_;
  Gtk::Button retry_{"Retry"};
  Gtk::Box empty_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Label emptyIcon_;
  Gtk::Label emptyText_;
  Gtk::ScrolledWindow scroller_;
  SpreadsheetGrid grid_;
  SpreadsheetGrid::Colors gridColors_{};
  std::string shownToolbar_;
  platform::CancellationScope scope_;
  // Last: its callbacks touch the widgets above, and it goes first.
  SpreadsheetLoader loader_;
};

}  // namespace tessarel
