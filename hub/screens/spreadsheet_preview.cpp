/*
 * Shows one sheet of a workbook at a time, with the loader as the source of names, rows, progress
 * and errors. A loader callback, a new sheet choice or a later theme change leads to rebuild(),
 * which renews the toolbar if the sheet names changed and then switches the stack between the grid
 * and a state page. selected_ is the index that the chooser sets and rebuild() reads.
 */
#include "hub/screens/spreadsheet_preview.h"

#include <algorithm>
#include <utility>

#include "hub/providers/file_preview_rules.h"
#include "hub/screens/file_preview_parts.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

tessarel::SpreadsheetLoader::Options previewOptions() {
  return {.missingFileText = missingFileText(PreviewPane::spreadsheet),
          .logPrefix = *loadFailedLog(PreviewPane::spreadsheet),
          .csvByKind = true,
          .rawFailurePrefix = "Exception: "};
}

}  // namespace

SpreadsheetPreview::SpreadsheetPreview(FilePreviewItem item)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      item_(std::move(item)),
      file_(std::make_shared<tessarel::AssessmentFile>(item_.s3Object, item_.fileId, item_.name)),
      loader_({{}, {}, [this] { rebuild(); }}, previewOptions()) {
  set_name("file_preview_spreadsheet");
  pack_start(toolbarSlot_, false, false);
  pack_start(content_, true, true);
  content_.add(stateSlot_, "state");
  scroller_.set_name("file_preview_sheet_scroller");
  scroller_.set_policy(Gtk::POLICY_ALWAYS, Gtk::POLICY_ALWAYS);
  scroller_.set_overlay_scrolling(false);
  grid_.set_halign(Gtk::ALIGN_START);
  grid_.set_valign(Gtk::ALIGN_START);
  scroller_.add(grid_);
  content_.add(scroller_, "table");
  tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData& theme) {
    const tessarel::ColorScheme& scheme = theme.colorScheme;
    colors_ = {scheme.onSurface, scheme.onSurface, scheme.surfaceContainerHighest, scheme.surface, theme.dividerColor};
    // Until the first rebuild() has made the toolbar, a theme callback only stores the colours.
    if (toolbarShown_) rebuild();
  });
  // A stack switches only to a visible child, so both pages are shown before setFile() can bring
  // the first rebuild().
  show_all();
  loader_.setFile(file_);
}

SpreadsheetPreview::~SpreadsheetPreview() = default;

void SpreadsheetPreview::selectSheet(int index) {
  if (index == selected_) return;
  selected_ = index;
  rebuild();
}

void SpreadsheetPreview::rebuildToolbar() {
  const std::vector<std::string>& names = loader_.loading() ? std::vector<std::string>() : loader_.sheetNames();
  // A sheet choice arrives here from inside the chooser's own changed signal; with unchanged names
  // this return keeps that chooser from being discarded while it is still emitting.
  if (toolbarShown_ && names == shownNames_) return;
  toolbarShown_ = true;
  shownNames_ = names;
  tessarel::discardChildren(toolbarSlot_);
  std::vector<Gtk::Widget*> trailing;
  if (names.size() > 1) {
    auto* chooser = Gtk::make_managed<Gtk::ComboBoxText>();
    chooser->set_name("file_preview_sheet_chooser");
    for (const std::string& name : names) chooser->append(name);
    // Set before the signal is connected, so filling the chooser doesn't call selectSheet().
    chooser->set_active(selected_);
    chooser->signal_changed().connect([this, chooser] { selectSheet(chooser->get_active_row_number()); });
    trailing.push_back(chooser);
  }
  auto* toolbar = Gtk::make_managed<PreviewToolbar>(item_, tessarel::SupportedFileType::xlsx,
                                                    previewLabel(PreviewPane::spreadsheet, item_), trailing);
  toolbarSlot_.pack_start(*toolbar, false, false);
  toolbar->show_all();
}

void SpreadsheetPreview::rebuild() {
  rebuildToolbar();
  auto showState = [this](Gtk::Widget* state) {
    // The grid was given a pointer to the loader's rows, so it is emptied before a state page
    // takes its place.
    grid_.setRows(nullptr, colors_);
    tessarel::discardChildren(stateSlot_);
    stateSlot_.pack_start(*state, true, true);
    state->show_all();
    content_.set_visible_child(stateSlot_);
  };
  if (loader_.loading()) {
    // A finished load may bring fewer sheets than before, so the choice returns to the first.
    selected_ = 0;
    showState(makeLoadingPreview());
    return;
  }
  if (loader_.error()) {
    showState(makeErrorPreview(*loader_.error(), [this] {
      selected_ = 0;
      loader_.reload();
    }));
    return;
  }
  // The chooser reports -1 when no row is active; max() turns that into sheet 0 before the cast,
  // which would otherwise give a huge index.
  const auto page = static_cast<std::size_t>(std::max(selected_, 0));
  const tessarel::SpreadsheetLoader::Rows& rows = loader_.currentSheetData(page);
  if (rows.empty()) {
    Gtk::Widget* empty = makeEmptyPreview("This sheet is empty");
    empty->set_name("file_preview_sheet_empty");
    showState(empty);
    return;
  }
  grid_.setRows(&rows, colors_);
  content_.set_visible_child(scroller_);
}

}  // namespace cadix
