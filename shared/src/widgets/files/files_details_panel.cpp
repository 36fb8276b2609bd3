/*
 * Builds the side panel for one files entry in a single pass: header, metrics, text blocks and
 * action buttons, stacked in a scrolling card. The constructor keeps its own copy of the entry in
 * entry_, and the button handlers read it from there when pressed. Which buttons exist is settled
 * once, from the callbacks, the capabilities and whether the entry holds a file. Handlers pass the
 * panel itself to the host as context, and a reindex is spawned into scope_. The helpers above the
 * constructor return managed widgets, which the container they are added to then owns.
 */
#include "shared/src/widgets/files/files_details_panel.h"

#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <string>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/services/files/file_type_utils.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/clamped_label.h"
#include "shared/src/widgets/files/file_icon_badge.h"
#include "shared/src/widgets/files/files_glyphs.h"
#include "shared/src/widgets/files/state/file_tile_rules.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"

namespace tessarel {
namespace {

constexpr char32_t kDetailsTypeGlyph = U'\uE329';
constexpr char32_t kDetailsDateGlyph = U'\uE063';
constexpr char32_t kDetailsOpenGlyph = U'\uE0BA';
constexpr char32_t kDetailsReindexGlyph = U'\uE145';
constexpr char32_t kDetailsCloseGlyph = U'\uE1B2';

// Blends the text colour into the surface and returns the mix: 0.55 gives 55 % text colour over 45
// % surface. The result suits the plain surface colour, not a tinted background.
Color detailsTextAt(const ThemeData& theme, double fraction) {
  return theme.colorScheme.onSurface.withOpacity(fraction).over(theme.colorScheme.surface);
}

// Stacks icon, value and label. The value carries the given widget name and the label the same
// name with "_label" added, so "files_details_size" also yields "files_details_size_label".
Gtk::Widget* detailsMetric(const ThemeData& theme, char32_t glyph, const std::string& value, const std::string& label,
                           const std::string& name) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  // A minimum width keeps short values from making narrow cells in the flow box; -1 leaves the
  // height to the contents.
  column->set_size_request(96, -1);
  Gtk::Label* icon = makeLineIcon(glyph, 16, theme.colorScheme.onSurfaceVariant);
  icon->set_halign(Gtk::ALIGN_START);
  column->pack_start(*icon, Gtk::PACK_SHRINK);
  column->pack_start(
      *makeClampedLabel(
          value, {.color = theme.colorScheme.onSurface, .points = theme.textTheme.bodySmall.fontSize, .weight = 500},
          name),
      Gtk::PACK_SHRINK);
  column->pack_start(
      *makeClampedLabel(label, {.color = detailsTextAt(theme, 0.55), .points = theme.textTheme.labelSmall.fontSize},
                        name + "_label"),
      Gtk::PACK_SHRINK);
  return column;
}

void addTextBlock(Gtk::Box& column, const ThemeData& theme, const std::string& heading, const std::string& text,
                  const std::string& name) {
  // Heading and body appear together or not at all. Callers trim the text first, so a description
  // of blanks alone also leaves no heading behind.
  if (text.empty()) return;
  Gtk::Label* title = makeClampedLabel(
      heading, {.color = theme.colorScheme.onSurface, .points = theme.textTheme.labelMedium.fontSize, .weight = 600},
      name + "_heading");
  setWidgetMargin(*title, {0, 16, 0, 4});
  column.pack_start(*title, Gtk::PACK_SHRINK);
  // The text is set as plain text, not as markup, so characters such as & and < in a description
  // show as they are.
  auto* body = Gtk::make_managed<Gtk::Label>(text);
  body->set_name(name);
  body->set_xalign(0);
  body->set_line_wrap(true);
  // Falls back to breaking inside a word, since one long unbroken string would otherwise force the
  // panel wider.
  body->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  // Keeps the label's natural width tiny, so that a long text does not ask for a wide panel; with
  // hexpand it takes the width it is given and wraps there.
  body->set_max_width_chars(1);
  body->set_hexpand(true);
  column.pack_start(*body, Gtk::PACK_SHRINK);
}

// The icon is coloured here, while the label text takes its colour from the GTK style of the
// button. The handler is connected without a test, so callers must pass one that can be called.
Gtk::Button* detailsButton(const ThemeData& theme, char32_t glyph, const std::string& label, bool destructive,
                           const std::string& name, std::function<void()> onClicked) {
  const Color color = destructive ? theme.colorScheme.error : theme.colorScheme.primary;
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*makeLineIcon(glyph, 14, color), Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Label>(label);
  text->set_name(name + "_label");
  row->pack_start(*text, Gtk::PACK_SHRINK);
  button->add(*row);
  nameControl(*button, label);
  button->set_halign(Gtk::ALIGN_START);
  // A style class known to GTK themes, which mark such a button as dangerous.
  if (destructive) button->get_style_context()->add_class("destructive-action");
  button->signal_clicked().connect(std::move(onClicked));
  return button;
}

}  // namespace

// The entry is moved into entry_ first, so the body must read entry_ and not the emptied
// parameter. Callbacks are copied into the handlers, so the references passed in need not outlive
// the constructor for their sake. Capabilities are tested here and not again on a press; a change
// in them needs a new panel.
FilesDetailsPanel::FilesDetailsPanel(const ThemeData& theme, FilesEntry entry, const FilesCapabilities& capabilities,
                                     const FilesCallbacks& callbacks, std::function<void()> onClose)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), entry_(std::move(entry)) {
  set_name("files_details_panel");
  set_size_request(kWidth, -1);
  // Null when the entry has no stored object; the type is then detected from the name and key
  // alone.
  const S3Object* object = entry_.storedObject();
  const SupportedFileType kind =
      FileTypeUtils::detect(entry_.name(), object ? object->contentType : std::nullopt, entry_.s3Key());
  const bool image = entry_.isImage();
  // An image entry keeps the image colour, glyph and "Image" label whatever detect() made of its
  // name, so a picture with an odd extension is still shown as one.
  const Color badgeColor =
      image ? FileTypeUtils::fileTypeColor(SupportedFileType::image) : FileTypeUtils::fileTypeColor(kind);

  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* badge =
      Gtk::make_managed<FileIconBadge>(image ? kFilesImageGlyph : FileTypeUtils::fileTypeIcon(kind), badgeColor, 44);
  badge->set_name("files_details_badge");
  header->pack_start(*badge, Gtk::PACK_SHRINK);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->pack_start(
      *makeClampedLabel(
          entry_.name(),
          {.color = theme.colorScheme.onSurface, .points = theme.textTheme.titleSmall.fontSize, .weight = 600},
          "files_details_name", 2),
      Gtk::PACK_SHRINK);
  const AssessmentFile* file = entry_.file();
  // Three things can be absent here: the file, its path, and text in the path. In each case the
  // line is left out instead of leaving an empty gap under the name.
  if (file && file->path && !file->path->empty()) {
    titles->pack_start(
        *makeClampedLabel(*file->path,
                          {.color = detailsTextAt(theme, 0.6), .points = theme.textTheme.bodySmall.fontSize},
                          "files_details_path"),
        Gtk::PACK_SHRINK);
  }
  titles->set_hexpand(true);
  header->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  Gtk::Button* close = makeIconButton(*makeLineIcon(kDetailsCloseGlyph, 18, theme.colorScheme.onSurface), "Close");
  close->set_name("files_details_close");
  close->set_valign(Gtk::ALIGN_START);
  // An empty std::function would throw when called, so nothing is connected without a callback.
  if (onClose) close->signal_clicked().connect(std::move(onClose));
  header->pack_start(*close, Gtk::PACK_SHRINK);
  column->pack_start(*header, Gtk::PACK_SHRINK);

  auto* metrics = Gtk::make_managed<Gtk::FlowBox>();
  metrics->set_selection_mode(Gtk::SELECTION_NONE);
  metrics->set_column_spacing(12);
  metrics->set_row_spacing(12);
  setWidgetMargin(*metrics, {0, 16, 0, 0});
  // "Unknown" is reached in two ways: here when there is no creation time, and below when the
  // formatter returns empty text.
  const std::string date = entry_.createdAt() ? fileTileDate(entry_.createdAt()) : "Unknown";
  metrics->add(*detailsMetric(theme, kDetailsTypeGlyph, image ? "Image" : FileTypeUtils::fileTypeLabel(kind), "Type",
                              "files_details_type"));
  metrics->add(*detailsMetric(theme, kFilesSizeGlyph, formatFileSize(entry_.size()).value_or("Unknown"), "Size",
                              "files_details_size"));
  metrics->add(*detailsMetric(theme, kDetailsDateGlyph, date.empty() ? "Unknown" : date, "Date", "files_details_date"));
  column->pack_start(*metrics, Gtk::PACK_SHRINK);

  const std::string description = entry_.description().value_or("");
  std::string summary;
  if (file && file->summary) summary = *file->summary;
  // The image record comes second, so its summary wins whenever it is set, even when it is set to
  // empty text.
  if (const AssessmentImage* record = entry_.image(); record && record->summary) summary = *record->summary;
  addTextBlock(*column, theme, "Description", std::string(trimText(description)), "files_details_description");
  addTextBlock(*column, theme, "Summary", std::string(trimText(summary)), "files_details_summary");

  auto* actions = Gtk::make_managed<Gtk::FlowBox>();
  actions->set_selection_mode(Gtk::SELECTION_NONE);
  actions->set_column_spacing(8);
  actions->set_row_spacing(8);
  actions->set_homogeneous(false);
  // Four is also the largest number of buttons added below, so they share one line where the width
  // allows and wrap where it does not.
  actions->set_max_children_per_line(4);
  setWidgetMargin(*actions, {0, 16, 0, 0});
  // The actions reach the host with this panel as their context and the entry it was built for.
  if (callbacks.onOpenEntry) {
    // The handler holds a copy of the callback but reaches the entry through the panel, so the
    // host receives a reference to entry_ that is good only while the panel exists.
    actions->add(*detailsButton(theme, kDetailsOpenGlyph, "Open preview", false, "files_details_open",
                                [this, action = callbacks.onOpenEntry] { action(*this, entry_); }));
  }
  // Sharing needs a file record as well as the switch and the callback, so an entry without one
  // never gets this button.
  if (file && capabilities.canShare && callbacks.onShareFile) {
    actions->add(*detailsButton(theme, kFilesShareGlyph, "Share", false, "files_details_share",
                                [this, action = callbacks.onShareFile] {
                                  // std::get throws std::bad_variant_access if the item holds
                                  // another type, so this line depends on the file test around the
                                  // button. It hands over the shared pointer, not a copy of the
                                  // record.
                                  action(*this, std::get<std::shared_ptr<AssessmentFile>>(entry_.item));
                                }));
  }
  // The file test also covers the dereference of entry_.file() in the handler. The future the host
  // returns is given to scope_, which ties the work to the panel.
  if (file && capabilities.canReindex && callbacks.onReindexFile) {
    actions->add(*detailsButton(
        theme, kDetailsReindexGlyph, "Reindex", false, "files_details_reindex",
        [this, action = callbacks.onReindexFile] { platform::spawn(scope_, action(*this, *entry_.file())); }));
  }
  // Two permissions apply: canDelete is the general switch, mayDelete() decides for this entry. No
  // file is required, so other kinds of entry can be deleted too.
  if (capabilities.canDelete && capabilities.mayDelete(entry_) && callbacks.onDeleteEntry) {
    actions->add(*detailsButton(theme, kFilesDeleteGlyph, "Delete", true, "files_details_delete",
                                [this, action = callbacks.onDeleteEntry] { action(*this, entry_); }));
  }
  column->pack_start(*actions, Gtk::PACK_SHRINK);

  auto* scrolled = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With no horizontal scrolling the contents must fit the panel's width, which is why the labels
  // above clamp or wrap; only the height may overflow and scroll.
  scrolled->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scrolled->add(*column);
  scrolled->set_vexpand(true);
  auto* card = Gtk::make_managed<AppCard>(
      *scrolled, theme, AppCardOptions{.padding = EdgeInsets::all(16), .margin = EdgeInsets{0, 8, 8, 8}});
  pack_start(*card, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

}  // namespace tessarel
