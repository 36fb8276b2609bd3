/*
 * Shows a list of assessment files in one of two faces, chosen by the width the panel is given: a
 * gallery with toolbar, tiles and menus, or a narrow rail of pictures. A first or changed width,
 * new inputs and a theme change lead to rebuild(), which discards the widgets and builds them from
 * inputs_. Thumbnail bytes and the set of renders under way outlive a rebuild, so a finished
 * render goes into whichever slots exist by then. Renders and downloads are coroutines under
 * scope_ and check its token before touching a panel that may be gone.
 */
#include "app/screens/assessments/tender/widgets/documents/overview_file_panel.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <cmath>
#include <utility>

#include "app/services/assessment_files/page_navigator_rules.h"
#include "app/services/pdf_document_source.h"
#include "app/services/pdf_page_service.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/document_download_service.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/s3_object_loader.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/desktop_image_drop_target.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/files/shared_s3_image_cache.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/line_icon.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/menu_popup.h"
#include "shared/src/widgets/overlay_pass_through.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {

namespace {

// The picture's size in a gallery tile. buildPicture decodes at twice the longer side, so a
// thumbnail here asks for 2 * 96 = 192.
constexpr int kGalleryPictureWidth = 96;
constexpr int kGalleryPictureHeight = 72;

// First-page thumbnails share the process's image cache under a prefix of their own.
std::string thumbnailCacheKey(const std::string& source) { return "first-page-thumbnail:" + source; }

// Prefixes the widget names of both faces: "title" becomes "overview_file_panel_title", and the
// rail passes parts such as "rail_tile_0".
std::string galleryName(const std::string& part) { return "overview_file_panel_" + part; }
// The index is the file's position in inputs_.files. tileName(2) gives
// "overview_file_panel_tile_2" and tileName(2, "name") gives "overview_file_panel_tile_2_name"; an
// empty part leaves no trailing underscore.
std::string tileName(std::size_t index, const std::string& part = {}) {
  return galleryName("tile_" + std::to_string(index) + (part.empty() ? "" : "_" + part));
}

// A label with a glyph before it, cut with an ellipsis so that a narrow column keeps its width.
Gtk::Button* labelledButton(const std::string& name, Gtk::Widget& glyph, const std::string& text, Color color) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // Managed, so the container the caller packs it into owns it.
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*button, text);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(glyph, Gtk::PACK_SHRINK);
  row->pack_start(*makeSingleLineLabel(text, theme.textTheme.labelLarge, color), Gtk::PACK_EXPAND_WIDGET);
  button->add(*row);
  return button;
}

}  // namespace

// The gallery's surface for files dragged from the desktop: tinted while they hover it, handing the drop's paths
// to the owner's drop action.
class OverviewFilePanel::DropArea : public Gtk::EventBox, public DesktopImageDropTarget {
 public:
  // Without a drop action the area stays inert: setDragging returns before the tint is touched,
  // and dropped paths go nowhere.
  explicit DropArea(std::function<void(std::vector<std::string>)> onDrop) : onDrop_(std::move(onDrop)) {
    tint_.set_name(galleryName("drop_tint"));
    addPassThroughOverlay(overlay_, tint_);
    add(overlay_);
    // rebuild() calls show_all on the whole body, which would otherwise bring up the tint with no
    // drag going on.
    tint_.set_no_show_all(true);
  }
  // A Gtk::Overlay holds one main child, so this is called once for an area; the tint lies above
  // whatever is given here.
  void setContent(Gtk::Widget& content) { overlay_.add(content); }
  void setDragging(bool dragging) override {
    if (!onDrop_) return;
    // The colour is read at each change of the drag state, so the tint follows the theme of that
    // moment.
    tint_.setDecoration(BoxDecoration{
        .color = ThemeStyleProvider::currentTheme().colorScheme.primary.withOpacity(dragging ? 0.12 : 0.0)});
    tint_.set_visible(dragging);
  }
  void handleDroppedFiles(std::vector<std::string> paths) override {
    // The tint is cleared before the action runs, as the action may lead the owner to update() the
    // panel and so replace this area. An empty list of paths clears the tint and does no more.
    setDragging(false);
    if (onDrop_ && !paths.empty()) onDrop_(std::move(paths));
  }

 private:
  std::function<void(std::vector<std::string>)> onDrop_;
  Gtk::Overlay overlay_;
  DecoratedBox tint_{BoxDecoration{}};
};

OverviewFilePanel::OverviewFilePanel(OverviewFilePanelInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), inputs_(std::move(inputs)) {
  set_name("overview_file_panel");
  ensureIconFont();
  // The builders copy colours and text styles out of the current theme into the widgets, so a new
  // theme needs new widgets.
  followScreenTheme(*this, [this](const ThemeData&) { rebuild(); });
}

// Cancelling marks the token that suspended renders and downloads hold. They test it when they
// resume, before using their pointer to this panel.
OverviewFilePanel::~OverviewFilePanel() { scope_.cancel(); }

// Replaces the inputs as a whole. Click handlers that read inputs_ when they fire see the new
// callbacks, while the tiles' handlers hold the file they were built for. Before the first
// measurement the rebuild leaves the panel empty and the inputs simply wait.
void OverviewFilePanel::update(OverviewFilePanelInputs inputs) {
  inputs_ = std::move(inputs);
  rebuild();
}

// Only gallery tiles enter menus_, so this is null in the rail, for a null file's index and for an
// index out of range. The pointer is good until the next rebuild, which replaces the menus.
Gtk::Menu* OverviewFilePanel::actionsMenu(std::size_t index) const {
  const auto found = menus_.find(index);
  return found == menus_.end() ? nullptr : found->second.get();
}

// An entry may hold null, which means the render ended without a picture; that counts as no
// thumbnail.
bool OverviewFilePanel::hasThumbnail(const AssessmentFile& file) const {
  const auto found = thumbnails_.find(pdfSourceNameForFile(file));
  return found != thumbnails_.end() && found->second != nullptr;
}

// Notes the width and leaves the rebuild until after the frame, since replacing children in the
// middle of GTK's allocation would disturb the layout under way. Allocations of 300 and then 320
// before the callback runs queue it once, and it works with 320.
void OverviewFilePanel::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const double width = allocation.get_width();
  // The gallery flows with its width; the rail's tiles are sized from it.
  const auto differs = [this](double next) {
    // Until a first width is taken in, gallery_ and width_ describe nothing, so the first
    // allocation counts as a change.
    if (!measured_) return true;
    const bool gallery = OverviewFilePanelRules::showsGallery(next);
    // Two widths that both show the gallery never differ, as its FlowBox reflows by itself. Two
    // rail widths differ only when they give another tile side, which spares a rebuild for each
    // pixel of a dragged divider.
    return gallery != gallery_ ||
           (!gallery && OverviewFilePanelRules::railTileSide(next) != OverviewFilePanelRules::railTileSide(width_));
  };
  // With a width already pending, one that matches the shown face is still recorded. If the column
  // narrows and widens back within a frame, the last width replaces the narrow one and nothing is
  // rebuilt.
  if (!differs(width) && !pendingWidth_) return;
  const bool first = !pendingWidth_;
  pendingWidth_ = width;
  if (!first) return;
  platform::runAfterFrame(scope_, [this, differs] {
    if (!pendingWidth_) return;
    const double next = *pendingWidth_;
    pendingWidth_.reset();
    // Must be asked before the three assignments below, because differs compares against
    // measured_, gallery_ and width_ as they were for the shown widgets.
    const bool changed = differs(next);
    measured_ = true;
    gallery_ = OverviewFilePanelRules::showsGallery(next);
    width_ = next;
    if (changed) rebuild();
  });
}

void OverviewFilePanel::rebuild() {
  // A rebuild may come from a tap or a menu choice inside what it replaces: the old widgets go after it.
  if (body_) {
    remove(*body_);
    platform::destroyLater(std::move(body_));
  }
  // The menus belong to menus_ and not to body_, so they need their own delayed destruction; the
  // choice being handled may come from one of them.
  for (auto& [index, menu] : menus_) platform::destroyLater(std::move(menu));
  menus_.clear();
  // The slots point at boxes inside the old body. Dropping them here keeps a render that ends
  // later from filling a discarded box; thumbnails_ and rendering_ are kept, so pictures are not
  // rendered anew.
  slots_.clear();
  // Nothing is built before the column is measured, so that neither face widens a column meant for the other.
  if (!measured_) return;
  // Both builders return a plain new box, which body_ takes over; the widgets inside are managed
  // and go with it.
  body_.reset(gallery_ ? buildGallery() : buildRail(width_));
  pack_start(*body_, Gtk::PACK_EXPAND_WIDGET);
  body_->show_all();
}

// Stacks the title row, a separator and the drop area. Inside the drop area an overlay holds the
// scroller, with the busy veil above it. The caller owns the returned column.
Gtk::Widget* OverviewFilePanel::buildGallery() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto* column = new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_name(galleryName("gallery"));
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->property_margin() = 10;
  header->pack_start(*makeColoredIcon("folder_open", 20, scheme.onSurfaceVariant), Gtk::PACK_SHRINK);
  TextStyle bold = theme.textTheme.titleSmall;
  bold.fontWeight = 700;
  header->pack_start(*makeSingleLineLabel(OverviewFilePanelRules::titleText(inputs_.files.size()), bold,
                                          scheme.onSurface, galleryName("title")),
                     Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*header, Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);

  // The drop action is copied here, unlike the click handlers that look it up in inputs_. New
  // inputs reach it because update() rebuilds the area.
  auto* drop = Gtk::make_managed<DropArea>(inputs_.onDropFiles);
  auto* cover = Gtk::make_managed<Gtk::Overlay>();
  // Sized from outside across: a squeezed column clips the gallery rather than being widened by it.
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
  cover->add(*scroller);
  if (inputs_.files.empty()) {
    scroller->add(*buildEmptyState());
  } else {
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    // The toolbar: upload, then the owner's further add actions.
    auto* toolbar = Gtk::make_managed<Gtk::FlowBox>();
    toolbar->set_selection_mode(Gtk::SELECTION_NONE);
    toolbar->set_max_children_per_line(4);
    toolbar->set_margin_start(4);
    toolbar->set_margin_end(4);
    toolbar->set_margin_top(4);
    if (inputs_.onUpload) {
      Gtk::Button* upload = labelledButton(galleryName("upload"), *makeColoredIcon("upload_file", 18, scheme.primary),
                                           OverviewFilePanelRules::kUploadLabel, scheme.primary);
      upload->signal_clicked().connect([this] {
        if (inputs_.onUpload) inputs_.onUpload();
      });
      toolbar->add(*upload);
    }
    for (std::size_t i = 0; i < inputs_.extraActions.size(); ++i) {
      const FilesSourceAction& action = inputs_.extraActions[i];
      Gtk::Button* button =
          labelledButton(galleryName("source_" + std::to_string(i)), *makeLineIcon(action.glyph, 18, scheme.primary),
                         action.label, scheme.primary);
      // Keeps the position and not a reference to the action, because update() replaces the vector
      // the reference would point into. The bound is tested again at the click for the same
      // reason. The button goes along so that the action has a widget to work from.
      button->signal_clicked().connect([this, i, button] {
        if (i < inputs_.extraActions.size() && inputs_.extraActions[i].onSelected) {
          inputs_.extraActions[i].onSelected(*button);
        }
      });
      toolbar->add(*button);
    }
    if (!toolbar->get_children().empty()) content->pack_start(*toolbar, Gtk::PACK_SHRINK);
    auto* tiles = Gtk::make_managed<Gtk::FlowBox>();
    tiles->set_name(galleryName("tiles"));
    tiles->set_selection_mode(Gtk::SELECTION_NONE);
    tiles->set_homogeneous(true);
    tiles->set_valign(Gtk::ALIGN_START);
    // A FlowBox stops at 7 children in a line unless told otherwise; wide columns get up to 12
    // tiles.
    tiles->set_max_children_per_line(12);
    tiles->set_row_spacing(4);
    tiles->set_column_spacing(4);
    tiles->property_margin() = 4;
    for (std::size_t i = 0; i < inputs_.files.size(); ++i) {
      // A null file is skipped without closing the gap: with a null in the middle of three files
      // the tiles are numbered 0 and 2, so names and menu keys still match positions in
      // inputs_.files.
      if (inputs_.files[i]) tiles->add(*buildGalleryTile(i, inputs_.files[i]));
    }
    content->pack_start(*tiles, Gtk::PACK_EXPAND_WIDGET);
    scroller->add(*content);
  }
  // The veil lies over the scroller alone, so the tiles show through it and the title row stays
  // clear.
  if (inputs_.busy) {
    auto* busy = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = scheme.surface.withOpacity(0.6)});
    busy->set_name(galleryName("busy"));
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(28, 28);
    spinner->set_halign(Gtk::ALIGN_CENTER);
    spinner->set_valign(Gtk::ALIGN_CENTER);
    spinner->start();
    busy->add(*spinner);
    cover->add_overlay(*busy);
  }
  drop->setContent(*cover);
  column->pack_start(*drop, Gtk::PACK_EXPAND_WIDGET);
  return column;
}

// The gallery's content when there are no files: the whole area is one click target around a
// centred column of texts and buttons. It is managed, for the scroller to own.
Gtk::Widget* OverviewFilePanel::buildEmptyState() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto* tap = Gtk::make_managed<Gtk::EventBox>();
  tap->set_name(galleryName("empty"));
  // A click anywhere browses, as the drop hint says.
  tap->signal_button_release_event().connect([this](GdkEventButton* event) {
    // Returning false passes the event on, so other mouse buttons, or a panel without an upload
    // action, leave the click to the widgets above.
    if (event->button != 1 || !inputs_.onUpload) return false;
    inputs_.onUpload();
    return true;
  });
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->property_margin() = static_cast<int>(OverviewFilePanelRules::kEmptyInset);
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_size_request(-1, -1);
  // Turns a label made for one line into a wrapping, centred paragraph. The ellipsis has to be
  // switched off, or the text would be cut instead of running on to further lines.
  const auto centred = [](Gtk::Label* label) {
    label->set_xalign(0.5);
    label->set_ellipsize(Pango::ELLIPSIZE_NONE);
    label->set_line_wrap(true);
    label->set_justify(Gtk::JUSTIFY_CENTER);
    // The limit is a width, while Pango's wants characters, taken here as 8 units each: a limit of
    // 320 would give 40 characters.
    label->set_max_width_chars(static_cast<int>(OverviewFilePanelRules::kEmptyMaxWidth / 8));
    return label;
  };
  column->pack_start(*makeColoredIcon("cloud_upload", 48, scheme.onSurfaceVariant.withOpacity(0.6)), Gtk::PACK_SHRINK);
  TextStyle titleStyle = theme.textTheme.titleMedium;
  titleStyle.fontWeight = 600;
  column->pack_start(*centred(makeSingleLineLabel(OverviewFilePanelRules::kEmptyTitle, titleStyle, scheme.onSurface,
                                                  galleryName("empty_title"))),
                     Gtk::PACK_SHRINK);
  column->pack_start(*centred(makeSingleLineLabel(OverviewFilePanelRules::kEmptyMessage, theme.textTheme.bodyMedium,
                                                  scheme.onSurfaceVariant, galleryName("empty_message"))),
                     Gtk::PACK_SHRINK);
  if (inputs_.onUpload) {
    auto* upload = Gtk::make_managed<Gtk::Button>(OverviewFilePanelRules::kUploadLabel);
    upload->set_name(galleryName("empty_upload"));
    upload->set_halign(Gtk::ALIGN_CENTER);
    upload->signal_clicked().connect([this] {
      if (inputs_.onUpload) inputs_.onUpload();
    });
    column->pack_start(*upload, Gtk::PACK_SHRINK);
  }
  for (std::size_t i = 0; i < inputs_.extraActions.size(); ++i) {
    // These names match the toolbar's. They do not clash, as the toolbar is built only when there
    // are files and this state only when there are none.
    Gtk::Button* button = labelledButton(galleryName("source_" + std::to_string(i)),
                                         *makeLineIcon(inputs_.extraActions[i].glyph, 18, scheme.primary),
                                         inputs_.extraActions[i].label, scheme.primary);
    button->set_halign(Gtk::ALIGN_CENTER);
    button->signal_clicked().connect([this, i, button] {
      if (i < inputs_.extraActions.size() && inputs_.extraActions[i].onSelected) {
        inputs_.extraActions[i].onSelected(*button);
      }
    });
    column->pack_start(*button, Gtk::PACK_SHRINK);
  }
  // The hint speaks for clicking as well as dropping, so either action is enough to show it.
  if (inputs_.onUpload || inputs_.onDropFiles) {
    column->pack_start(*centred(makeSingleLineLabel(OverviewFilePanelRules::kDropHint, theme.textTheme.bodySmall,
                                                    scheme.onSurfaceVariant, galleryName("empty_hint"))),
                       Gtk::PACK_SHRINK);
  }
  tap->add(*column);
  return tap;
}

// One file's tile: the picture, then a caption with the name and the button for its menu. The menu
// is stored in menus_ under the index, apart from the tile. The file must not be null;
// buildGallery has checked it.
Gtk::Widget* OverviewFilePanel::buildGalleryTile(std::size_t index, const std::shared_ptr<AssessmentFile>& file) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto* tap = Gtk::make_managed<Gtk::EventBox>();
  tap->set_name(tileName(index));
  tap->set_tooltip_text(OverviewFilePanelRules::railTileTooltip(*file));
  // The handler holds its own share of the file, so the tap stays valid whatever happens to
  // inputs_ in the meantime, while the callback is looked up at the time of the tap.
  tap->signal_button_release_event().connect([this, file](GdkEventButton* event) {
    if (event->button != 1) return false;
    if (inputs_.onFileTap) inputs_.onFileTap(file);
    return true;
  });
  auto* tile = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  tile->property_margin() = 4;
  tile->pack_start(*buildPicture(file, kGalleryPictureWidth, kGalleryPictureHeight, 28, tileName(index, "thumbnail")),
                   Gtk::PACK_SHRINK);
  auto* caption = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  caption->pack_start(*makeSingleLineLabel(PageNavigatorRules::displayName(*file), theme.textTheme.bodySmall,
                                           scheme.onSurface, tileName(index, "name")),
                      Gtk::PACK_EXPAND_WIDGET);

  const bool deletable =
      OverviewFilePanelRules::canDelete(*file, static_cast<bool>(inputs_.onDelete), inputs_.canManage);
  auto menu = std::make_unique<Gtk::Menu>();
  // Only a file with stored content can be downloaded.
  if (file->file) {
    auto* downloadItem = Gtk::make_managed<Gtk::MenuItem>("Download");
    downloadItem->set_name(tileName(index, "action_download"));
    downloadItem->signal_activate().connect([this, file] {
      // An owner that gives its own download action replaces the built-in one. Otherwise the
      // panel's coroutine runs under scope_, which the destructor cancels.
      if (inputs_.onDownload) {
        inputs_.onDownload(file);
      } else {
        platform::spawn(scope_, download(file));
      }
    });
    menu->append(*downloadItem);
  }
  if (inputs_.onRetryIndex) {
    auto* retryItem = Gtk::make_managed<Gtk::MenuItem>("Retry indexing");
    retryItem->set_name(tileName(index, "action_retry"));
    retryItem->signal_activate().connect([this, file] {
      if (inputs_.onRetryIndex) inputs_.onRetryIndex(file);
    });
    menu->append(*retryItem);
  }
  if (deletable) {
    auto* deleteItem = Gtk::make_managed<Gtk::MenuItem>("Delete");
    deleteItem->set_name(tileName(index, "action_delete"));
    deleteItem->signal_activate().connect([this, file] {
      if (inputs_.onDelete) inputs_.onDelete(file);
    });
    menu->append(*deleteItem);
  }
  menu->show_all();
  // Attached to the panel and not to the tile, since the panel stays when a rebuild takes the tile
  // away.
  menu->attach_to_widget(*this);
  Gtk::Button* more =
      makeColoredIconButton(tileName(index, "actions"), "more_vert", scheme.onSurfaceVariant, "File actions");
  // The handler keeps a plain pointer to the menu. That holds because a rebuild retires the button
  // and the menu together, and menus_ owns the menu until then.
  more->signal_clicked().connect(
      [shown = menu.get(), more] { popUpMenuAt(*shown, *more, Gdk::GRAVITY_SOUTH_EAST, Gdk::GRAVITY_NORTH_EAST); });
  menus_[index] = std::move(menu);
  caption->pack_start(*more, Gtk::PACK_SHRINK);
  tile->pack_start(*caption, Gtk::PACK_SHRINK);
  tap->add(*tile);
  return tap;
}

// One column of square pictures whose side follows from the width, with the icon size derived from
// the side in turn. The upload button stands below the scroller and so stays in view however long
// the list is. As with the gallery, the caller owns the result.
Gtk::Widget* OverviewFilePanel::buildRail(double width) {
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  const int side = static_cast<int>(OverviewFilePanelRules::railTileSide(width));
  const int iconSize = static_cast<int>(OverviewFilePanelRules::railIconSize(side));
  auto* rail = new Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0);
  rail->set_name(galleryName("rail"));
  auto* tiles =
      Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, static_cast<int>(OverviewFilePanelRules::kRailTileGap));
  tiles->set_halign(Gtk::ALIGN_CENTER);
  tiles->set_margin_top(8);
  tiles->set_margin_bottom(8);
  for (std::size_t i = 0; i < inputs_.files.size(); ++i) {
    const std::shared_ptr<AssessmentFile>& file = inputs_.files[i];
    if (!file) continue;
    const std::string name = galleryName("rail_tile_" + std::to_string(i));
    auto* tap = Gtk::make_managed<Gtk::EventBox>();
    tap->set_name(name);
    const std::string tooltip = OverviewFilePanelRules::railTileTooltip(*file);
    if (!tooltip.empty()) tap->set_tooltip_text(tooltip);
    // Capturing the loop's reference by value copies the shared pointer itself, so the handler
    // does not depend on the vector in inputs_.
    tap->signal_button_release_event().connect([this, file](GdkEventButton* event) {
      if (event->button != 1) return false;
      if (inputs_.onFileTap) inputs_.onFileTap(file);
      return true;
    });
    tap->add(*buildPicture(file, side, side, iconSize, name + "_picture"));
    tiles->pack_start(*tap, Gtk::PACK_SHRINK);
  }
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With no horizontal scrolling the scroller asks for the full width of its tiles, in contrast to
  // the gallery's, which lets itself be clipped.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(*tiles);
  rail->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  if (inputs_.onUpload) {
    rail->pack_start(*Gtk::make_managed<Gtk::Separator>(), Gtk::PACK_SHRINK);
    Gtk::Button* upload = makeColoredIconButton(galleryName("rail_upload"), "upload_file", scheme.primary,
                                                OverviewFilePanelRules::kUploadLabel);
    upload->set_halign(Gtk::ALIGN_CENTER);
    // The rail has no busy veil; a greyed upload button is its only sign of work in progress.
    upload->set_sensitive(!inputs_.busy);
    upload->signal_clicked().connect([this] {
      if (inputs_.onUpload) inputs_.onUpload();
    });
    rail->pack_start(*upload, Gtk::PACK_SHRINK);
  }
  return rail;
}

// Returns a rounded frame holding the thumbnail if one is known, else the file type's icon. Where
// there is a source to render from, it also registers the inner box as a slot and starts a render
// if none has been tried or is running; showThumbnail fills the slot later.
Gtk::Widget* OverviewFilePanel::buildPicture(const std::shared_ptr<AssessmentFile>& file, int width, int height,
                                             int iconSize, const std::string& name) {
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  auto* frame = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = scheme.surfaceContainerHighest,
                    .radius = BorderRadius::circular(OverviewFilePanelRules::kRailTileRadius)});
  frame->set_name(name);
  frame->set_size_request(width, height);
  auto* slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  slot->set_size_request(width, height);
  frame->add(*slot);

  const std::shared_ptr<S3Object> object = OverviewFilePanelRules::thumbnailObject(*file);
  // An empty source means there is nothing to render from: the icon is final, with no slot, no
  // cache lookup and no render.
  const std::string source = object ? pdfSourceNameForFile(*file) : std::string();
  if (!source.empty() && !thumbnails_.contains(source)) {
    // A panel built afresh (its owner rebuilt) finds what an earlier one rendered.
    if (std::shared_ptr<const Bytes> cached = SharedS3ImageCache::get(thumbnailCacheKey(source))) {
      thumbnails_[source] = std::move(cached);
    }
  }
  // Three outcomes matter below: no entry means not tried yet, a null entry means tried without a
  // picture, and bytes can be shown at once. Only the first leads to a render, so a document that
  // gave no picture is not tried again at each rebuild.
  const auto rendered = source.empty() ? thumbnails_.end() : thumbnails_.find(source);
  if (rendered != thumbnails_.end() && rendered->second) {
    // Decoding at twice the longer side keeps the picture sharp when it is cropped to cover the
    // frame: a rail tile with side 40 decodes at 80.
    slot->pack_start(*Gtk::make_managed<CachedS3Image>(CachedS3Image::Options{
                         .bytes = rendered->second,
                         .width = static_cast<double>(width),
                         .height = static_cast<double>(height),
                         .fit = PictureFit::cover,
                         .borderRadius = BorderRadius::circular(OverviewFilePanelRules::kRailTileRadius),
                         .decodeEdge = 2 * std::max(width, height)}),
                     Gtk::PACK_EXPAND_WIDGET);
  } else {
    const SupportedFileType type = OverviewFilePanelRules::railTileType(*file);
    Gtk::Label* icon = makeLineIcon(FileTypeUtils::fileTypeIcon(type), std::max(iconSize, 1), scheme.onSurfaceVariant);
    icon->set_name(name + "_icon");
    icon->set_halign(Gtk::ALIGN_CENTER);
    icon->set_valign(Gtk::ALIGN_CENTER);
    slot->pack_start(*icon, Gtk::PACK_EXPAND_WIDGET);
  }
  if (!source.empty()) {
    // Registered before the render is spawned, so that the box is found however soon the render
    // ends.
    slots_.emplace(source, PictureSlot{slot, width, height});
    // rendering_ joins requests for one source. If two files share it, or a rebuild comes while
    // the render runs, the later tile only adds its slot and waits for the same result.
    if (rendered == thumbnails_.end() && !rendering_.contains(source)) {
      rendering_.insert(source);
      platform::spawn(scope_, renderThumbnail(scope_.token(), this, source, object));
    }
  }
  return frame;
}

// Puts a finished picture into the existing slots without a rebuild, which keeps the scroll
// position and any open menu. Without bytes the icons stay as they are.
void OverviewFilePanel::showThumbnail(const std::string& source) {
  const auto rendered = thumbnails_.find(source);
  if (rendered == thumbnails_.end() || !rendered->second) return;
  // The range covers each slot under the source, so one render can serve several tiles, each at
  // its own size.
  const auto [first, last] = slots_.equal_range(source);
  for (auto slot = first; slot != last; ++slot) {
    // The type icon stays behind the picture, hidden: it is the slot's and goes with it.
    for (Gtk::Widget* child : slot->second.box->get_children()) child->hide();
    auto* picture = Gtk::make_managed<CachedS3Image>(
        CachedS3Image::Options{.bytes = rendered->second,
                               .width = static_cast<double>(slot->second.width),
                               .height = static_cast<double>(slot->second.height),
                               .fit = PictureFit::cover,
                               .borderRadius = BorderRadius::circular(OverviewFilePanelRules::kRailTileRadius),
                               .decodeEdge = 2 * std::max(slot->second.width, slot->second.height)});
    slot->second.box->pack_start(*picture, Gtk::PACK_EXPAND_WIDGET);
    // The rebuild's show_all has long run by now, so a picture added later must be shown by
    // itself.
    picture->show_all();
  }
}

platform::Future<void> OverviewFilePanel::renderThumbnail(platform::CancellationToken token, OverviewFilePanel* self,
                                                          std::string source, std::shared_ptr<S3Object> object) {
  const PdfPageService service;
  platform::Future<std::optional<std::vector<std::uint8_t>>> rendering = service.renderPageToImage(std::move(object));
  std::optional<std::vector<std::uint8_t>> png = co_await rendering;
  // The panel may have been destroyed while the render was awaited. Its destructor cancelled the
  // token, so self must not be used before this test.
  if (token.isCancelled()) co_return;
  self->rendering_.erase(source);
  std::shared_ptr<const Bytes> bytes = png ? std::make_shared<const Bytes>(std::move(*png)) : nullptr;
  // Only a real picture goes to the shared cache; a render without one is remembered by this panel
  // alone, and a later panel tries again.
  if (bytes) SharedS3ImageCache::put(thumbnailCacheKey(source), bytes);
  // Null is stored on purpose, marking the source as tried for buildPicture.
  self->thumbnails_[source] = std::move(bytes);
  self->showThumbnail(source);
}

platform::Future<void> OverviewFilePanel::download(std::shared_ptr<AssessmentFile> file) {
  // Takes the token while the panel is surely alive; from here on the coroutine relies on its
  // arguments alone.
  return saving(scope_.token(), this, std::move(file));
}

platform::Future<void> OverviewFilePanel::saving(platform::CancellationToken token, OverviewFilePanel* self,
                                                 std::shared_ptr<AssessmentFile> file) {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  // Ends quietly when the file has no stored content or no file selector is installed, as there is
  // nothing to save or no way to ask where.
  if (!file->file || !selector) co_return;
  std::shared_ptr<S3Object> object = file->file;
  // The bytes are not loaded here but when the service calls getBinary. The callback holds the
  // object and the token, never the panel, so it may run after the panel has gone.
  DownloadSource source{.key = object->key,
                        .contentType = object->contentType.value_or(""),
                        .getBinary = [object, token] { return storedBytes(object, token); }};
  // Lives in the coroutine's frame, and so lasts until the download awaited below has ended.
  DocumentDownloadService service(*selector);
  platform::Future<bool> downloading = service.downloadDocument(std::move(source));
  // The service has logged a failure; the user hears of it while the panel is shown.
  if (const std::exception_ptr failure = co_await platform::failureOf(downloading); failure && !token.isCancelled()) {
    // Reached only with a live token, which makes self usable here. The CancelledError that
    // storedBytes throws for a panel that went is therefore never shown as a failed download.
    showToast(*self, "Download failed: " + describeException(failure).text,
              {.severity = UserNotificationSeverity::error});
  }
}

platform::Future<std::vector<std::uint8_t>> OverviewFilePanel::storedBytes(std::shared_ptr<S3Object> object,
                                                                           platform::CancellationToken token) {
  platform::Future<std::shared_ptr<const S3Object::Bytes>> loading = S3ObjectLoader::getBinary(std::move(object));
  std::shared_ptr<const S3Object::Bytes> bytes = co_await loading;
  // A panel that went offers no save dialog.
  if (token.isCancelled()) throw platform::CancelledError();
  // The loaded bytes are shared and const, so the caller gets a copy of its own.
  co_return *bytes;
}

}  // namespace tessarel
