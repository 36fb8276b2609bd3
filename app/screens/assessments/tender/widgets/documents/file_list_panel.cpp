/*
 * Shows the files as a list that is thrown away and built anew whenever the inputs, the theme or
 * the room for action buttons change. Rows hold their file by shared pointer but look up the
 * callbacks in `inputs_` when an event arrives. Replaced widgets are destroyed at a later turn,
 * since the event that led to the rebuild may still be running inside them. Deferred rebuilds and
 * delete questions belong to `scope_`, which the destructor cancels.
 */
#include "app/screens/assessments/tender/widgets/documents/file_list_panel.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "app/screens/assessments/tender/widgets/documents/document_panel_parts.h"
#include "app/services/assessment_files/file_list_panel_rules.h"
#include "app/services/assessment_files/page_navigator_rules.h"
#include "platform/async/owned_work.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/menu_popup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// Gives the glyph name for the icon font. There is no default case, so compilers can warn about a
// new enumerator; until it is handled it gets the generic file glyph.
std::string glyphOf(FileRowIcon icon) {
  switch (icon) {
    case FileRowIcon::document:
      return "description";
    case FileRowIcon::archive:
      return "folder_zip";
    case FileRowIcon::spreadsheet:
      return "table_chart";
    case FileRowIcon::image:
      return "image";
    case FileRowIcon::genericFile:
      break;
  }
  return "insert_drive_file";
}

// For index 2 this gives "file_list_panel_row_2", and with the part "name" it gives
// "file_list_panel_row_2_name".
std::string rowName(std::size_t index, const std::string& part = {}) {
  return "file_list_panel_row_" + std::to_string(index) + (part.empty() ? "" : "_" + part);
}

}  // namespace

FileListPanel::FileListPanel(FileListPanelInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), inputs_(std::move(inputs)) {
  set_name("file_list_panel");
  ensureIconFont();
  // The constructor makes no `rebuild()` call of its own; the theme callback is what is set up
  // here to fill the panel.
  followScreenTheme(*this, [this](const ThemeData&) { rebuild(); });
}

// Cancelled before the members go, so a delete question still open finds its token cancelled and
// leaves the panel alone.
FileListPanel::~FileListPanel() { scope_.cancel(); }

// Replaces files, selection and callbacks together. The list gets a new scroller, so it starts at
// the top again.
void FileListPanel::update(FileListPanelInputs inputs) {
  inputs_ = std::move(inputs);
  rebuild();
}

// Null for an index without a row, and for all rows while they show buttons instead of a menu. The
// pointer is good until the next rebuild.
Gtk::Menu* FileListPanel::actionsMenu(std::size_t index) const {
  const auto found = menus_.find(index);
  return found == menus_.end() ? nullptr : found->second.get();
}

// Rebuilding here would replace children while GTK is still laying them out, so the new choice is
// noted and applied after the frame.
void FileListPanel::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const bool buttons = FileListPanelRules::showsActionButtons(allocation.get_width());
  // A waiting choice has to be overwritten even when the width is back to what is shown, or the
  // outdated one would be applied.
  if (buttons == buttons_ && !pendingButtons_) return;
  // One callback is queued however many allocations come before it runs. If the panel narrows and
  // widens again within a frame, `pendingButtons_` goes to false and back to true, and the
  // callback finds nothing changed.
  const bool first = !pendingButtons_;
  pendingButtons_ = buttons;
  if (!first) return;
  platform::runAfterFrame(scope_, [this] {
    if (!pendingButtons_) return;
    const bool changed = *pendingButtons_ != buttons_;
    buttons_ = *pendingButtons_;
    // Emptied before the rebuild, so that an allocation caused by it can queue a new callback.
    pendingButtons_.reset();
    if (changed) rebuild();
  });
}

void FileListPanel::rebuild() {
  // A rebuild may come from a tap or a menu choice inside what it replaces: the old widgets go after it.
  if (body_) {
    remove(*body_);
    platform::destroyLater(std::move(body_));
  }
  for (auto& [index, menu] : menus_) platform::destroyLater(std::move(menu));
  // The keys are row indexes of the old list and mean nothing for the next one.
  menus_.clear();

  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  // The panel owns this outer box itself so that it can hand it to `destroyLater`; the widgets
  // inside are managed and go with their parents.
  auto column = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_margin_start(12);
  header->set_margin_end(12);
  header->set_margin_top(10);
  header->set_margin_bottom(10);
  header->pack_start(*makeColoredIcon("folder_open", 20, scheme.onSurfaceVariant), Gtk::PACK_SHRINK);
  TextStyle bold = theme.textTheme.titleSmall;
  bold.fontWeight = 700;
  header->pack_start(*makeSingleLineLabel(FileListPanelRules::titleText(inputs_.title, inputs_.files.size()), bold,
                                          scheme.onSurface, "file_list_panel_title"),
                     Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*header, Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

  if (inputs_.files.empty()) {
    auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    empty->set_name("file_list_panel_empty");
    empty->set_halign(Gtk::ALIGN_CENTER);
    empty->set_valign(Gtk::ALIGN_CENTER);
    empty->pack_start(*makeColoredIcon("folder_open", 64, scheme.onSurfaceVariant.withOpacity(0.4)), Gtk::PACK_SHRINK);
    Gtk::Label* text = makeSingleLineLabel(FileListPanelRules::kEmptyText, theme.textTheme.bodyMedium,
                                           scheme.onSurfaceVariant, "file_list_panel_empty_text");
    text->set_xalign(0.5);
    empty->pack_start(*text, Gtk::PACK_SHRINK);
    column->pack_start(*empty, Gtk::PACK_EXPAND_WIDGET);
  } else {
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // With no sideways scrolling the rows have to fit the width of the panel.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    for (std::size_t i = 0; i < inputs_.files.size(); ++i) {
      // A null entry gets no row but keeps its index: for a file, a null and another file the rows
      // are numbered 0 and 2. `buildRow` relies on this test and dereferences the file freely.
      if (inputs_.files[i]) rows->pack_start(*buildRow(i, inputs_.files[i]), Gtk::PACK_SHRINK);
    }
    scroller->add(*rows);
    column->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  }
  body_ = std::move(column);
  pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
  body_->show_all();
}

Gtk::Widget* FileListPanel::buildRow(std::size_t index, const std::shared_ptr<AssessmentFile>& file) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  // Compared by id and not by pointer, so a freshly loaded object for the same file still shows as
  // selected.
  const bool selected = inputs_.selectedFile && inputs_.selectedFile->id == file->id;
  auto* tap = Gtk::make_managed<Gtk::EventBox>();
  tap->set_name(rowName(index));
  // The captured shared pointer keeps the file alive even if `inputs_` is replaced while the row
  // still exists.
  tap->signal_button_release_event().connect([this, file](GdkEventButton* event) {
    if (event->button != 1) return false;
    if (inputs_.onFileSelected) inputs_.onFileSelected(file);
    return true;
  });
  auto* tint = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = selected ? scheme.primaryContainer.withOpacity(0.35) : kTransparent});
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  // The strip is there on unselected rows too, just transparent, so selecting a row does not shift
  // its content.
  auto* edge = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = selected ? scheme.primary : kTransparent});
  edge->set_size_request(3, -1);
  row->pack_start(*edge, Gtk::PACK_SHRINK);

  const Color muted = scheme.onSurfaceVariant;
  row->pack_start(*makeColoredIcon(glyphOf(FileListPanelRules::iconFor(FileListPanelRules::iconToken(*file))), 22,
                                   selected ? scheme.primary : muted),
                  Gtk::PACK_SHRINK);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->set_valign(Gtk::ALIGN_CENTER);
  texts->set_margin_top(8);
  texts->set_margin_bottom(8);
  TextStyle nameStyle = theme.textTheme.bodyMedium;
  nameStyle.fontWeight = 700;
  texts->pack_start(*makeSingleLineLabel(PageNavigatorRules::displayName(*file), nameStyle,
                                         selected ? scheme.primary : scheme.onSurface, rowName(index, "name")),
                    Gtk::PACK_SHRINK);
  // Three outcomes: no status leaves the line out, an empty text gives an empty named box, and any
  // other text gives a line with a spinner, an error icon or no mark in front.
  const std::optional<FileStatusLine> status = FileListPanelRules::statusLine(file->status);
  if (status && status->text.empty()) {
    // A status that says nothing keeps its line, of no height.
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    line->set_name(rowName(index, "status"));
    texts->pack_start(*line, Gtk::PACK_SHRINK);
  } else if (status) {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    const Color color = status->mark == FileStatusLine::Mark::error ? scheme.error : scheme.primary;
    if (status->mark == FileStatusLine::Mark::progress) {
      auto* ring = Gtk::make_managed<Gtk::Spinner>();
      ring->set_size_request(10, 10);
      ring->start();
      line->pack_start(*ring, Gtk::PACK_SHRINK);
    } else if (status->mark == FileStatusLine::Mark::error) {
      line->pack_start(*makeColoredIcon("error_outline", 12, color), Gtk::PACK_SHRINK);
    }
    line->pack_start(*makeSingleLineLabel(status->text, theme.textTheme.labelSmall, color, rowName(index, "status")),
                     Gtk::PACK_SHRINK);
    texts->pack_start(*line, Gtk::PACK_SHRINK);
  }
  row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);

  // These two serve the buttons and the menu items alike, so both layouts behave the same.
  const auto download = [this, file] {
    if (inputs_.onFileDownload) inputs_.onFileDownload(file);
  };
  const auto remove = [this, file] { platform::spawn(scope_, confirmDelete(scope_.token(), this, file)); };
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  actions->set_valign(Gtk::ALIGN_CENTER);
  actions->set_margin_end(8);
  // Either layout offers delete just when a callback for it was set at build time. Download is
  // offered regardless and does nothing without its callback.
  if (buttons_) {
    Gtk::Button* downloadButton = makeColoredIconButton(rowName(index, "download"), "download", muted, "Download file");
    downloadButton->signal_clicked().connect(download);
    actions->pack_start(*downloadButton, Gtk::PACK_SHRINK);
    if (inputs_.onFileDelete) {
      Gtk::Button* deleteButton =
          makeColoredIconButton(rowName(index, "delete"), "delete", scheme.error.withOpacity(0.7), "Delete file");
      deleteButton->signal_clicked().connect(remove);
      actions->pack_start(*deleteButton, Gtk::PACK_SHRINK);
    }
  } else {
    // A menu is a popup and not a child of the row, so the row would not keep it; `menus_` does
    // until the next rebuild.
    auto menu = std::make_unique<Gtk::Menu>();
    auto* downloadItem = Gtk::make_managed<Gtk::MenuItem>("Download");
    downloadItem->set_name(rowName(index, "action_download"));
    downloadItem->signal_activate().connect(download);
    menu->append(*downloadItem);
    if (inputs_.onFileDelete) {
      auto* deleteItem = Gtk::make_managed<Gtk::MenuItem>("Delete");
      deleteItem->set_name(rowName(index, "action_delete"));
      deleteItem->signal_activate().connect(remove);
      menu->append(*deleteItem);
    }
    menu->show_all();
    // Attached to the panel rather than the row, because the panel outlasts rebuilds.
    menu->attach_to_widget(*this);
    Gtk::Button* more = makeColoredIconButton(rowName(index, "actions"), "more_vert", muted, "File actions");
    more->signal_clicked().connect(
        [shown = menu.get(), more] { popUpMenuAt(*shown, *more, Gdk::GRAVITY_SOUTH_EAST, Gdk::GRAVITY_NORTH_EAST); });
    // Moving the owner leaves the menu itself where it is, so the raw pointer captured above stays
    // valid.
    menus_[index] = std::move(menu);
    actions->pack_start(*more, Gtk::PACK_SHRINK);
  }
  row->pack_start(*actions, Gtk::PACK_SHRINK);
  tint->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  tap->add(*tint);
  return tap;
}

// Asks the same question as the row's delete action, but returns the future to the caller instead
// of running it in `scope_`.
platform::Future<void> FileListPanel::showDeleteConfirmation(std::shared_ptr<AssessmentFile> file) {
  return confirmDelete(scope_.token(), this, std::move(file));
}

// Takes the token and the panel as parameters because it may resume after the panel is gone.
// `file` lives in the coroutine's own frame, so it outlasts the row that asked.
platform::Future<void> FileListPanel::confirmDelete(platform::CancellationToken token, FileListPanel* self,
                                                    std::shared_ptr<AssessmentFile> file) {
  platform::Future<bool> asking =
      confirmFileDeletion(*self, FileListPanelRules::deleteMessage(*file), "file_list_panel_delete_question");
  const bool yes = co_await asking;
  // The token has to be checked before `self` is used again: once it is cancelled, `self` may
  // point to a destroyed panel.
  if (token.isCancelled() || !yes) co_return;
  // Looked up again after the wait, since `update()` may have changed or removed the callback
  // while the question was open.
  if (self->inputs_.onFileDelete) self->inputs_.onFileDelete(std::move(file));
}

}  // namespace tessarel
