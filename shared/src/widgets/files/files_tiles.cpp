/*
 * Builds the three tiles of the files listing, for a file, an image and a folder, each as a list
 * row or a gallery card. A constructor picks the form from the view mode, assembles it from the
 * small helpers at the top, wraps it in a tappable card, packs that into itself and then shows its
 * parts. User actions leave through the callbacks in the options, and an empty callback means that
 * the action is not offered or does nothing. The file tile keeps its file and options as fields
 * because its build methods read them, while the other two work from their constructor arguments
 * alone. Layout and selection are settled at construction, so a new view mode, width or selection
 * needs a new tile.
 */
#include "shared/src/widgets/files/files_tiles.h"

#include <gtkmm/checkbutton.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/overlay.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/tooltip.h>

#include <utility>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/services/files/file_type_utils.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/clamped_label.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/files/file_icon_badge.h"
#include "shared/src/widgets/files/files_glyphs.h"
#include "shared/src/widgets/files/state/file_tile_rules.h"
#include "shared/src/widgets/files/state/files_entry.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/markdown_view.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// Upper limits in pixels for the scrolled window that holds a file's description; a short
// description takes its natural size below them.
constexpr int kDescriptionTooltipWidth = 360;
constexpr int kDescriptionTooltipHeight = 320;

// A clamped label that takes the free width of its row.
Gtk::Label* tileLabel(const std::string& text, const SpanStyle& style, const std::string& name, int lines = 1) {
  Gtk::Label* label = makeClampedLabel(text, style, name, lines);
  // Expanding is the default for tiles, so callers that need a fixed or natural width, such as
  // tileColumn and tileChip, have to switch it off again.
  label->set_hexpand(true);
  return label;
}

// A right- or left-aligned column of a fixed width in the wide row.
Gtk::Label* tileColumn(const std::string& text, const ThemeData& theme, int width, const std::string& name,
                       bool right) {
  Gtk::Label* label = tileLabel(
      text, {.color = theme.colorScheme.onSurfaceVariant, .points = theme.textTheme.labelSmall.fontSize}, name);
  // Undoes the expansion set by tileLabel; with it left on, the column would share the row's free
  // space with the text and its width would vary from row to row.
  label->set_hexpand(false);
  // The width is a minimum request, and -1 leaves the height to the text. An empty text still
  // holds the width, so a missing size or date leaves a gap and does not shift its neighbours.
  label->set_size_request(width, -1);
  label->set_xalign(right ? 1 : 0);
  return label;
}

// A vertically centred check box that starts at `selected` and reports user changes through
// `changed`. Toggling it only reports: the card's selected look was given separately at
// construction and is not updated from here.
Gtk::CheckButton* tileCheck(bool selected, std::function<void(bool)> changed, const std::string& name) {
  auto* check = Gtk::make_managed<Gtk::CheckButton>();
  check->set_name(name);
  // Set before the toggled handler is connected, because GTK emits the signal for a change made in
  // code too. In the other order, building a selected tile would call `changed` as if the user had
  // tapped it.
  check->set_active(selected);
  check->set_valign(Gtk::ALIGN_CENTER);
  nameControl(*check, "Select");
  // The raw `check` pointer is held by a handler of that same widget, so the handler goes away
  // with it. The callback is moved in because the parameter is not used again.
  check->signal_toggled().connect([check, changed = std::move(changed)] {
    // An inconsistent box is reported as not selected, even when its active flag is on.
    if (changed) changed(check->get_active() && !check->get_inconsistent());
  });
  return check;
}

// A small label in `color` on a 12 percent tint of the same colour. The name is given to the label
// and not to the box around it, so a search by name finds the text.
Gtk::Widget* tileChip(const std::string& text, Color color, const ThemeData& theme, const std::string& name) {
  auto* chip =
      Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = color.withOpacity(0.12), .radius = AppShape::xsBorder});
  Gtk::Label* label = tileLabel(text, {.color = color, .points = theme.textTheme.labelSmall.fontSize}, name);
  // Switched off because GTK passes a child's expand flag up to its parents, and the chip would
  // then ask for the free width as well.
  label->set_hexpand(false);
  // A chip is as wide as its text.
  label->set_ellipsize(Pango::ELLIPSIZE_NONE);
  // A value of -1 removes the limit on the label's width; together with the ellipsis being off,
  // the text is requested in full.
  label->set_max_width_chars(-1);
  setWidgetMargin(*label, {6, 2, 6, 2});
  chip->pack_start(*label, Gtk::PACK_SHRINK);
  chip->set_halign(Gtk::ALIGN_START);
  return chip;
}

// A card that calls `onTap` when tapped; the tile's content sits in it.
Gtk::Widget* tileCard(Gtk::Widget& content, const ThemeData& theme, bool selected, std::function<void()> onTap) {
  // The card adds no padding of its own, so a gallery preview is not inset. List rows, footers and
  // the folder card bring their own margins instead, which means that content without a margin
  // would touch the card's edge.
  return Gtk::make_managed<AppCard>(content, theme,
                                    AppCardOptions{.padding = EdgeInsets{0, 0, 0, 0},
                                                   .margin = EdgeInsets{16, 2, 16, 2},
                                                   .onTap = std::move(onTap),
                                                   .isSelected = selected});
}

// "UID: <id>", the id in a monospace face; a tap copies the bare id and says so.
Gtk::Widget* tileUidLine(const ThemeData& theme, const std::string& id,
                         const std::function<void(const std::string&)>& onMessage) {
  const SpanStyle style{.color = theme.colorScheme.onSurfaceVariant, .points = theme.textTheme.labelSmall.fontSize};
  // The plain text set here is replaced by the markup on the next line; what stays from this call
  // is the label's setup and its name.
  Gtk::Label* label = tileLabel(fileTileMetadata(std::nullopt, id), style, "file_tile_meta");
  // The id is escaped before it goes between the markup tags. An id holding an ampersand or an
  // angle bracket would otherwise be read as markup, and Pango would reject the string. The
  // clipboard gets the unescaped id.
  label->set_markup(markupSpan("UID: <tt>" + Glib::Markup::escape_text(id).raw() + "</tt>", style));
  // A label has no window of its own to receive button events, so an event box around it takes the
  // tap.
  auto* tappable = Gtk::make_managed<Gtk::EventBox>();
  tappable->set_name("file_tile_uid");
  tappable->add(*label);
  tappable->add_events(Gdk::BUTTON_RELEASE_MASK);
  // Both values are captured by copy, since they arrive as references and buildMetadata, for one,
  // passes an id that is a local variable gone long before a tap.
  tappable->signal_button_release_event().connect([id, onMessage](GdkEventButton* event) {
    // Buttons other than the primary one are left unhandled and travel on to the parent widgets. A
    // primary release returns true below, which ends the event here after the copy.
    if (event->button != 1) return false;
    Gtk::Clipboard::get()->set_text(id);
    if (onMessage) onMessage("UID copied");
    return true;
  });
  return tappable;
}

// A 36-wide box holding an icon button for `action`, or nothing, so that the rows' columns line up.
Gtk::Widget* tileActionBox(char32_t glyph, Color color, const std::string& action,
                           const std::function<void()>& onClicked, const std::string& name) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  box->set_name(name + "_box");
  box->set_size_request(36, -1);
  // Only the button depends on the callback; the box and its width request are made either way.
  // Tests or styles can therefore find the "_box" name even when the action is absent, but the
  // bare name only when it is present.
  if (onClicked) {
    Gtk::Button* button = makeIconButton(*makeLineIcon(glyph, 16, color), action);
    button->set_name(name);
    button->set_valign(Gtk::ALIGN_CENTER);
    button->signal_clicked().connect(onClicked);
    box->pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
  }
  return box;
}

}  // namespace

// Takes a share of the file and its own copy of the options. The file must not be null, as it is
// dereferenced below without a test.
FileTile::FileTile(const ThemeData& theme, std::shared_ptr<AssessmentFile> file, FileTileOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), file_(std::move(file)), options_(std::move(options)) {
  set_name("file_tile");
  // Both builders read file_ and options_, which the initialiser list has filled by now. The
  // widget they return is managed and has no parent until tileCard takes it.
  Gtk::Widget* content = options_.viewMode == FilesViewMode::list ? buildRow(theme) : buildCard(theme);
  // Without a tap action, a tap on the tile downloads the file. If neither callback is set, the
  // card is given an empty function.
  std::function<void()> tap = options_.onTap ? options_.onTap : options_.onDownload;
  pack_start(*tileCard(*content, theme, options_.selected, std::move(tap)), Gtk::PACK_EXPAND_WIDGET);
  const std::string description = file_->description.value_or("");
  // Trimmed before the emptiness test, so a description that trims to nothing is treated like a
  // missing one and gets no tooltip.
  description_ = std::string(trimText(description));
  if (!description_.empty()) {
    // The colour is copied into a field because the tooltip is built on first use, after this
    // constructor has returned, and the tile keeps no reference to the theme.
    tooltipInk_ = theme.colorScheme.onInverseSurface;
    set_has_tooltip(true);
    // GTK asks on each hover whether there is something to show; returning false keeps the tooltip
    // closed. The handler is connected to the tile's own signal, so `this` is valid for as long as
    // it can run.
    signal_query_tooltip().connect([this](int, int, bool, const Glib::RefPtr<Gtk::Tooltip>& tooltip) {
      Gtk::ScrolledWindow* shown = descriptionTooltip();
      if (!shown) return false;
      tooltip->set_custom(*shown);
      return true;
    });
  }
  // The tile shows its parts here; a show_all of the listing then stops at it.
  Gtk::Box::show_all_vfunc();
}

// Defined here, where Gtk::ScrolledWindow is a complete type, because the unique_ptr to the
// tooltip needs that to delete it.
FileTile::~FileTile() = default;

// Shows the tile alone and does not descend into its children. A parent's show_all therefore
// cannot reveal a part that was hidden on purpose. Since this replaces the usual behaviour, the
// constructors call the Gtk::Box version by its qualified name to show the parts once; an
// unqualified call would end up here and leave them hidden.
void FileTile::show_all_vfunc() { show(); }

void ImageTile::show_all_vfunc() { show(); }

void FolderTile::show_all_vfunc() { show(); }

// Builds the tooltip's content on the first call and returns the same widget afterwards, so tiles
// that are never hovered do not pay for rendering Markdown. Returns null if there is no
// description. The tile keeps ownership, and callers must not delete the result.
Gtk::ScrolledWindow* FileTile::descriptionTooltip() {
  if (description_.empty()) return nullptr;
  if (!descriptionTooltip_) {
    // Styled for the tooltip's inverse surface.
    auto* view = Gtk::make_managed<MarkdownView>(MarkdownViewOptions{
        .body = {.fontSize = 13, .color = tooltipInk_},
        .link = {.color = tooltipInk_},
        .bullet = {.color = tooltipInk_},
        .quote = {.color = tooltipInk_.withOpacity(0.8)},
    });
    view->set_name("file_tile_description");
    view->setMarkdown(description_);
    // Held by the tile and not managed, because it is not a child of the tile and has to survive
    // between one showing of the tooltip and the next. The Markdown view inside is managed and
    // goes with this window.
    descriptionTooltip_ = std::make_unique<Gtk::ScrolledWindow>();
    descriptionTooltip_->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    descriptionTooltip_->set_max_content_width(kDescriptionTooltipWidth);
    descriptionTooltip_->set_max_content_height(kDescriptionTooltipHeight);
    // A scrolled window does not ask for its child's natural size by default. Without these two
    // settings, the tooltip would open at a minimal size even for a short text.
    descriptionTooltip_->set_propagate_natural_width(true);
    descriptionTooltip_->set_propagate_natural_height(true);
    descriptionTooltip_->add(*view);
    // Shown by hand, since it stands outside the tile's widget tree and the constructor's show_all
    // does not reach it.
    descriptionTooltip_->show_all();
  }
  return descriptionTooltip_.get();
}

// Creates the menu button and its popover, or returns null when there is no action to offer. Both
// callers test for null: the row keeps an empty box in its place, and the card leaves it out.
Gtk::Widget* FileTile::buildMenu(const ThemeData& theme) {
  // An action's availability is simply whether its callback is set. The arguments are positional
  // booleans in the order reindex, share, download, delete, so a swap would compile and show the
  // wrong entries.
  const std::vector<FileTileActionEntry> entries =
      fileTileActions(static_cast<bool>(options_.onReindex), static_cast<bool>(options_.onShare),
                      static_cast<bool>(options_.onDownload), static_cast<bool>(options_.onDelete));
  if (entries.empty()) return nullptr;
  auto* button = Gtk::make_managed<Gtk::MenuButton>();
  button->set_name("file_tile_menu");
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_CENTER);
  button->add(*makeLineIcon(kFilesMenuGlyph, 18, theme.colorScheme.onSurfaceVariant));
  nameIconControl(*button, "File actions");
  auto* popover = Gtk::make_managed<Gtk::Popover>(*button);
  auto* menu = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  menu->set_border_width(6);
  for (const FileTileActionEntry& entry : entries) {
    // Destructive entries are drawn in the error colour, icon and label alike.
    const Color color = entry.isDestructive ? theme.colorScheme.error : theme.colorScheme.onSurface;
    auto* item = Gtk::make_managed<Gtk::Button>();
    item->set_name("file_tile_menu_" + entry.value);
    item->set_relief(Gtk::RELIEF_NONE);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->pack_start(*makeLineIcon(entry.glyph, 16, color), Gtk::PACK_SHRINK);
    row->pack_start(*tileLabel(entry.label, {.color = color, .points = theme.textTheme.bodyMedium.fontSize},
                               "file_tile_menu_label"),
                    Gtk::PACK_EXPAND_WIDGET);
    item->add(*row);
    nameControl(*item, entry.label);
    // Each item gets its own copy of the matching callback, so a click does not need to look at
    // the options or the entry again.
    std::function<void()> action;
    switch (entry.action) {
      case FileTileAction::reindex:
        action = options_.onReindex;
        break;
      case FileTileAction::share:
        action = options_.onShare;
        break;
      case FileTileAction::download:
        action = options_.onDownload;
        break;
      case FileTileAction::remove:
        action = options_.onDelete;
        break;
    }
    // The popover is closed first and not touched after the action has run. An action that leads
    // to the tile's removal, as a delete may, would otherwise leave this handler using a popover
    // that is gone.
    item->signal_clicked().connect([popover, action = std::move(action)] {
      popover->popdown();
      if (action) action();
    });
    menu->pack_start(*item, Gtk::PACK_SHRINK);
  }
  // The popover's content is not among the button's children, so the tile's own show_all passes it
  // by and the items have to be shown here.
  menu->show_all();
  popover->add(*menu);
  button->set_popover(*popover);
  return button;
}

// Chooses the line under the name in list form. A non-empty subtitle takes the place of the UID
// line, and with it the tap that copies the id; an empty subtitle counts as none.
Gtk::Widget* FileTile::buildMetadata(const ThemeData& theme) {
  const std::string id = FilesEntry{.item = file_}.id();
  if (options_.subtitle && !options_.subtitle->empty()) {
    return tileLabel(*options_.subtitle,
                     {.color = theme.colorScheme.onSurfaceVariant, .points = theme.textTheme.labelSmall.fontSize},
                     "file_tile_meta");
  }
  return tileUidLine(theme, id, options_.onMessage);
}

// The list form, from left to right: check box, type badge, text column, the fixed columns if
// there is room, and the menu. Only the text column expands, so it absorbs the changes in width.
Gtk::Widget* FileTile::buildRow(const ThemeData& theme) {
  const FilesEntry entry{.item = file_};
  const S3Object* object = entry.storedObject();
  // The type is judged from the name, the stored object's content type and its key. A file without
  // a stored object passes no content type and relies on the other two.
  const SupportedFileType kind =
      FileTypeUtils::detect(entry.name(), object ? object->contentType : std::nullopt, entry.s3Key());
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  setWidgetMargin(*row, {8, 8, 8, 8});
  row->pack_start(*tileCheck(options_.selected, options_.onSelectedChanged, "file_tile_check"), Gtk::PACK_SHRINK);
  row->pack_start(
      *Gtk::make_managed<FileIconBadge>(FileTypeUtils::fileTypeIcon(kind), FileTypeUtils::fileTypeColor(kind), 32),
      Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  text->set_valign(Gtk::ALIGN_CENTER);
  text->pack_start(
      *tileLabel(entry.name(),
                 {.color = theme.colorScheme.onSurface, .points = theme.textTheme.bodyMedium.fontSize, .weight = 500},
                 "file_tile_name"),
      Gtk::PACK_SHRINK);
  // Compares the window's width, not the tile's own, and does so once. A window exactly at the
  // limit gets the wide row. A tile that outlives a resize across the limit keeps its old layout.
  const bool narrow = options_.windowWidth < kFileTileWideRowMinWidth;
  // Size and date appear exactly once: in this line when narrow, or in their own columns further
  // down when wide.
  if (narrow) {
    text->pack_start(
        *tileLabel(fileTileSizeAndDate(entry.size(), entry.createdAt()),
                   {.color = theme.colorScheme.onSurfaceVariant, .points = theme.textTheme.bodySmall.fontSize},
                   "file_tile_size_date"),
        Gtk::PACK_SHRINK);
  }
  text->pack_start(*buildMetadata(theme), Gtk::PACK_SHRINK);
  if (options_.ownerLabel && !options_.ownerLabel->empty()) {
    const AppSemanticColors palette = AppSemanticColors::forBrightness(theme.brightness);
    text->pack_start(*tileChip(*options_.ownerLabel, options_.ownerIsChild ? palette.blue : palette.violet, theme,
                               "file_tile_owner"),
                     Gtk::PACK_SHRINK);
  }
  row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  // The columns request 140 + 80 + 110 = 330 pixels, and with the row's spacing of 12 before each
  // they take 366. Image and folder rows use the same three widths, so a change here has to be
  // made there as well.
  if (!narrow) {
    row->pack_start(*tileColumn(FileTypeUtils::fileTypeLabel(kind), theme, 140, "file_tile_kind", false),
                    Gtk::PACK_SHRINK);
    row->pack_start(*tileColumn(formatFileSize(entry.size()).value_or(""), theme, 80, "file_tile_size", true),
                    Gtk::PACK_SHRINK);
    row->pack_start(*tileColumn(fileTileDate(entry.createdAt()), theme, 110, "file_tile_date", true), Gtk::PACK_SHRINK);
  }
  // The menu's box keeps its width without a menu, so that the columns of every row line up.
  auto* menuBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  menuBox->set_name("file_tile_menu_box");
  menuBox->set_size_request(36, -1);
  if (Gtk::Widget* menu = buildMenu(theme)) menuBox->pack_start(*menu, Gtk::PACK_EXPAND_WIDGET);
  row->pack_start(*menuBox, Gtk::PACK_SHRINK);
  return row;
}

// Builds the upper part of a gallery card and does not return null: a stored picture, the caller's
// own widget, or the type badge on a plain surface. It is the fallback in the last step that keeps
// this promise.
Gtk::Widget* FileTile::buildPreview(const ThemeData& theme) {
  const FilesEntry entry{.item = file_};
  const S3Object* object = entry.storedObject();
  const SupportedFileType kind =
      FileTypeUtils::detect(entry.name(), object ? object->contentType : std::nullopt, entry.s3Key());
  // Captures by reference, which holds only because it is called inside this method; it must not
  // be stored in a callback. Each call makes a new widget, as a widget can have just one parent.
  const auto placeholder = [&] {
    auto* surface = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surfaceContainerHighest});
    auto* badge =
        Gtk::make_managed<FileIconBadge>(FileTypeUtils::fileTypeIcon(kind), FileTypeUtils::fileTypeColor(kind), 56);
    badge->set_halign(Gtk::ALIGN_CENTER);
    badge->set_valign(Gtk::ALIGN_CENTER);
    surface->pack_start(*badge, Gtk::PACK_EXPAND_WIDGET);
    surface->set_name("file_tile_placeholder");
    return surface;
  };
  // The rule is told whether a thumbnail builder exists, since it may pick the builder as the
  // source; the builder case below then calls it without a further test.
  const FileTilePreview preview = fileTilePreview(*file_, static_cast<bool>(options_.thumbnailBuilder));
  Gtk::Widget* shown = nullptr;
  switch (preview.kind) {
    case FileTilePreviewKind::storedThumbnail:
    case FileTilePreviewKind::storedImage: {
      // Both stored cases share this view and differ only in the object they load: the thumbnail
      // in one, the file itself in the other. The error view's colours are captured by value
      // because the builder may run after this method has returned.
      shown = Gtk::make_managed<CachedS3Image>(CachedS3Image::Options{
          .s3Object = preview.kind == FileTilePreviewKind::storedThumbnail ? file_->thumbnail : file_->file,
          .placeholder = placeholder(),
          .errorViewBuilder = [surface = theme.colorScheme.surfaceContainerHighest,
                               ink = theme.colorScheme.error]() -> Gtk::Widget* {
            auto* error = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = surface});
            error->pack_start(*makeLineIcon(kFilesErrorGlyph, 32, ink), Gtk::PACK_EXPAND_WIDGET);
            return error;
          },
          .decodeEdge = 480});
      break;
    }
    case FileTilePreviewKind::builder:
      shown = options_.thumbnailBuilder(*file_);
      break;
    case FileTilePreviewKind::badge:
      break;
  }
  // Reached with null for the badge case, and also when the caller's builder returned nothing.
  if (!shown) shown = placeholder();
  // A non-empty key replaces any name set earlier, including "file_tile_placeholder" when the
  // fallback stands in for a builder's result.
  if (!preview.key.empty()) shown->set_name(preview.key);
  shown->set_vexpand(true);
  return shown;
}

// The gallery form: the preview with the check box and status circle floating over it, then a
// footer with the name, chips and menu. It shows no UID, size or date, unlike the row.
Gtk::Widget* FileTile::buildCard(const ThemeData& theme) {
  const FilesEntry entry{.item = file_};
  const S3Object* object = entry.storedObject();
  const SupportedFileType kind =
      FileTypeUtils::detect(entry.name(), object ? object->contentType : std::nullopt, entry.s3Key());
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  // The preview is the overlay's main child and determines its size; the check box and the status
  // are added as overlays and only lie on top.
  overlay->add(*buildPreview(theme));
  overlay->set_vexpand(true);
  // A nearly opaque patch behind the check box keeps it legible over a picture of any colour.
  auto* patch = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surface.withOpacity(0.92), .radius = AppShape::xsBorder});
  patch->pack_start(*tileCheck(options_.selected, options_.onSelectedChanged, "file_tile_check"), Gtk::PACK_SHRINK);
  patch->set_halign(Gtk::ALIGN_START);
  patch->set_valign(Gtk::ALIGN_START);
  setWidgetMargin(*patch, {6, 6, 0, 0});
  overlay->add_overlay(*patch);
  // A status for which the rule returns no badge leaves the corner empty.
  if (const std::optional<FileTileStatusBadge> badge = fileTileStatusBadge(file_->status)) {
    const AppSemanticColors palette = AppSemanticColors::forBrightness(theme.brightness);
    // The starting value is the muted tone, which is why the muted case below has nothing to do.
    Color tone = theme.colorScheme.onSurfaceVariant;
    switch (badge->tone) {
      case FileTileStatusTone::blue:
        tone = palette.blue;
        break;
      case FileTileStatusTone::amber:
        tone = palette.amber;
        break;
      case FileTileStatusTone::emerald:
        tone = palette.emerald;
        break;
      case FileTileStatusTone::error:
        tone = theme.colorScheme.error;
        break;
      case FileTileStatusTone::primary:
        tone = theme.colorScheme.primary;
        break;
      case FileTileStatusTone::muted:
        break;
    }
    auto* circle = Gtk::make_managed<DecoratedBox>(BoxDecoration{
        .color = theme.colorScheme.surface, .border = BoxBorder{theme.colorScheme.outlineVariant, 1}, .circle = true});
    circle->set_name("file_tile_status");
    circle->set_size_request(28, 28);
    circle->set_tooltip_text(badge->label);
    // A badge with a zero glyph is drawn as a running spinner, and its tone is then unused. The
    // spinner has to be started explicitly, as GTK creates it at rest.
    if (badge->glyph) {
      circle->pack_start(*makeLineIcon(badge->glyph, 14, tone), Gtk::PACK_EXPAND_WIDGET);
    } else {
      auto* ring = Gtk::make_managed<Gtk::Spinner>();
      ring->set_size_request(16, 16);
      ring->set_halign(Gtk::ALIGN_CENTER);
      ring->start();
      circle->pack_start(*ring, Gtk::PACK_EXPAND_WIDGET);
    }
    // Placed at the end of the top edge, opposite the check box at the start, so the two do not
    // cover each other.
    circle->set_halign(Gtk::ALIGN_END);
    circle->set_valign(Gtk::ALIGN_START);
    setWidgetMargin(*circle, {0, 6, 6, 0});
    overlay->add_overlay(*circle);
  }
  // The overlay expands and the footer does not, so extra height in the grid goes to the preview.
  column->pack_start(*overlay, Gtk::PACK_EXPAND_WIDGET);

  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  setWidgetMargin(*footer, {10, 8, 6, 10});
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  const bool hasSubtitle = options_.subtitle && !options_.subtitle->empty();
  // The name may take two lines if there is no subtitle and one if there is, so name and subtitle
  // together stay within two lines and footers differ less in height.
  text->pack_start(
      *tileLabel(entry.name(),
                 {.color = theme.colorScheme.onSurface, .points = theme.textTheme.bodyMedium.fontSize, .weight = 500},
                 "file_tile_name", hasSubtitle ? 1 : 2),
      Gtk::PACK_SHRINK);
  if (hasSubtitle) {
    text->pack_start(
        *tileLabel(*options_.subtitle,
                   {.color = theme.colorScheme.onSurfaceVariant, .points = theme.textTheme.labelSmall.fontSize},
                   "file_tile_meta"),
        Gtk::PACK_SHRINK);
  }
  text->pack_start(
      *tileChip(FileTypeUtils::fileTypeLabel(kind), FileTypeUtils::fileTypeColor(kind), theme, "file_tile_kind"),
      Gtk::PACK_SHRINK);
  if (options_.ownerLabel && !options_.ownerLabel->empty()) {
    const AppSemanticColors palette = AppSemanticColors::forBrightness(theme.brightness);
    text->pack_start(*tileChip(*options_.ownerLabel, options_.ownerIsChild ? palette.blue : palette.violet, theme,
                               "file_tile_owner"),
                     Gtk::PACK_SHRINK);
  }
  footer->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  // No box is reserved for a missing menu here, since cards have no columns to line up; the text
  // simply takes the width.
  if (Gtk::Widget* menu = buildMenu(theme)) {
    menu->set_size_request(32, -1);
    menu->set_valign(Gtk::ALIGN_START);
    footer->pack_start(*menu, Gtk::PACK_SHRINK);
  }
  column->pack_start(*footer, Gtk::PACK_SHRINK);
  return column;
}

// Builds an image's tile in one pass and stores nothing in the tile itself; the handlers hold
// their own copies of what they need. The image must not be null.
ImageTile::ImageTile(const ThemeData& theme, std::shared_ptr<AssessmentImage> image, ImageTileOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("image_tile");
  const FilesEntry entry{.item = image};
  const Color purple = FileTypeUtils::fileTypeColor(SupportedFileType::image);
  const SpanStyle nameStyle{
      .color = theme.colorScheme.onSurface, .points = theme.textTheme.bodyMedium.fontSize, .weight = 500};
  const AppSemanticColors palette = AppSemanticColors::forBrightness(theme.brightness);
  // The owner chip is made once ahead of the branch, and each form packs it exactly once. A
  // managed widget is freed through its parent, so a form that left it out would leak it.
  Gtk::Widget* owner = nullptr;
  if (options.ownerLabel && !options.ownerLabel->empty()) {
    owner =
        tileChip(*options.ownerLabel, options.ownerIsChild ? palette.blue : palette.violet, theme, "image_tile_owner");
  }
  Gtk::Box* content = nullptr;
  if (options.viewMode == FilesViewMode::list) {
    content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    setWidgetMargin(*content, {8, 8, 8, 8});
    content->pack_start(*tileCheck(options.selected, options.onSelectedChanged, "image_tile_check"), Gtk::PACK_SHRINK);
    content->pack_start(*Gtk::make_managed<FileIconBadge>(kFilesImageGlyph, purple, 32), Gtk::PACK_SHRINK);
    auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    text->set_valign(Gtk::ALIGN_CENTER);
    text->pack_start(*tileLabel(entry.name(), nameStyle, "image_tile_name"), Gtk::PACK_SHRINK);
    const bool narrow = options.windowWidth < kFileTileWideRowMinWidth;
    if (narrow) {
      text->pack_start(
          *tileLabel(fileTileSizeAndDate(entry.size(), entry.createdAt()),
                     {.color = theme.colorScheme.onSurfaceVariant, .points = theme.textTheme.bodySmall.fontSize},
                     "image_tile_size_date"),
          Gtk::PACK_SHRINK);
    }
    // Images have no subtitle option in use here, so the list form shows the UID line
    // unconditionally.
    text->pack_start(*tileUidLine(theme, entry.id(), options.onMessage), Gtk::PACK_SHRINK);
    if (owner) text->pack_start(*owner, Gtk::PACK_SHRINK);
    content->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    if (!narrow) {
      content->pack_start(*tileColumn("Image", theme, 140, "image_tile_kind", false), Gtk::PACK_SHRINK);
      content->pack_start(*tileColumn(formatFileSize(entry.size()).value_or(""), theme, 80, "image_tile_size", true),
                          Gtk::PACK_SHRINK);
      content->pack_start(*tileColumn(fileTileDate(entry.createdAt()), theme, 110, "image_tile_date", true),
                          Gtk::PACK_SHRINK);
    }
    // Both action boxes are packed even if their callbacks are empty. The row thus ends in 36 + 12
    // + 36 = 84 pixels whichever of the two actions exist.
    content->pack_start(*tileActionBox(kFilesDownloadGlyph, theme.colorScheme.onSurfaceVariant, "Download",
                                       options.onDownload, "image_tile_download"),
                        Gtk::PACK_SHRINK);
    content->pack_start(
        *tileActionBox(kFilesDeleteGlyph, theme.colorScheme.error, "Delete", options.onDelete, "image_tile_delete"),
        Gtk::PACK_SHRINK);
  } else {
    content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    // Draws a glyph on a filled surface for both the placeholder and the error view. The fill is
    // captured by value, so the copy held by the error builder below still works once this
    // constructor has returned.
    const auto glyphOn = [fill = theme.colorScheme.surfaceContainerHighest](char32_t glyph, Color color,
                                                                            const char* name) {
      auto* surface = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = fill});
      surface->pack_start(*makeLineIcon(glyph, 40, color), Gtk::PACK_EXPAND_WIDGET);
      surface->set_name(name);
      return surface;
    };
    Gtk::Widget* preview = nullptr;
    // An image record without a stored object gets the same glyph that otherwise stands in while
    // loading.
    if (image->image) {
      preview = Gtk::make_managed<CachedS3Image>(CachedS3Image::Options{
          .s3Object = image->image,
          .placeholder = glyphOn(kFilesImageGlyph, theme.colorScheme.outline, "image_tile_placeholder"),
          .errorViewBuilder = [glyphOn, ink = theme.colorScheme.error]() -> Gtk::Widget* {
            return glyphOn(kFilesErrorGlyph, ink, "image_tile_error");
          },
          .decodeEdge = 480});
      // The name carries the stored object's id: an id of 42 gives "grid_img_42", and a missing id
      // leaves the bare prefix.
      preview->set_name("grid_img_" + image->image->id.value_or(""));
    } else {
      preview = glyphOn(kFilesImageGlyph, theme.colorScheme.outline, "image_tile_placeholder");
    }
    // Set on the preview alone, as GTK passes the expand flag up through the overlay.
    preview->set_vexpand(true);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*preview);
    auto* patch = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = theme.colorScheme.surface.withOpacity(0.92), .radius = AppShape::xsBorder});
    patch->pack_start(*tileCheck(options.selected, options.onSelectedChanged, "image_tile_check"), Gtk::PACK_SHRINK);
    patch->set_halign(Gtk::ALIGN_START);
    patch->set_valign(Gtk::ALIGN_START);
    setWidgetMargin(*patch, {6, 6, 0, 0});
    overlay->add_overlay(*patch);
    content->pack_start(*overlay, Gtk::PACK_EXPAND_WIDGET);
    auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    setWidgetMargin(*footer, {10, 8, 6, 10});
    footer->pack_start(*tileLabel(entry.name(), nameStyle, "image_tile_name"), Gtk::PACK_SHRINK);
    footer->pack_start(*tileChip("Image", purple, theme, "image_tile_kind"), Gtk::PACK_SHRINK);
    if (owner) footer->pack_start(*owner, Gtk::PACK_SHRINK);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    actions->set_halign(Gtk::ALIGN_END);
    actions->pack_start(*tileActionBox(kFilesDownloadGlyph, theme.colorScheme.onSurfaceVariant, "Download",
                                       options.onDownload, "image_tile_download"),
                        Gtk::PACK_SHRINK);
    actions->pack_start(
        *tileActionBox(kFilesDeleteGlyph, theme.colorScheme.error, "Delete", options.onDelete, "image_tile_delete"),
        Gtk::PACK_SHRINK);
    footer->pack_start(*actions, Gtk::PACK_SHRINK);
    content->pack_start(*footer, Gtk::PACK_SHRINK);
  }
  // The same fallback as for files: a tap without its own action downloads the image.
  std::function<void()> tap = options.onTap ? options.onTap : options.onDownload;
  pack_start(*tileCard(*content, theme, options.selected, std::move(tap)), Gtk::PACK_EXPAND_WIDGET);
  // The tile shows its parts here; a show_all of the listing then stops at it.
  Gtk::Box::show_all_vfunc();
}

// Builds a folder's tile and reads the folder only during construction, so the item passed in need
// not outlive it.
FolderTile::FolderTile(const ThemeData& theme, const FolderItem& folder, FolderTileOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0) {
  set_name("folder_tile");
  const bool list = options.viewMode == FilesViewMode::list;
  const SpanStyle nameStyle{
      .color = theme.colorScheme.onSurface, .points = theme.textTheme.bodyMedium.fontSize, .weight = 500};
  const SpanStyle mutedStyle{.color = theme.colorScheme.onSurfaceVariant, .points = theme.textTheme.bodySmall.fontSize};
  const std::string count = folderCountText(folder.fileCount);
  const std::string date = fileTileDate(folder.createdAt);
  // Made once for both forms and null if deletion is not offered. Like the owner chip of an image,
  // it must be packed in whichever branch runs.
  Gtk::Button* remove = nullptr;
  if (options.onDelete) {
    remove = makeIconButton(*makeLineIcon(kFilesDeleteGlyph, 16, theme.colorScheme.error), "Delete folder");
    remove->set_name("folder_tile_delete");
    remove->set_valign(Gtk::ALIGN_CENTER);
    remove->signal_clicked().connect(options.onDelete);
  }
  Gtk::Box* content = nullptr;
  if (list) {
    content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    setWidgetMargin(*content, {8, 8, 8, 8});
    content->pack_start(*tileCheck(options.selected, options.onSelectedChanged, "folder_tile_check"), Gtk::PACK_SHRINK);
    content->pack_start(*Gtk::make_managed<FileIconBadge>(kFilesFolderGlyph, theme.colorScheme.primary, 32),
                        Gtk::PACK_SHRINK);
    auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    text->set_valign(Gtk::ALIGN_CENTER);
    text->pack_start(*tileLabel(folder.name, nameStyle, "folder_tile_name"), Gtk::PACK_SHRINK);
    const bool narrow = options.windowWidth < kFileTileWideRowMinWidth;
    if (narrow) {
      // Without a date the line is the count alone, so that no separator is left dangling at its
      // end.
      const std::string line = date.empty() ? count : count + " \u00b7 " + date;
      text->pack_start(*tileLabel(line, mutedStyle, "folder_tile_count_date"), Gtk::PACK_SHRINK);
    }
    content->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    if (!narrow) {
      // The same widths as the file row's type, size and date. The file count sits in the 80 pixel
      // column where a file shows its size, but is aligned to the left.
      content->pack_start(*tileColumn("Folder", theme, 140, "folder_tile_kind", false), Gtk::PACK_SHRINK);
      content->pack_start(*tileColumn(count, theme, 80, "folder_tile_count", false), Gtk::PACK_SHRINK);
      content->pack_start(*tileColumn(date, theme, 110, "folder_tile_date", true), Gtk::PACK_SHRINK);
    }
    // Reserves the 36 pixels that a file row gives to its menu, so the columns before it line up
    // whether or not the folder can be deleted.
    auto* deleteBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    deleteBox->set_name("folder_tile_delete_box");
    deleteBox->set_size_request(36, -1);
    if (remove) deleteBox->pack_start(*remove, Gtk::PACK_EXPAND_WIDGET);
    content->pack_start(*deleteBox, Gtk::PACK_SHRINK);
  } else {
    content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    setWidgetMargin(*content, {8, 8, 8, 8});
    auto* check = tileCheck(options.selected, options.onSelectedChanged, "folder_tile_check");
    check->set_halign(Gtk::ALIGN_START);
    content->pack_start(*check, Gtk::PACK_SHRINK);
    auto* badge = Gtk::make_managed<FileIconBadge>(kFilesFolderGlyph, theme.colorScheme.primary, 56);
    badge->set_halign(Gtk::ALIGN_CENTER);
    badge->set_valign(Gtk::ALIGN_CENTER);
    // The badge is the one part of this card that expands, so spare height collects around it and
    // the name, chip and count stay together below.
    content->pack_start(*badge, Gtk::PACK_EXPAND_WIDGET);
    Gtk::Label* name = tileLabel(folder.name, nameStyle, "folder_tile_name", 2);
    // The label fills the card's width, so xalign centres the text block in it, while the
    // justification centres the lines of a wrapped name against each other. A two-line name needs
    // both.
    name->set_xalign(0.5);
    name->set_justify(Gtk::JUSTIFY_CENTER);
    content->pack_start(*name, Gtk::PACK_SHRINK);
    Gtk::Widget* chip = tileChip("Folder", theme.colorScheme.primary, theme, "folder_tile_kind");
    // Overrides the start alignment that tileChip sets.
    chip->set_halign(Gtk::ALIGN_CENTER);
    content->pack_start(*chip, Gtk::PACK_SHRINK);
    Gtk::Label* countLabel = tileLabel(count, mutedStyle, "folder_tile_count");
    countLabel->set_xalign(0.5);
    content->pack_start(*countLabel, Gtk::PACK_SHRINK);
    if (remove) {
      remove->set_halign(Gtk::ALIGN_END);
      content->pack_start(*remove, Gtk::PACK_SHRINK);
    }
  }
  // Unlike the other tiles there is no download to fall back on; without onTap the card receives
  // an empty function.
  pack_start(*tileCard(*content, theme, options.selected, options.onTap), Gtk::PACK_EXPAND_WIDGET);
  // The tile shows its parts here; a show_all of the listing then stops at it.
  Gtk::Box::show_all_vfunc();
}

}  // namespace tessarel
