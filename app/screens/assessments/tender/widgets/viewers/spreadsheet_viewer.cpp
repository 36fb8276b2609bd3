/*
 * Shows one sheet of a file by switching a stack between four pages: loading, error, empty and
 * table. The loader holds the file and its load state; two of its callbacks pass the page total
 * and the sheet names to the host, and the third runs rebuild(), which reads that state afresh and
 * picks the page. A page change in update() and a theme change in applyTheme() also go through
 * rebuild(), so what is shown follows from the loader, selectedPage_ and gridColors_.
 */
#include "app/screens/assessments/tender/widgets/viewers/spreadsheet_viewer.h"

#include "app/screens/assessments/tender/widgets/viewers/file_viewer_toolbar.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/clipboard.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

SpreadsheetViewer::SpreadsheetViewer(std::shared_ptr<AssessmentFile> file, int selectedPage,
                                     std::function<void(int)> onTotalPagesChanged,
                                     std::function<void(const std::vector<std::string>&)> onSheetNamesChanged)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      onTotalPagesChanged_(std::move(onTotalPagesChanged)),
      onSheetNamesChanged_(std::move(onSheetNamesChanged)),
      selectedPage_(selectedPage),
      loader_({[this](int total) {
                 if (onTotalPagesChanged_) onTotalPagesChanged_(total);
               },
               [this](const std::vector<std::string>& names) {
                 if (onSheetNamesChanged_) onSheetNamesChanged_(names);
               },
               [this] { rebuild(); }}) {
  set_name("spreadsheet_viewer");
  ensureIconFont();
  pack_start(toolbarSlot_, Gtk::PACK_SHRINK);
  pack_start(content_, Gtk::PACK_EXPAND_WIDGET);

  loading_.set_name("spreadsheet_viewer_loading");
  loading_.set_valign(Gtk::ALIGN_CENTER);
  spinner_.set_size_request(32, 32);
  loading_.pack_start(spinner_, Gtk::PACK_SHRINK);
  loading_.pack_start(loadingText_, Gtk::PACK_SHRINK);
  content_.add(loading_, "loading");

  error_.set_name("spreadsheet_viewer_error");
  error_.set_valign(Gtk::ALIGN_CENTER);
  errorText_.set_name("spreadsheet_viewer_error_text");
  errorText_.set_line_wrap(true);
  errorText_.set_justify(Gtk::JUSTIFY_CENTER);
  // With wrapping on, this caps the label's natural width, so a long message breaks into lines
  // instead of widening the viewer.
  errorText_.set_max_width_chars(60);
  retry_.set_name("spreadsheet_viewer_retry");
  retry_.set_halign(Gtk::ALIGN_CENTER);
  retry_.signal_clicked().connect([this] { loader_.reload(); });
  error_.pack_start(errorIcon_, Gtk::PACK_SHRINK);
  error_.pack_start(errorText_, Gtk::PACK_SHRINK);
  error_.pack_start(retry_, Gtk::PACK_SHRINK);
  content_.add(error_, "error");

  empty_.set_name("spreadsheet_viewer_empty");
  empty_.set_valign(Gtk::ALIGN_CENTER);
  empty_.pack_start(emptyIcon_, Gtk::PACK_SHRINK);
  empty_.pack_start(emptyText_, Gtk::PACK_SHRINK);
  content_.add(empty_, "empty");

  scroller_.set_name("spreadsheet_viewer_scroller");
  scroller_.set_policy(Gtk::POLICY_ALWAYS, Gtk::POLICY_ALWAYS);
  // Overlay scrollbars would be drawn over the cells; without them the bars get room of their own.
  scroller_.set_overlay_scrolling(false);
  grid_.set_halign(Gtk::ALIGN_START);
  grid_.set_valign(Gtk::ALIGN_START);
  grid_.onWholeText(
      [this](const std::string& text) { platform::spawn(scope_, copyWholeText(this, scope_.token(), text)); });
  scroller_.add(grid_);
  content_.add(scroller_, "table");

  followScreenTheme(*this, [this](const ThemeData& theme) { applyTheme(theme); });
  // A GtkStack only switches to a child that is itself visible, so the pages are shown before
  // setFile() can lead to a rebuild().
  show_all();
  loader_.setFile(std::move(file));
}

// Static, with all it needs passed as parameters, because those are kept in the coroutine frame
// while it is suspended. The raw self keeps nothing alive, so after the await it is used only if
// owner has not been cancelled.
platform::Future<void> SpreadsheetViewer::copyWholeText(SpreadsheetViewer* self, platform::CancellationToken owner,
                                                        std::string text) {
  platform::Future<void> copying = copyToClipboard(std::move(text));
  co_await copying;
  if (owner.isCancelled()) co_return;
  showInfoToast(*self, "Copied the whole cell text");
}

void SpreadsheetViewer::update(std::shared_ptr<AssessmentFile> file, int selectedPage) {
  const bool pageChanged = selectedPage != selectedPage_;
  selectedPage_ = selectedPage;
  // Must be worked out before setFile(), which replaces the loader's file and takes the pointer
  // out of the parameter.
  const bool sameFile = file && loader_.file() && file->id == loader_.file()->id;
  loader_.setFile(std::move(file));
  // For another file the redraw is left to the loader's callback. For the same file going from
  // page 0 to page 2 nothing is loaded, so the redraw is done here; clearing the key makes a new
  // toolbar even if the badge text stays the same.
  if (sameFile && pageChanged) {
    shownToolbar_.clear();
    rebuild();
  }
}

void SpreadsheetViewer::applyTheme(const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  gridColors_ = {scheme.onSurface, scheme.onSurface, scheme.surfaceContainerHighest, scheme.surface,
                 theme.dividerColor};
  loadingText_.set_markup(styledText("Loading spreadsheet...", theme.textTheme.bodyMedium, scheme.onSurfaceVariant));
  errorIcon_.set_markup(materialIconMarkup("error_outline", 48, scheme.error));
  emptyIcon_.set_markup(materialIconMarkup("table_chart", 48, scheme.outline));
  emptyText_.set_markup(styledText("This sheet is empty", theme.textTheme.bodyLarge, scheme.onSurfaceVariant));
  // The toolbar key holds no colours, so it is cleared to have the toolbar made again under the
  // new theme. The rebuild also hands the new gridColors_ to the grid.
  shownToolbar_.clear();
  rebuild();
}

void SpreadsheetViewer::rebuild() {
  const std::shared_ptr<AssessmentFile>& file = loader_.file();
  // A negative page becomes 0, since casting -1 to size_t would give a huge index.
  const auto page = static_cast<std::size_t>(std::max(selectedPage_, 0));
  FileViewerToolbar::Fields fields{file ? file->id.value_or("") : std::string(), file ? file->name : std::nullopt,
                                   "Spreadsheet", loader_.isCsv() ? SupportedFileType::csv : SupportedFileType::xlsx,
                                   loader_.chip(page)};
  // The toolbar is replaced only when one of these parts changes, not on each rebuild. The key has
  // to be put together before fields is moved into the new toolbar.
  const std::string key = fields.fileUid + "\n" + fields.title.value_or("") + "\n" + fields.badge.value_or("") +
                          (loader_.isCsv() ? "\ncsv" : "\nxlsx");
  if (key != shownToolbar_) {
    shownToolbar_ = key;
    discardChildren(toolbarSlot_);
    toolbarSlot_.pack_start(*Gtk::make_managed<FileViewerToolbar>(std::move(fields)), Gtk::PACK_SHRINK);
  }
  // Set ahead of the early returns, so the spinner also stops when the load ends in an error or an
  // empty sheet.
  spinner_.property_active() = loader_.loading();
  if (loader_.loading()) {
    content_.set_visible_child("loading");
    return;
  }
  if (loader_.error()) {
    errorText_.set_text(*loader_.error());
    content_.set_visible_child("error");
    return;
  }
  const SpreadsheetLoader::Rows& rows = loader_.currentSheetData(page);
  if (rows.empty()) {
    // The grid is given the address of the rows, so null takes the place of the address it got for
    // an earlier sheet.
    grid_.setRows(nullptr, gridColors_);
    content_.set_visible_child("empty");
    return;
  }
  grid_.setRows(&rows, gridColors_);
  content_.set_visible_child("table");
}

}  // namespace tessarel
