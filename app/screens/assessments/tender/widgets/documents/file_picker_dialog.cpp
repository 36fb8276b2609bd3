/*
 * Leads the user from folder lists to one folder's files and passes the ticked ones to a
 * completion callback. FilePickerState holds the current place and the ticks, and the widgets are
 * thrown away and built again from it. A change of place runs through move() and rebuild(), which
 * swap the provider binding for the new place's list. A tick runs through toggle(), which redraws
 * the rows from currentFiles_ and leaves the binding alone. Replaced widgets are destroyed in a
 * later turn, because the click being handled may come from one of them.
 */
#include "app/screens/assessments/tender/widgets/documents/file_picker_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/services/providers/files_folder_providers.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/services/files/file_type_utils.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace {

constexpr int kMaxWidth = 500;
// A share of the whole monitor's height, not of the window's: a monitor 1080 pixels high allows
// 756.
constexpr double kScreenShare = 0.7;

std::string partName(const std::string& part) { return "file_picker_dialog_" + part; }

// A square of the type's colour, lightly filled, with its icon.
Gtk::Widget* typeBadge(SupportedFileType type, int size) {
  const Color color = FileTypeUtils::fileTypeColor(type);
  auto* badge = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = color.withOpacity(0.12), .radius = BorderRadius::circular(6)});
  badge->set_size_request(size, size);
  // Integer arithmetic rounds the icon down: a badge of 36 gets 36 * 6 / 10 = 21 pixels.
  Gtk::Label* icon = makeLineIcon(FileTypeUtils::fileTypeIcon(type), size * 6 / 10, color);
  icon->set_halign(Gtk::ALIGN_CENTER);
  icon->set_valign(Gtk::ALIGN_CENTER);
  badge->add(*icon);
  badge->set_valign(Gtk::ALIGN_CENTER);
  return badge;
}

// Gives the height of the monitor that shows the context's window, or 0 when it can't be told, for
// example before the widget is realized and has a window. Callers have to treat 0 as unknown, not
// as a size.
int screenHeightOf(Gtk::Widget& context) {
  Glib::RefPtr<Gdk::Window> window = context.get_window();
  Glib::RefPtr<Gdk::Display> display = context.get_display();
  if (!window || !display) return 0;
  Glib::RefPtr<Gdk::Monitor> monitor = display->get_monitor_at_window(window);
  if (!monitor) return 0;
  Gdk::Rectangle area;
  monitor->get_geometry(area);
  return area.get_height();
}

}  // namespace

// Works out the size limits first, then leaves the opening to showOverlayDialog, whose future is
// returned as it is. The limits are taken once, so a later resize of the window doesn't change
// them.
platform::Future<FilePickerDialog::Result> FilePickerDialog::show(Gtk::Widget& context,
                                                                  platform::ProviderContainer& container) {
  int maxWidth = kMaxWidth;
  // Stays 0 when the screen height is unknown; the overlay may still set a limit below, and the
  // constructor takes 0 as no limit.
  int maxHeight = static_cast<int>(std::lround(screenHeightOf(context) * kScreenShare));
  // The window's overlay bounds it too: a dialog larger than its window would stretch the window.
  if (Gtk::Overlay* overlay = detail::nearestOverlay(context); overlay && overlay->get_allocated_height() > 0) {
    // Leaves 32 pixels of the overlay free in each direction. With an overlay of 480 by 700 on a
    // 1080 pixel monitor, the width goes from 500 to 448 and the height from 756 to 668. With an
    // unknown screen height, the overlay alone decides.
    maxWidth = std::min(maxWidth, overlay->get_allocated_width() - 32);
    maxHeight = maxHeight > 0 ? std::min(maxHeight, overlay->get_allocated_height() - 32)
                              : overlay->get_allocated_height() - 32;
  }
  // The limits are copied because the builder is handed away and may outlast this call; the
  // container is held by reference and has to stay alive.
  OverlayDialogBuilder<std::vector<PickedFile>> builder = [&container, maxWidth, maxHeight](auto complete) {
    return std::unique_ptr<Gtk::Widget>(new FilePickerDialog(
        container, [complete](Result result) { complete(std::move(result)); }, maxWidth, maxHeight));
  };
  return showOverlayDialog<std::vector<PickedFile>>(context, std::move(builder));
}

// Builds the frame that stays for the dialog's lifetime: header, body holder and action row, with
// separators between them. Later changes replace what these three boxes hold, never the boxes
// themselves.
FilePickerDialog::FilePickerDialog(platform::ProviderContainer& container, std::function<void(Result)> complete,
                                   int maxWidth, int maxHeight)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), complete_(std::move(complete)) {
  set_name("file_picker_dialog");
  ensureIconFont();
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // A size request is a minimum in GTK, so the card takes this size even for a short list and the
  // body fills the rest. An overlay 20 pixels wide would give a width of -12, which is raised to
  // 0; a height of 0 or less becomes -1, the natural height.
  column->set_size_request(std::max(maxWidth, 0), maxHeight > 0 ? maxHeight : -1);
  header_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  header_->property_margin() = 8;
  column->pack_start(*header_, Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  bodyHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->pack_start(*bodyHolder_, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
  actions_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions_->property_margin() = 12;
  column->pack_start(*actions_, Gtk::PACK_SHRINK);
  card->add(*column);
  pack_start(*card, Gtk::PACK_EXPAND_WIDGET);
  // With the default fill alignment the dialog would stretch over the space it is given instead of
  // keeping the requested size.
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_CENTER);
  // Has to come after the three boxes exist, since it fills each of them.
  rebuild();
  show_all();
}

// The listeners bound to body_ capture this dialog, so they are cut off before the members they
// write to are destroyed.
FilePickerDialog::~FilePickerDialog() {
  if (body_) platform::unbindProviders(*body_);
}

// Runs a change of place and redraws for it. The change has to come first, because rebuild() reads
// the new place from state_. It runs before this call returns, so it may capture the caller's
// locals by reference.
void FilePickerDialog::move(const std::function<void()>& change) {
  change();
  rebuild();
}

// Redraws header, body and actions for the place in state_. It is meant for a new place, since it
// also drops the loaded files and binds again; a mere tick goes through toggle().
void FilePickerDialog::rebuild() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  // The header's buttons may be the ones tapped: they go in a later turn.
  discardChildren(*header_);
  if (state_.isInFolder()) {
    Gtk::Button* back = makeColoredIconButton(partName("back"), "arrow_back", scheme.onSurface, "Back");
    back->signal_clicked().connect([this] { move([this] { state_.goBack(); }); });
    header_->pack_start(*back, Gtk::PACK_SHRINK);
  }
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->set_valign(Gtk::ALIGN_CENTER);
  // The back button already indents the titles; without it they need their own 8 pixels.
  titles->set_margin_start(state_.isInFolder() ? 0 : 8);
  TextStyle titleStyle = theme.textTheme.titleMedium;
  titleStyle.fontWeight = 600;
  titles->pack_start(*makeSingleLineLabel("Select Files", titleStyle, scheme.onSurface, partName("title")),
                     Gtk::PACK_SHRINK);
  if (const std::optional<std::string> location = state_.locationName()) {
    titles->pack_start(
        *makeSingleLineLabel(*location, theme.textTheme.bodySmall, scheme.onSurfaceVariant, partName("location")),
        Gtk::PACK_SHRINK);
  }
  header_->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* close = makeColoredIconButton(partName("close"), "close", scheme.onSurface, "Close");
  // Completes with no result at all, as Cancel does, which the caller can tell apart from a list
  // of files.
  close->signal_clicked().connect([this] { complete_(std::nullopt); });
  header_->pack_start(*close, Gtk::PACK_SHRINK);
  header_->show_all();
  rebindBody();
  refreshActions();
}

// Binds the body to the list that belongs to the current place. Bindings are attached to the body_
// widget, so each place gets a fresh box, and unbinding the old box ends the old place's updates
// without touching the new ones.
void FilePickerDialog::rebindBody() {
  if (body_) {
    // The old list stops listening now, before it goes.
    platform::unbindProviders(*body_);
    bodyHolder_->remove(*body_);
    platform::destroyLater(std::move(body_));
  }
  // The old content goes along with the old body. If it stayed in bodyContent_, setBodyContent
  // would try to remove it from the new body_, which isn't its parent.
  if (bodyContent_) platform::destroyLater(std::move(bodyContent_));
  // The files of the place just left must not be there for a confirmation while the new list is
  // still loading.
  currentFiles_.clear();
  body_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  bodyHolder_->pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
  body_->show();

  using Folders = platform::AsyncValue<std::vector<FolderItem>>;
  using Files = platform::AsyncValue<std::vector<std::shared_ptr<AssessmentFile>>>;
  // Makes the listener for a folder list, with the texts for that list. The listener outlives this
  // call, so it copies its captures; the two texts are string literals, and their pointers stay
  // valid.
  const auto onFolders = [this](const char* failure, const char* empty, bool subFolders) {
    return [this, failure, empty, subFolders](const Folders& value) {
      // A reload goes on showing the list it had; a failure shows as one even with a list from before.
      if (value.hasError()) return showMessage("failure", "error_outline", failure);
      if (const std::vector<FolderItem>* folders = value.value()) {
        if (folders->empty()) return showMessage("empty", "folder_open", empty);
        return showFolders(*folders, subFolders);
      }
      // Neither an error nor a value means the first load is still running; the empty glyph asks
      // showMessage for a spinner.
      showMessage("loading", "", "");
    };
  };
  const auto onFiles = [this](const Files& value) {
    if (value.hasError()) {
      // The rows give way to a message, so the files behind them are dropped too and a
      // confirmation can't draw on a list that is no longer shown.
      currentFiles_.clear();
      return showMessage("failure", "error_outline", "Failed to load files");
    }
    if (const auto* files = value.value()) {
      // Kept before the empty check, so that a reload that finds nothing also empties the stored
      // list. toggle() and the confirm button work from this copy.
      currentFiles_ = *files;
      if (files->empty()) return showMessage("empty", "insert_drive_file", "No files in this folder");
      return showFiles(*files);
    }
    showMessage("loading", "", "");
  };
  // The deepest place is tested first: an open sub-folder shows its files even if
  // assessmentsOpen() holds as well. When none of the three tests applies, the dialog is at the
  // top and lists the folders.
  if (state_.openSubFolderName()) {
    platform::bindProvider(*body_, container_, assessmentFolderFilesProvider(*state_.openSubFolderName()), onFiles);
  } else if (state_.openFolderName()) {
    platform::bindProvider(*body_, container_, folderFilesProvider(*state_.openFolderName()), onFiles);
  } else if (state_.assessmentsOpen()) {
    platform::bindProvider(*body_, container_, assessmentSubFoldersProvider,
                           onFolders("Failed to load assessments", "No assessment files found", true));
  } else {
    platform::bindProvider(*body_, container_, foldersProvider,
                           onFolders("Failed to load folders", "No folders found", false));
  }
}

// The one way into body_ for messages, folder rows and file rows. It keeps the body at a single
// child by taking the previous one out before packing the next. The dialog owns the content
// through bodyContent_, not through GTK's managed widgets.
void FilePickerDialog::setBodyContent(std::unique_ptr<Gtk::Widget> content) {
  // The old rows may hold the tap being handled: they go in a later turn.
  if (bodyContent_) {
    body_->remove(*bodyContent_);
    platform::destroyLater(std::move(bodyContent_));
  }
  bodyContent_ = std::move(content);
  body_->pack_start(*bodyContent_, Gtk::PACK_EXPAND_WIDGET);
  bodyContent_->show_all();
}

// Shows a centred state instead of a list. The name becomes part of the widget names, so "empty"
// gives "file_picker_dialog_empty" and "file_picker_dialog_empty_text". With an empty glyph a
// spinner is shown and the text is ignored.
void FilePickerDialog::showMessage(const std::string& name, const std::string& glyph, const std::string& text) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto content = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  content->set_name(partName(name));
  content->set_halign(Gtk::ALIGN_CENTER);
  content->set_valign(Gtk::ALIGN_CENTER);
  if (glyph.empty()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(28, 28);
    spinner->start();
    content->pack_start(*spinner, Gtk::PACK_SHRINK);
  } else {
    content->pack_start(*makeColoredIcon(glyph, 40, theme.colorScheme.onSurfaceVariant.withOpacity(0.6)),
                        Gtk::PACK_SHRINK);
    Gtk::Label* label = makeSingleLineLabel(text, theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant,
                                            partName(name + "_text"));
    label->set_xalign(0.5);
    content->pack_start(*label, Gtk::PACK_SHRINK);
  }
  setBodyContent(std::move(content));
}

// Lists folders with the newest first. The subFolders flag says which list this is and so which
// state change a click makes: opening an assessment's sub-folder or opening a folder of the top
// list.
void FilePickerDialog::showFolders(const std::vector<FolderItem>& folders, bool subFolders) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto scroller = std::make_unique<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // The index in the widget names counts positions in this sorted copy, not in the provider's
  // list.
  const std::vector<FolderItem> sorted = sortFolderItems(folders, FilesSortField::date, SortDirection::descending);
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const FolderItem& folder = sorted[i];
    auto* row = Gtk::make_managed<Gtk::Button>();
    row->set_name(partName("folder_" + std::to_string(i)));
    row->set_relief(Gtk::RELIEF_NONE);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    line->property_margin() = 4;
    line->pack_start(*makeColoredIcon("folder", 24, scheme.primary), Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*makeSingleLineLabel(folder.name, theme.textTheme.bodyLarge, scheme.onSurface,
                                           partName("folder_" + std::to_string(i) + "_name")),
                      Gtk::PACK_SHRINK);
    texts->pack_start(*makeSingleLineLabel(FilePickerState::fileCountText(folder.fileCount), theme.textTheme.bodySmall,
                                           scheme.onSurfaceVariant, partName("folder_" + std::to_string(i) + "_count")),
                      Gtk::PACK_SHRINK);
    line->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    line->pack_start(*makeColoredIcon("chevron_right", 20, scheme.onSurfaceVariant), Gtk::PACK_SHRINK);
    row->add(*line);
    // Copies the name and the flag, because the sorted list is gone by the time of a click. The
    // inner change can refer to those copies: move() runs it at once, and the clicked row is
    // destroyed in a later turn.
    row->signal_clicked().connect([this, name = folder.name, container = folder.isAssessmentsContainer, subFolders] {
      move([&] {
        if (subFolders) {
          state_.openAssessmentSubFolder(name);
        } else {
          state_.openFolder(name, container);
        }
      });
    });
    rows->pack_start(*row, Gtk::PACK_SHRINK);
  }
  scroller->add(*rows);
  setBodyContent(std::move(scroller));
}

// Draws the file rows with their ticks taken from state_, so the same call serves a newly loaded
// list and a redraw after a tick. It sorts a copy and leaves currentFiles_ in the order it was
// loaded.
void FilePickerDialog::showFiles(const std::vector<std::shared_ptr<AssessmentFile>>& files) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto scroller = std::make_unique<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  const std::vector<std::shared_ptr<AssessmentFile>> sorted = sortAssessmentFiles(files);
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const std::shared_ptr<AssessmentFile>& file = sorted[i];
    // A skipped entry still uses up its index: with a null in second place the rows are named
    // file_0 and file_2.
    if (!file) continue;
    const std::string id = file->id.value_or("");
    const bool selected = state_.isSelected(id);
    const std::string name = partName("file_" + std::to_string(i));
    auto* tap = Gtk::make_managed<Gtk::EventBox>();
    tap->set_name(name);
    auto* tint = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = selected ? scheme.primaryContainer.withOpacity(0.2) : kTransparent});
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    line->property_margin() = 8;
    auto* check = Gtk::make_managed<Gtk::CheckButton>();
    check->set_name(name + "_check");
    // Set before the handler is connected. The other way round, drawing a selected file would emit
    // toggled, which would untick it and start another redraw from inside this loop.
    check->set_active(selected);
    check->set_valign(Gtk::ALIGN_CENTER);
    check->signal_toggled().connect([this, id] { toggle(id); });
    line->pack_start(*check, Gtk::PACK_SHRINK);
    std::optional<std::string> contentType;
    std::optional<std::string> key;
    // The stored object may be absent; the type is then detected from the file's name alone.
    if (file->file) {
      contentType = file->file->contentType;
      key = file->file->key;
    }
    line->pack_start(*typeBadge(FileTypeUtils::detect(file->name, contentType, key), 36), Gtk::PACK_SHRINK);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->set_valign(Gtk::ALIGN_CENTER);
    TextStyle nameStyle = theme.textTheme.bodyLarge;
    if (selected) nameStyle.fontWeight = 600;
    texts->pack_start(
        *makeSingleLineLabel(FilePickerState::pickedFileOf(*file).name, nameStyle, scheme.onSurface, name + "_name"),
        Gtk::PACK_SHRINK);
    const std::string subtitle = FilePickerState::subtitle(*file);
    // Without a subtitle no label is added, so the name stays centred in its row.
    if (!subtitle.empty()) {
      texts->pack_start(
          *makeSingleLineLabel(subtitle, theme.textTheme.bodySmall, scheme.onSurfaceVariant, name + "_subtitle"),
          Gtk::PACK_SHRINK);
    }
    line->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    tint->add(*line);
    tap->add(*tint);
    // Lets a click anywhere on the row act like its check box. Other mouse buttons return false
    // and so remain open to other handlers.
    tap->signal_button_release_event().connect([this, id](GdkEventButton* event) {
      if (event->button != 1) return false;
      toggle(id);
      return true;
    });
    rows->pack_start(*tap, Gtk::PACK_SHRINK);
  }
  scroller->add(*rows);
  setBodyContent(std::move(scroller));
}

void FilePickerDialog::toggle(const std::string& fileId) {
  state_.toggle(fileId);
  // Redraws from the stored files instead of calling rebuild(), which would clear them and bind
  // the provider again for a mere tick.
  showFiles(currentFiles_);
  refreshActions();
}

// Builds the buttons anew, because the confirm button's label and its enabled state both depend on
// the selection. Runs after a change of place and after each tick.
void FilePickerDialog::refreshActions() {
  discardChildren(*actions_);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name(partName("cancel"));
  cancel->set_relief(Gtk::RELIEF_NONE);
  cancel->signal_clicked().connect([this] { complete_(std::nullopt); });
  auto* confirm = Gtk::make_managed<Gtk::Button>(state_.confirmLabel());
  confirm->set_name(partName("confirm"));
  confirm->get_style_context()->add_class("suggested-action");
  confirm->set_sensitive(state_.canConfirm());
  confirm->signal_clicked().connect([this] {
    // Asks again at the click and reads the state and files of that moment, not those from when
    // the button was built.
    if (state_.canConfirm()) complete_(state_.confirm(currentFiles_));
  });
  // Packing from the end puts the first one outermost, so confirm sits at the edge and cancel
  // before it.
  actions_->pack_end(*confirm, Gtk::PACK_SHRINK);
  actions_->pack_end(*cancel, Gtk::PACK_SHRINK);
  actions_->show_all();
}

}  // namespace tessarel
