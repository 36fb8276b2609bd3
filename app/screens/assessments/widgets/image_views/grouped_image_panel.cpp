/*
 * Shows an assessment's images as cards by location in a list of recycled rows, with selection,
 * dragging between groups, uploads and deletion. New inputs, selection, theme and tile size all
 * lead to build, which regroups the images, flattens the groups into panelRows_ and hands the
 * count to rows_; keyOf, contentOf and bind then answer for single rows by index. User actions
 * change selected_ or spawn coroutines on scope_ that ask in a dialog and act through context_ or
 * the callbacks in inputs_. Rebuilds wanted by a tile's handler or an allocation are deferred,
 * since they replace widgets in use.
 */
#include "app/screens/assessments/widgets/image_views/grouped_image_panel.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/grid.h>
#include <gtkmm/overlay.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/togglebutton.h>

#include <gdkmm/general.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>

#include "app/core/record_permissions.h"
#include "app/screens/assessments/widgets/image_views/authenticity_band_color.h"
#include "app/screens/assessments/widgets/image_views/image_action_menu_button.h"
#include "app/screens/assessments/widgets/image_views/image_group_card_row.h"
#include "app/screens/assessments/widgets/image_views/image_location_dialogs.h"
#include "app/screens/assessments/widgets/image_views/widget_image_panel_context.h"
#include "app/services/images/dropped_image_files.h"
#include "app/services/images/image_location_groups.h"
#include "app/services/images/image_panel_actions.h"
#include "app/services/images/image_tile_rules.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_detail_state.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/overlay_pass_through.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// Compared with the panel's whole width: at 219 the upload button shows its icon alone, at 220 its
// text as well.
constexpr int kUploadLabelWidth = 220;
// Measured inside the card's margins: a list 288 wide leaves 272 for the grid, which gives two
// tiles of (272 - 8) / 2 = 132.
constexpr int kTwoColumnsWidth = 272;
constexpr int kTileDecodeEdge = 320;
// Width a group header needs for its separate buttons. With the header's inset of 16, a list
// narrower than 126 folds them into a menu.
constexpr int kGroupButtonsWidth = 110;
constexpr const char* kImageDragTarget = "application/x-tessarel-assessment-image";
constexpr int kDragFeedbackEdge = 72;
constexpr double kDraggedTileOpacity = 0.35;
// Pending tiles sit outside the cards, so this is compared with the list's width without an inset;
// at 200 each of two tiles is (200 - 8) / 2 = 96 wide.
constexpr int kPendingTwoColumnsWidth = 200;
constexpr int kPendingDecodeEdge = 240;
constexpr int kTileSpacing = 8;
// What the list's width loses to a group card before its grid and its header: their margins.
constexpr int kGridInset = 16;
// Matches the 10 and 6 at the sides of the head in bindHeader, as the grid's inset matches the 8
// and 8 in bindTiles. Change margins and constants together, or the computed widths drift from the
// real ones.
constexpr int kHeaderInset = 16;
// Space under a group's last row. bindTiles and estimateHeight both add it, and both have to.
constexpr int kGroupGap = 12;
// Stands in for a header's height in estimateHeight, which does not measure the name or the chip.
constexpr int kHeaderRowEstimate = 84;
constexpr auto kSelectionBarSlide = std::chrono::milliseconds(180);
constexpr auto kGroupHoverFade = std::chrono::milliseconds(200);

// Location names pass through here, so the text is escaped: one with an ampersand or an angle
// bracket would otherwise break the markup. Colour, size and weight are inserted as they are.
std::string groupedImagePanelColoured(const std::string& text, Color color, const char* size = "medium",
                                      const char* weight = "normal") {
  return "<span foreground=\"" + color.css() + "\" size=\"" + size + "\" weight=\"" + weight + "\">" +
         Glib::Markup::escape_text(text) + "</span>";
}

// Expects finished markup; plain text must first go through groupedImagePanelColoured. The label
// is managed and belongs to whatever container it is packed into.
Gtk::Label* markupLabel(const std::string& name, const std::string& markup) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  if (!name.empty()) label->set_name(name);
  label->set_markup(markup);
  return label;
}

// A small chip of `text` in `foreground` on `fill`.
DecoratedBox* makeChip(const std::string& name, const std::string& text, Color foreground, Color fill) {
  auto* chip = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = fill, .radius = BorderRadius::circular(6)});
  chip->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  chip->set_name(name);
  auto* label = markupLabel(name + "_text", groupedImagePanelColoured(text, foreground, "small", "bold"));
  label->set_margin_start(6);
  label->set_margin_end(6);
  label->set_margin_top(2);
  label->set_margin_bottom(2);
  // Packed at the end so that something added later with pack_start lands before the text, as the
  // spinner of the "Analyzing" chip does.
  chip->pack_end(*label, false, false);
  return chip;
}

// The call inside has to be qualified: within this unnamed namespace the function's own name hides
// the shared one with two parameters.
Gtk::Button* makeIconButton(const std::string& name, const std::string& icon, const std::string& tooltip, Color color) {
  auto* button = tessarel::makeIconButton(*markupLabel({}, materialIconMarkup(icon, 18, color)), tooltip);
  button->set_name(name);
  return button;
}

// Source and destination use the same list. The same-app flag keeps tile drags from matching in
// other applications.
std::vector<Gtk::TargetEntry> imageDragTargets() { return {Gtk::TargetEntry(kImageDragTarget, Gtk::TARGET_SAME_APP)}; }

// The hovered look comes from the theme with its radius set back to 12, the plain card's, so the
// corners hold still while the two are blended.
BoxDecoration groupCardDecoration(const ThemeData& theme, bool hovered) {
  if (hovered) {
    BoxDecoration accented = dec(theme).accentedCard(theme.colorScheme.primary, 2);
    accented.radius = BorderRadius::circular(12);
    return accented;
  }
  return BoxDecoration{.color = theme.colorScheme.surfaceContainerLow,
                       .border = BoxBorder{.color = theme.colorScheme.outlineVariant, .width = 1},
                       .radius = BorderRadius::circular(12)};
}

BoxDecoration groupHeadDecoration(const ThemeData& theme, bool hovered) {
  return BoxDecoration{.color = hovered ? theme.colorScheme.primaryContainer : kTransparent,
                       .radius = BorderRadius::circular(10)};
}

// A card or header `accent` of the way from its plain look to its hovered one; shadows change at half way.
BoxDecoration blendDecorations(const BoxDecoration& plain, const BoxDecoration& hovered, double accent) {
  // At either end the decoration is returned whole, so a card at rest has exactly its plain or
  // hovered look, with nothing interpolated.
  if (accent <= 0) return plain;
  if (accent >= 1) return hovered;
  // Supplies whatever is not interpolated below: at 0.25 that comes from the plain look, from 0.5
  // on from the hovered one.
  BoxDecoration blended = accent < 0.5 ? plain : hovered;
  blended.color = plain.color.lerp(hovered.color, accent);
  blended.radius = plain.radius.lerp(hovered.radius, accent);
  // Blends only if both sides have a border; otherwise the border of the nearer look stays. Widths
  // of 1 and 2 at an accent of 0.25 give 1.25.
  if (plain.border && hovered.border) {
    blended.border = BoxBorder{.color = plain.border->color.lerp(hovered.border->color, accent),
                               .width = plain.border->width + (hovered.border->width - plain.border->width) * accent};
  }
  return blended;
}

void paintSpinner(Gtk::Spinner& spinner, Color color) { spinner.override_color(Gdk::RGBA(color.css())); }

// The drag's picture: the tile's decoded thumbnail cropped to a square of 72, framed in the primary colour.
Cairo::RefPtr<Cairo::ImageSurface> dragFeedback(const Glib::RefPtr<Gdk::Pixbuf>& picture, const ThemeData& theme) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kDragFeedbackEdge, kDragFeedbackEdge);
  auto cr = Cairo::Context::create(surface);
  setColorSource(cr, theme.colorScheme.surfaceContainerHighest);
  cr->paint();
  // Until a thumbnail is decoded, the drag shows just the background and the frame.
  if (picture) {
    // The larger ratio makes the picture cover the square. A thumbnail of 160 by 80 has ratios
    // 0.45 and 0.9; 0.9 makes it 144 by 72, and the shift of (72 - 144) / 2 = -36 crops both sides
    // equally.
    const double scale =
        std::max(double(kDragFeedbackEdge) / picture->get_width(), double(kDragFeedbackEdge) / picture->get_height());
    cr->save();
    cr->translate((kDragFeedbackEdge - picture->get_width() * scale) / 2,
                  (kDragFeedbackEdge - picture->get_height() * scale) / 2);
    cr->scale(scale, scale);
    Gdk::Cairo::set_source_pixbuf(cr, picture, 0, 0);
    cr->paint();
    // Undoes the shift and the scale, which would otherwise distort the frame drawn next.
    cr->restore();
  }
  setColorSource(cr, theme.colorScheme.primary);
  cr->set_line_width(2);
  cr->rectangle(1, 1, kDragFeedbackEdge - 2, kDragFeedbackEdge - 2);
  cr->stroke();
  return surface;
}

}  // namespace

// Builds the lasting frame once: header, legend, scrolled list, selection bar and drop overlay are
// members, and later calls refill their contents in place.
GroupedImagePanel::GroupedImagePanel(platform::ProviderContainer& container, GroupedImagePanelInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      inputs_(std::move(inputs)),
      context_(std::make_shared<WidgetImagePanelContext>(*this)),
      hoverFade_(*this, kGroupHoverFade, [this](double progress) { paintGroupHover(progress); }),
      rows_(*this) {
  set_name("grouped_image_panel");
  // onImagesUpdated takes precedence and onImagesUploaded is called only without it. Both are read
  // from inputs_ when a change arrives, so callbacks replaced through setInputs take effect.
  context_->onChanged = [this](const std::vector<std::shared_ptr<AssessmentImage>>& images) {
    if (inputs_.onImagesUpdated) {
      inputs_.onImagesUpdated(images);
    } else if (inputs_.onImagesUploaded) {
      inputs_.onImagesUploaded(images);
    }
  };
  buildHeader();
  content_.pack_start(header_, false, false);
  legend_.set_name("authenticity_legend");
  legend_.set_margin_start(12);
  buildLegend();
  content_.pack_start(legend_, false, false);
  // The list does not hold the panel at its own width: a narrow panel folds the group actions into menus.
  scroller_.set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_AUTOMATIC);
  list_.set_margin_start(8);
  list_.set_margin_end(8);
  // Kept out of the panel's show_all; build lifts the mark when there is no group to show.
  emptyState_.set_no_show_all(true);
  list_.pack_start(emptyState_, false, false);
  rows_.set_name("image_panel_rows");
  list_.pack_start(rows_, false, false);
  pendingSection_.set_name("image_pending_section");
  pendingSection_.set_no_show_all(true);
  list_.pack_start(pendingSection_, false, false);
  scroller_.add(list_);
  // The rows scroll with the panel's list, between the empty state and the uploads.
  rows_.embedIn(scroller_.get_vadjustment(), list_);
  content_.pack_start(scroller_, true, true);
  selectionBar_.set_name("image_selection_bar");
  selectionReveal_.set_name("image_selection_reveal");
  selectionReveal_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_UP);
  selectionReveal_.set_transition_duration(static_cast<guint>(kSelectionBarSlide.count()));
  selectionReveal_.add(selectionBar_);
  // The bar keeps its buttons while it slides out; they go once it is hidden.
  selectionReveal_.property_child_revealed().signal_changed().connect([this] {
    // The selection is tested too, so a bar already refilled for a new selection does not lose its
    // buttons.
    if (!selectionReveal_.get_child_revealed() && selected_.empty()) {
      discardChildren(selectionBar_);
    }
  });
  content_.pack_end(selectionReveal_, false, false);
  frame_.add(content_);
  buildDropOverlay();
  addPassThroughOverlay(frame_, dropOverlay_);
  pack_start(frame_, true, true);
  build();
  show_all();
  dropOverlay_.hide();
  buildSelectionBar();
  // The panel paints theme colours of its own: a theme change draws it again in the new one.
  followScreenTheme(*this, [this, first = true](const ThemeData&) mutable {
    // The exchange yields true on the first report and stores false. That report is skipped
    // because everything above was just drawn in the current theme.
    if (!std::exchange(first, false)) applyTheme();
  });
  // The binding is made here, for the assessment given at construction. Without an assessment the
  // pending section stays empty.
  if (inputs_.assessment) {
    platform::bindProvider(*this, container_, assessmentDetailControllerProvider(inputs_.assessment->id.value_or("")),
                           [this](const AssessmentDetailState& state) { showPending(state.pendingUploads); });
  }
}

// Tasks from runLater and the coroutines hold a plain pointer to the panel. Cancelling the scope
// is what they rely on: the coroutines test its token after a wait before they touch the panel
// again.
GroupedImagePanel::~GroupedImagePanel() {
  context_->detach();
  scope_.cancel();
}

// Replaces the inputs but keeps the selection as far as its images still exist. The header depends
// on readOnly alone, so it is rebuilt only when that flips.
void GroupedImagePanel::setInputs(GroupedImagePanelInputs inputs) {
  const bool wasReadOnly = inputs_.readOnly;
  inputs_ = std::move(inputs);
  if (inputs_.readOnly != wasReadOnly) {
    buildHeader();
    // Freshly made widgets start hidden. The upload label is marked no-show-all and keeps the
    // visibility buildHeader gave it.
    header_.show_all();
  }
  // With a and b selected and only b among the new images, selected_ becomes b. Null entries in
  // the list match nothing.
  std::erase_if(selected_, [this](const std::string& id) {
    return std::none_of(inputs_.images.begin(), inputs_.images.end(),
                        [&id](const auto& image) { return image && image->id == id; });
  });
  build();
  buildSelectionBar();
}

// Derives columns, compact headers and tile edge from the new width and rebuilds only when one of
// them differs from the stored value, so an allocation caused by a rebuild does not start another
// without need.
void GroupedImagePanel::on_size_allocate(Gtk::Allocation& allocation) {
  // Goes first, because the scroller's allocated width read below is set by it.
  Gtk::Box::on_size_allocate(allocation);
  uploadLabel_.set_visible(allocation.get_width() >= kUploadLabelWidth);
  const int listWidth = scroller_.get_allocated_width() - list_.get_margin_start() - list_.get_margin_end();
  // A list 300 wide leaves 284 after the inset, at least 272, so there are two columns and an edge
  // of (284 - 8) / 2 = 138. At 287 it leaves 271 and one column.
  const int columns = listWidth - kGridInset >= kTwoColumnsWidth ? 2 : 1;
  const bool compact = listWidth - kHeaderInset < kGroupButtonsWidth;
  // Before a real width arrives the result can be zero or negative; the floor of 1 keeps the size
  // request valid.
  const int edge = std::max(1, (listWidth - kGridInset - kTileSpacing * (columns - 1)) / columns);
  // Laid out again after this allocation, not inside it.
  const int pendingColumns = listWidth >= kPendingTwoColumnsWidth ? 2 : 1;
  if (pendingColumns != pendingColumns_) {
    // Stored before the work is deferred, here and below, so a second allocation with the same
    // result queues nothing more.
    pendingColumns_ = pendingColumns;
    platform::runLater(scope_, [this] { buildPendingSection(); });
  }
  if (columns != columns_ || compact != compactGroups_) {
    columns_ = columns;
    compactGroups_ = compact;
    tileEdge_ = edge;
    platform::runLater(scope_, [this] { build(); });
  } else if (edge != tileEdge_) {
    // The columns hold but the tiles change size. Since keyOf contains the edge, build gives each
    // tile row a new key; the pending pictures are outside that list and are resized separately.
    tileEdge_ = edge;
    platform::runLater(scope_, [this] {
      build();
      resizeTiles();
    });
  }
}

// Touches only the pending pictures. Tiles of the list get their height in buildTile.
void GroupedImagePanel::resizeTiles() {
  for (Gtk::Widget* picture : pendingPictures_) picture->set_size_request(-1, pendingEdge());
}

// Same formula as the list's tile edge but without the card inset, as pending tiles sit straight
// in the list: a width of 308 with two columns gives (308 - 8) / 2 = 150.
int GroupedImagePanel::pendingEdge() const {
  const int width = scroller_.get_allocated_width() - list_.get_margin_start() - list_.get_margin_end();
  return std::max(1, (width - kTileSpacing * (pendingColumns_ - 1)) / pendingColumns_);
}

// Leaves its new rows unshown; the constructor's show_all or applyTheme makes them visible.
void GroupedImagePanel::buildLegend() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  discardChildren(legend_);
  int index = 0;
  for (const auto& [band, text] : {std::pair{AuthenticityBand::high, "90%+ High confidence"},
                                   std::pair{AuthenticityBand::uncertain, "70-89% Uncertain"},
                                   std::pair{AuthenticityBand::low, "<70% Confirmation recommended"}}) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    auto* dot =
        Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = authenticityBandColor(theme, band), .circle = true});
    dot->set_size_request(10, 10);
    dot->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*dot, false, false);
    auto* label = markupLabel("grouped_image_panel_legend_" + std::to_string(index++),
                              groupedImagePanelColoured(text, theme.colorScheme.onSurfaceVariant, "small"));
    label->set_line_wrap(true);
    label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    label->set_xalign(0);
    row->pack_start(*label, true, true);
    legend_.pack_start(*row, false, false);
  }
}

// Redraws each part that reads theme colours when it is built.
void GroupedImagePanel::applyTheme() {
  // Has to rise before build: contentOf includes it, and with the old number unchanged tiles would
  // count as up to date and keep their old colours.
  ++themeRevision_;
  buildHeader();
  header_.show_all();
  buildLegend();
  legend_.show_all();
  buildDropOverlay();
  // The overlay was just refilled with hidden widgets and marked no-show-all again, so during a
  // file drag it must be reopened.
  if (fileDragOver_) {
    dropOverlay_.set_no_show_all(false);
    dropOverlay_.show_all();
  }
  build();
  buildSelectionBar();
  buildPendingSection();
}

void GroupedImagePanel::buildDropOverlay() {
  discardChildren(dropOverlay_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  dropOverlay_.set_name("image_panel_drop_overlay");
  // Keeps the overlay shut when the panel is shown as a whole; setDragging lifts the mark for a
  // drag.
  dropOverlay_.set_no_show_all(true);
  auto* tint =
      Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.primary.withOpacity(0.08),
                                                    .border = BoxBorder{.color = theme.colorScheme.primary, .width = 2},
                                                    .radius = BorderRadius::circular(12)});
  tint->set_orientation(Gtk::ORIENTATION_VERTICAL);
  auto* card = Gtk::make_managed<DecoratedBox>(dec(theme).cardElevated());
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  card->set_spacing(8);
  card->set_halign(Gtk::ALIGN_CENTER);
  card->set_valign(Gtk::ALIGN_CENTER);
  auto* icon = markupLabel({}, materialIconMarkup("upload_file", 36, theme.colorScheme.primary));
  icon->set_margin_top(20);
  card->pack_start(*icon, false, false);
  auto* text =
      markupLabel("image_panel_drop_text",
                  groupedImagePanelColoured("Drop images to upload", theme.colorScheme.onSurface, "medium", "bold"));
  text->set_margin_start(24);
  text->set_margin_end(24);
  text->set_margin_bottom(20);
  card->pack_start(*text, false, false);
  tint->pack_start(*card, true, true);
  dropOverlay_.pack_start(*tint, true, true);
}

// Concerns files from the desktop. Drags of the panel's own tiles are tracked in dragged_ and do
// not raise this overlay.
void GroupedImagePanel::setDragging(bool dragging) {
  if (fileDragOver_ == dragging) return;
  fileDragOver_ = dragging;
  if (dragging) {
    dropOverlay_.set_no_show_all(false);
    dropOverlay_.show_all();
  } else {
    dropOverlay_.hide();
  }
}

void GroupedImagePanel::handleDroppedFiles(std::vector<std::string> paths) {
  // The overlay closes before the checks, so it goes away even when the drop is then ignored for a
  // missing assessment or a read-only panel.
  setDragging(false);
  if (!inputs_.assessment || inputs_.readOnly) return;
  auto& controller = container_.notifier(assessmentDetailControllerProvider(inputs_.assessment->id.value_or("")));
  platform::spawn(
      scope_, processDroppedImageFiles(inputs_.assessment, context_, controller.shared_from_this(), std::move(paths)));
}

void GroupedImagePanel::buildHeader() {
  // The label is the panel's own and outlives the face it sits in.
  if (auto* face = dynamic_cast<Gtk::Container*>(uploadLabel_.get_parent())) face->remove(uploadLabel_);
  discardChildren(header_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  header_.set_margin_start(12);
  header_.set_margin_end(8);
  header_.set_margin_top(8);
  auto* title =
      markupLabel("grouped_image_panel_title",
                  groupedImagePanelColoured("Images by Location", theme.colorScheme.onSurface, "large", "bold"));
  // The rail may be narrow: the title takes a second line rather than being cut.
  title->set_line_wrap(true);
  title->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  title->set_xalign(0);
  header_.pack_start(*title, true, true);
  // A read-only panel has the title alone; the upload label then stays without a parent until a
  // later rebuild packs it again.
  if (inputs_.readOnly) return;
  auto* uploadButton = Gtk::make_managed<Gtk::Button>();
  uploadButton->set_name("grouped_image_panel_upload");
  nameIconControl(*uploadButton, "Upload");
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  face->pack_start(*markupLabel({}, materialIconMarkup("upload", 18, theme.colorScheme.primary)), false, false);
  uploadLabel_.set_name("grouped_image_panel_upload_label");
  uploadLabel_.set_text("Upload");
  uploadLabel_.set_no_show_all(true);
  // Set here as well as in on_size_allocate, because a rebuilt header need not be followed by an
  // allocation of another width. Before the first allocation the label starts hidden.
  uploadLabel_.set_visible(get_allocated_width() >= kUploadLabelWidth);
  face->pack_start(uploadLabel_, false, false);
  uploadButton->add(*face);
  // A null group means an upload without a group's default name, description and location.
  uploadButton->signal_clicked().connect([this] { upload(nullptr); });
  header_.pack_end(*uploadButton, false, false);
}

// Recomputes groups, rows and hover state from inputs_ and then lets the list bind what is in
// view. Five images in one group at two columns give four rows: the header and tile rows starting
// at images 0, 2 and 4.
void GroupedImagePanel::build() {
  // Headers carry this number in contentOf, so raising it is what gets them bound again.
  ++revision_;
  discardChildren(emptyState_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // panelRows_ holds indices into this vector, so the two must be replaced together, before the
  // list next asks for a row.
  shownGroups_ = groupImagesByLocation(inputs_.images);
  if (shownGroups_.empty()) {
    auto* empty = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    empty->set_name("grouped_image_panel_empty");
    empty->set_margin_top(48);
    empty->pack_start(*markupLabel({}, materialIconMarkup("image", 48, theme.colorScheme.outline)), false, false);
    empty->pack_start(
        *markupLabel({}, groupedImagePanelColoured("No Images Yet", theme.colorScheme.onSurface, "medium", "bold")),
        false, false);
    empty->pack_start(*markupLabel({}, groupedImagePanelColoured("Click \"Upload\" to add images to this assessment",
                                                                 theme.colorScheme.onSurfaceVariant, "small")),
                      false, false);
    emptyState_.pack_start(*empty, false, false);
    emptyState_.set_no_show_all(false);
    emptyState_.show_all();
  } else {
    emptyState_.hide();
  }
  // Built apart and swapped in afterwards, which drops the state of groups that no longer exist.
  std::map<std::string, GroupView> views;
  panelRows_.clear();
  const auto columns = static_cast<std::size_t>(std::max(1, columns_));
  for (std::size_t group = 0; group < shownGroups_.size(); ++group) {
    const std::string& name = shownGroups_[group].name;
    // A group under the drag starts fully accented, so a rebuild in the middle of a drag neither
    // loses its highlight nor fades it in again.
    const double accent = hovered_ == name ? 1 : 0;
    views[name] = GroupView{.accent = accent, .from = accent, .to = accent};
    panelRows_.push_back(PanelRow{.group = group});
    for (std::size_t first = 0; first < shownGroups_[group].images.size(); first += columns) {
      panelRows_.push_back(PanelRow{.group = group, .header = false, .first = first});
    }
  }
  groupViews_ = std::move(views);
  // The new views are at rest, with from equal to to, so a fade under way has nothing left to
  // carry out.
  hoverFade_.stop();
  rows_.setRowCount(panelRows_.size());
  // The rows in view are bound now, so what was asked for shows at once.
  rows_.layoutNow();
}

// Headers and tile rows share one kind and thus one pool of widgets, which is why bind clears
// whatever a row held before.
int GroupedImagePanel::kindOf(std::size_t /*index*/) const { return 0; }

// Identifies a row across rebuilds. Images a and b closing the group Hall at an edge of 138 give
// "tiles:138:Hall:a:b:last"; another size, membership or group makes it a different row.
std::string GroupedImagePanel::keyOf(std::size_t index) const {
  const PanelRow& row = panelRows_[index];
  const ImageLocationGroup& group = shownGroups_[row.group];
  if (row.header) return "group:" + group.name + (compactGroups_ ? ":compact" : "");
  // The group counts: the row takes the drags onto it.
  std::string key = "tiles:" + std::to_string(tileEdge_) + ":" + group.name;
  const std::size_t end = std::min(group.images.size(), row.first + static_cast<std::size_t>(columns_));
  for (std::size_t image = row.first; image < end; ++image) key += ":" + group.images[image]->id.value_or("");
  // The last row carries the group's bottom gap, so becoming last or ceasing to be last changes
  // its height and must change its key.
  if (end == group.images.size()) key += ":last";
  return key;
}

// Tells whether a row with an unchanged key still shows the right thing. A property of the image
// or the inputs that buildTile reads must be represented here, or a change to it would leave the
// old tile on screen.
std::string GroupedImagePanel::contentOf(std::size_t index) const {
  const PanelRow& row = panelRows_[index];
  // A header is cheap and shows its group's images: it is bound again on every build.
  if (row.header) return "build:" + std::to_string(revision_);
  // Tiles are bound again only when what they show changed, so a selection redraws just its rows; the objects
  // themselves count, since a tile hands its own image to the host.
  std::string content = "theme:" + std::to_string(themeRevision_) + (inputs_.onEditImage ? ":edit" : "") +
                        (inputs_.onDeleteImage ? ":delete" : "");
  const ImageLocationGroup& group = shownGroups_[row.group];
  const std::size_t end = std::min(group.images.size(), row.first + static_cast<std::size_t>(columns_));
  for (std::size_t at = row.first; at < end; ++at) {
    const std::shared_ptr<AssessmentImage>& image = group.images[at];
    const std::string id = image->id.value_or("");
    content += "|" + std::to_string(reinterpret_cast<std::uintptr_t>(image.get()));
    // The states are appended as words after the image's address, so each of them turning on or
    // off alters the text and rebinds this one row.
    content += std::find(selected_.begin(), selected_.end(), id) != selected_.end() ? ":selected" : "";
    content += inputs_.selectedImage && inputs_.selectedImage->id == image->id ? ":open" : "";
    content += image->isChecked.value_or(false) ? ":checked" : "";
    content += image->authenticity ? ":" + std::to_string(*image->authenticity) : "";
    content += isAnalyzingMetadata(image->metadataAnalysisStatus) ? ":analyzing" : "";
    // The drag source is set up while the tile is built, so a processing status that starts or
    // ends must force a new tile.
    content += canDrag(*image) ? ":drags" : "";
  }
  return content;
}

// Handlers are connected once for a row's whole life. They ask the row for its group when the
// event comes, because recycling gives the same widget to other groups.
std::unique_ptr<Gtk::Widget> GroupedImagePanel::create(int /*kind*/) {
  auto row = std::make_unique<ImageGroupCardRow>();
  ImageGroupCardRow* shown = row.get();
  // Takes only this panel's tile drags for the group the row shows; files from the desktop come through the drop
  // router.
  row->drag_dest_set(imageDragTargets(), Gtk::DestDefaults(0), Gdk::ACTION_MOVE);
  // No GTK defaults are set for the destination, so this handler answers each motion itself: move
  // where the group takes the image, action 0 where it does not. Returning false without a dragged
  // tile says that the row is no drop site.
  row->signal_drag_motion().connect([this, shown](const Glib::RefPtr<Gdk::DragContext>& context, int, int, guint time) {
    if (!dragged_) return false;
    context->drag_status(hoverGroup(shown->group()) ? Gdk::ACTION_MOVE : Gdk::DragAction(0), time);
    return true;
  });
  // GTK also sends this just before a drop, so the drop handler cannot rely on hovered_ still
  // being set.
  row->signal_drag_leave().connect(
      [this, shown](const Glib::RefPtr<Gdk::DragContext>&, guint) { leaveGroup(shown->group()); });
  // Works from dragged_ without requesting the drag's data. Success is whatever dropOnGroup
  // reports, and the false after it tells the source not to delete anything.
  row->signal_drag_drop().connect([this, shown](const Glib::RefPtr<Gdk::DragContext>& context, int, int, guint time) {
    if (!dragged_) return false;
    context->drag_finish(dropOnGroup(shown->group()), false, time);
    return true;
  });
  // Kept so that paintGroupHover can repaint rows without binding them. The widget itself is
  // handed to the caller, so these pointers own nothing.
  cardRows_.push_back(shown);
  return row;
}

// The cast holds because create makes no other type of row.
void GroupedImagePanel::bind(Gtk::Widget& widget, std::size_t index) {
  auto& row = static_cast<ImageGroupCardRow&>(widget);
  // The row is recycled, its content is not: removed alone, each bound row's tiles and pictures would stay.
  discardChildren(row);
  // The old head went with the children; cleared here, it cannot be painted by paintCardRow when
  // the row now shows tiles.
  row.setHead(nullptr);
  const PanelRow& panelRow = panelRows_[index];
  const ImageLocationGroup& group = shownGroups_[panelRow.group];
  if (panelRow.header) {
    bindHeader(row, group);
  } else {
    // For five images at two columns the row from 2 ends at 4 and is not the last; the row from 4
    // reaches 6, at least 5, and is.
    const bool last = panelRow.first + static_cast<std::size_t>(columns_) >= group.images.size();
    bindTiles(row, group, panelRow.first, last);
  }
  // Needs the group and the head that the binding above has just set, so it cannot move before it.
  paintCardRow(row);
  row.show_all();
}

// Empties the row when it leaves the view, so its tiles and pictures do not linger in the pool,
// and takes its group name away, which leaves paintCardRow to find no hover state for it.
void GroupedImagePanel::unbind(Gtk::Widget& widget, std::size_t /*index*/) {
  auto& row = static_cast<ImageGroupCardRow&>(widget);
  discardChildren(row);
  row.setHead(nullptr);
  row.set_name("image_panel_row");
  row.place({}, true, true, 0);
}

// Must follow the sizes bindTiles produces. A width of 304 at two columns gives tiles of (304 - 16
// - 8) / 2 = 140, so a row of 148, or 160 for the last in its group. Without a width it falls back
// on the current tile edge.
int GroupedImagePanel::estimateHeight(std::size_t index, int width) const {
  const PanelRow& row = panelRows_[index];
  if (row.header) return kHeaderRowEstimate;
  const int edge = width > 0 ? std::max(1, (width - kGridInset - kTileSpacing * (columns_ - 1)) / columns_) : tileEdge_;
  const bool last = row.first + static_cast<std::size_t>(columns_) >= shownGroups_[row.group].images.size();
  return edge + kTileSpacing + (last ? kGroupGap : 0);
}

// Used by bind and at each step of the hover fade. It only changes decorations, so a fade needs no
// new tiles. A group without a view counts as not hovered.
void GroupedImagePanel::paintCardRow(ImageGroupCardRow& row) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const auto found = groupViews_.find(row.group());
  const double accent = found != groupViews_.end() ? found->second.accent : 0;
  row.setCard(blendDecorations(groupCardDecoration(theme, false), groupCardDecoration(theme, true), accent));
  // Tile rows have no head; only bindHeader sets one.
  if (DecoratedBox* head = row.head()) {
    head->setDecoration(blendDecorations(groupHeadDecoration(theme, false), groupHeadDecoration(theme, true), accent));
  }
}

// Fills the row that opens a group's card: icon, name, actions unless read-only, and the image
// count below.
void GroupedImagePanel::bindHeader(ImageGroupCardRow& row, const ImageLocationGroup& group) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  row.set_name("image_group_" + group.name);
  row.place(group.name, true, false, 0);
  row.set_spacing(8);
  auto* head = Gtk::make_managed<DecoratedBox>(groupHeadDecoration(theme, false));
  head->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  head->set_spacing(6);
  row.setHead(head);
  head->set_margin_start(10);
  head->set_margin_end(6);
  head->set_margin_top(8);
  // Images without a location form a group of their own, told apart by its name and marked with
  // the crossed-out icon.
  head->pack_start(*markupLabel({}, materialIconMarkup(group.name == kNoLocationGroup ? "location_off" : "location_on",
                                                       18, theme.colorScheme.primary)),
                   false, false);
  auto* name = markupLabel("image_group_name",
                           groupedImagePanelColoured(group.name, theme.colorScheme.onSurface, "medium", "bold"));
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  name->set_lines(2);
  name->set_xalign(0);
  head->pack_start(*name, true, true);
  if (inputs_.readOnly) {
    // Nothing of the group can change.
  } else if (compactGroups_) {
    // Same two actions as the buttons below, for a header too narrow to hold them.
    head->pack_end(
        *Gtk::make_managed<ImageActionMenuButton>(
            "image_group_menu", "more_vert", "Location actions", theme.colorScheme.onSurfaceVariant,
            std::vector<ImageMenuEntry>{
                {"image_group_menu_edit", "Edit location", [this, name = group.name] { editGroupLocation(name); }},
                {"image_group_menu_add", "Add images", [this, group] { upload(&group); }}},
            theme.colorScheme.error),
        false, false);
  } else {
    // Packed from the end, the first button lands rightmost, so "Add images" stands at the edge
    // and the edit button to its left.
    auto* add = makeIconButton("image_group_add", "add_photo_alternate", "Add images", theme.colorScheme.primary);
    // The handler copies the whole group: the parameter refers into shownGroups_, which the next
    // build replaces. The edit handler needs only the name, as editGroupLocation looks the group
    // up again.
    add->signal_clicked().connect([this, group] { upload(&group); });
    head->pack_end(*add, false, false);
    auto* edit = makeIconButton("image_group_edit", "edit", "Edit location name", theme.colorScheme.primary);
    edit->signal_clicked().connect([this, name = group.name] { editGroupLocation(name); });
    head->pack_end(*edit, false, false);
  }
  row.pack_start(*head, false, false);
  auto* count = makeChip("image_group_count", imageCountText(group.images.size()),
                         theme.colorScheme.onSecondaryContainer, theme.colorScheme.secondaryContainer);
  // Without this the chip would stretch across the card.
  count->set_halign(Gtk::ALIGN_START);
  count->set_margin_start(10);
  count->set_margin_bottom(8);
  row.pack_start(*count, false, false);
}

// Lays one row of tiles as a homogeneous box with a cell for each column, filled from image first
// onward.
void GroupedImagePanel::bindTiles(ImageGroupCardRow& row, const ImageLocationGroup& group, std::size_t first,
                                  bool last) {
  row.set_name("image_tiles_row");
  row.place(group.name, false, last, last ? kGroupGap : 0);
  row.set_spacing(0);
  auto* tiles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, kTileSpacing);
  tiles->set_homogeneous(true);
  tiles->set_margin_start(8);
  tiles->set_margin_end(8);
  // The last row leaves 8 + 12 = 20 pixels below its tiles, the others 8; estimateHeight adds the
  // same amounts.
  tiles->set_margin_bottom(kTileSpacing + (last ? kGroupGap : 0));
  for (std::size_t column = 0; column < static_cast<std::size_t>(columns_); ++column) {
    // A short last row keeps its tiles one column wide.
    if (first + column < group.images.size()) {
      tiles->pack_start(*buildTile(group.images[first + column]), true, true);
    } else {
      tiles->pack_start(*Gtk::make_managed<Gtk::Box>(), true, true);
    }
  }
  row.pack_start(*tiles, false, false);
}

// Stacks the picture, the select toggle, the menu and the chips in an overlay inside an event box,
// which takes clicks and drags. States are read once while building; a later change reaches the
// tile only by binding it again.
Gtk::Widget* GroupedImagePanel::buildTile(const std::shared_ptr<AssessmentImage>& image) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const std::string id = image->id.value_or("");
  // Compares ids, not objects, so the open image keeps its thick border after the host has
  // reloaded it as a new object.
  const bool open = inputs_.selectedImage && inputs_.selectedImage->id == image->id;
  const bool selected = std::find(selected_.begin(), selected_.end(), id) != selected_.end();
  auto* events = Gtk::make_managed<Gtk::EventBox>();
  events->set_name("image_tile_" + id);
  auto* frame = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surfaceContainerHighest,
                    .border = BoxBorder{.color = open ? theme.colorScheme.primary : theme.colorScheme.outlineVariant,
                                        .width = open ? 3.0 : 1.0},
                    .radius = BorderRadius::circular(8)});
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  auto* picture = Gtk::make_managed<CachedS3Image>(
      CachedS3Image::Options{.s3Object = image->image,
                             .fit = PictureFit::cover,
                             .placeholder = markupLabel({}, materialIconMarkup("image", 32, theme.colorScheme.outline)),
                             .errorViewBuilder = [ink = theme.colorScheme.error]() -> Gtk::Widget* {
                               return markupLabel({}, materialIconMarkup("broken_image", 32, ink));
                             },
                             .decodeEdge = kTileDecodeEdge});
  picture->set_size_request(-1, tileEdge_);
  overlay->add(*picture);
  auto* toggle =
      makeIconToggle(*markupLabel({}, materialIconMarkup(selected ? "check_circle" : "radio_button_unchecked", 18,
                                                         selected ? theme.colorScheme.primary : kWhite)),
                     "Select " + (image->name && !image->name->empty() ? *image->name : imageUidText(id)), selected);
  toggle->set_name("image_tile_select");
  toggle->set_tooltip_text(selected ? "Deselect image" : "Select image");
  toggle->set_halign(Gtk::ALIGN_START);
  toggle->set_valign(Gtk::ALIGN_START);
  toggle->signal_clicked().connect([this, id] { toggleSelection(id); });
  overlay->add_overlay(*toggle);
  std::vector<ImageMenuEntry> entries;
  if (inputs_.onEditImage) {
    entries.push_back({"image_tile_menu_edit", "Edit Metadata", [this, image] {
                         // Tested again on use, because inputs_ may have been replaced since this
                         // menu was built. deleteImage does the same for its callback.
                         if (inputs_.onEditImage) inputs_.onEditImage(image);
                       }});
  }
  if (inputs_.onDeleteImage) {
    entries.push_back({"image_tile_menu_delete", "Delete", [this, image] { deleteImage(image); }, true});
  }
  entries.push_back({"image_tile_menu_move", "Move to Location", [this, image] { moveImageToLocation(image); }});
  auto* menu = Gtk::make_managed<ImageActionMenuButton>("image_tile_menu", "more_vert", "Image actions", kWhite,
                                                        std::move(entries), theme.colorScheme.error);
  menu->set_halign(Gtk::ALIGN_END);
  menu->set_valign(Gtk::ALIGN_START);
  overlay->add_overlay(*menu);
  if (image->isChecked.value_or(false)) {
    auto* checked =
        Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = semanticColors(theme).emerald, .circle = true});
    checked->set_name("image_tile_checked");
    checked->pack_start(*markupLabel({}, materialIconMarkup("check", 12, kWhite)), false, false);
    checked->set_halign(Gtk::ALIGN_START);
    checked->set_valign(Gtk::ALIGN_START);
    checked->set_margin_start(30);
    // The badge shares its corner with the toggle and starts 30 pixels in to clear it; on a
    // selected tile it also moves down from 8 to 30.
    checked->set_margin_top(selected ? 30 : 8);
    overlay->add_overlay(*checked);
  }
  auto* uid = makeChip("image_tile_uid", imageUidText(id), kWhite, kBlack.withOpacity(0.55));
  uid->set_halign(Gtk::ALIGN_START);
  uid->set_valign(Gtk::ALIGN_END);
  uid->set_margin_start(6);
  uid->set_margin_bottom(6);
  overlay->add_overlay(*uid);
  auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  chips->set_halign(Gtk::ALIGN_END);
  chips->set_valign(Gtk::ALIGN_END);
  chips->set_margin_end(6);
  // Raised above the uid chip, which sits 6 from the bottom, so that the two do not overlap in a
  // narrow tile.
  chips->set_margin_bottom(28);
  if (isAnalyzingMetadata(image->metadataAnalysisStatus)) {
    auto* analyzing =
        makeChip("image_tile_analyzing", "Analyzing", theme.colorScheme.onPrimary, theme.colorScheme.primary);
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(10, 10);
    paintSpinner(*spinner, theme.colorScheme.onPrimary);
    spinner->start();
    analyzing->pack_start(*spinner, false, false);
    chips->pack_start(*analyzing, false, false);
  }
  // Tests presence, not value: a score of 0 still gets its chip.
  if (image->authenticity) {
    chips->pack_start(*makeChip("image_tile_score", authenticityPercentText(*image->authenticity), kWhite,
                                authenticityBandColor(theme, authenticityBandOf(*image->authenticity))),
                      false, false);
  }
  overlay->add_overlay(*chips);
  frame->pack_start(*overlay, true, true);
  events->add(*frame);
  // A long press toggles and swallows the release that would otherwise count as a tap.
  auto longPress = Gtk::GestureLongPress::create(*events);
  // One flag shared by the three handlers below: a press clears it, a long press sets it, and the
  // release reads it. Shared ownership keeps it alive as long as any of them.
  auto pressedLong = std::make_shared<bool>(false);
  longPress->signal_pressed().connect([this, id, pressedLong](double, double) {
    *pressedLong = true;
    toggleSelection(id);
  });
  events->signal_button_press_event().connect([pressedLong](GdkEventButton*) {
    *pressedLong = false;
    // Returning false passes the press on, so the gesture and the drag source can still act on it.
    return false;
  });
  events->signal_button_release_event().connect([this, image, pressedLong](GdkEventButton* event) {
    if (event->button != 1 || *pressedLong) return false;
    tapImage(image);
    return true;
  });
  if (canDrag(*image)) {
    events->drag_source_set(imageDragTargets(), Gdk::BUTTON1_MASK, Gdk::ACTION_MOVE);
    events->signal_drag_begin().connect([this, image, events, picture](const Glib::RefPtr<Gdk::DragContext>& context) {
      beginImageDrag(image);
      // Dims the tile left behind; the drag-end handler restores it.
      events->set_opacity(kDraggedTileOpacity);
      Cairo::RefPtr<Cairo::ImageSurface> feedback =
          dragFeedback(picture->picture(), ThemeStyleProvider::currentTheme());
      gtk_drag_set_icon_surface(context->gobj(), feedback->cobj());
    });
    // Supplies the id as the drag's data, though the rows of this panel take the image from
    // dragged_.
    events->signal_drag_data_get().connect(
        [id](const Glib::RefPtr<Gdk::DragContext>&, Gtk::SelectionData& data, guint, guint) { data.set_text(id); });
    // GTK sends this after a successful drop as well as a cancelled one, so the cleanup stands
    // here and not in the drop handler.
    events->signal_drag_end().connect([this, events](const Glib::RefPtr<Gdk::DragContext>&) {
      events->set_opacity(1);
      endImageDrag();
    });
  }
  // The gesture lives as long as the tile.
  events->set_data("long-press", new Glib::RefPtr<Gtk::GestureLongPress>(longPress),
                   [](void* held) { delete static_cast<Glib::RefPtr<Gtk::GestureLongPress>*>(held); });
  return events;
}

// Keeps its own copies of the uploads that have no result yet, so the section can be rebuilt for a
// new theme or column count without asking the controller.
void GroupedImagePanel::showPending(const std::vector<PendingImageUpload>& uploads) {
  pendingUploads_.clear();
  for (const PendingImageUpload& upload : uploads) {
    if (!upload.result) pendingUploads_.push_back(upload);
  }
  buildPendingSection();
}

void GroupedImagePanel::buildPendingSection() {
  // Cleared along with the tiles it points into, so that resizeTiles cannot reach a discarded
  // picture.
  pendingPictures_.clear();
  discardChildren(pendingSection_);
  if (pendingUploads_.empty()) {
    pendingSection_.hide();
    return;
  }
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  head->set_margin_start(4);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->start();
  head->pack_start(*spinner, false, false);
  head->pack_start(*markupLabel("image_pending_title",
                                groupedImagePanelColoured("Uploading", theme.colorScheme.onSurface, "medium", "bold")),
                   false, false);
  head->pack_start(*makeChip("image_pending_count", imageCountText(pendingUploads_.size()),
                             theme.colorScheme.onSecondaryContainer, theme.colorScheme.secondaryContainer),
                   false, false);
  pendingSection_.pack_start(*head, false, false);
  const int columns = pendingColumns_;
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_row_spacing(kTileSpacing);
  grid->set_column_spacing(kTileSpacing);
  grid->set_column_homogeneous(true);
  for (std::size_t index = 0; index < pendingUploads_.size(); ++index) {
    // Fills row by row: with two columns, index 3 goes to column 1 of row 1.
    grid->attach(*buildPendingTile(pendingUploads_[index]), static_cast<int>(index % columns),
                 static_cast<int>(index / columns));
  }
  // Runs only when there are fewer uploads than columns. One upload at two columns gets an empty
  // box in column 1, so the homogeneous grid keeps the tile at half width; with more uploads the
  // first row already spans all columns.
  for (auto column = static_cast<int>(pendingUploads_.size()); column < columns; ++column) {
    grid->attach(*Gtk::make_managed<Gtk::Box>(), column, 0);
  }
  pendingSection_.pack_start(*grid, false, false);
  // The mark from the constructor must go first, or show_all would pass over the section.
  pendingSection_.set_no_show_all(false);
  pendingSection_.show_all();
}

// Shows the preview under a veil that names the phase; a failed upload also gets a button to try
// again.
Gtk::Widget* GroupedImagePanel::buildPendingTile(const PendingImageUpload& upload) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool failed = upload.phase == ImageUploadPhase::error;
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->set_name("image_pending_" + upload.id);
  auto* picture = Gtk::make_managed<CachedS3Image>(
      CachedS3Image::Options{.bytes = upload.previewBytes,
                             .fit = PictureFit::cover,
                             .placeholder = markupLabel({}, materialIconMarkup("image", 32, theme.colorScheme.outline)),
                             .errorViewBuilder = [ink = theme.colorScheme.outline]() -> Gtk::Widget* {
                               return markupLabel({}, materialIconMarkup("image", 32, ink));
                             },
                             .borderRadius = BorderRadius::circular(8),
                             .decodeEdge = kPendingDecodeEdge});
  picture->set_size_request(-1, pendingEdge());
  // Remembered so that a change of width can resize the picture without rebuilding the section.
  pendingPictures_.push_back(picture);
  overlay->add(*picture);
  auto* veil = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = failed ? theme.colorScheme.error.withOpacity(0.6) : kBlack.withOpacity(0.5),
                    .radius = BorderRadius::circular(8)});
  veil->set_orientation(Gtk::ORIENTATION_VERTICAL);
  auto* centre = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  centre->set_halign(Gtk::ALIGN_CENTER);
  centre->set_valign(Gtk::ALIGN_CENTER);
  // Appends to the centre box, so in each case below its place among the calls decides its place
  // under the icon or spinner.
  const auto status = [&](const std::string& text) {
    centre->pack_start(*markupLabel("image_pending_status", groupedImagePanelColoured(text, kWhite, "small", "bold")),
                       false, false);
  };
  switch (upload.phase) {
    case ImageUploadPhase::uploading:
    case ImageUploadPhase::analyzing: {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_name("image_pending_spinner");
      spinner->set_size_request(24, 24);
      paintSpinner(*spinner, upload.phase == ImageUploadPhase::uploading ? theme.colorScheme.primary
                                                                         : semanticColors(theme).amber);
      spinner->start();
      centre->pack_start(*spinner, false, false);
      status(upload.phase == ImageUploadPhase::uploading ? "Uploading..." : "Analyzing...");
      break;
    }
    case ImageUploadPhase::completed:
      centre->pack_start(*markupLabel("image_pending_done", materialIconMarkup("check_circle", 24, kWhite)), false,
                         false);
      break;
    case ImageUploadPhase::error: {
      centre->pack_start(*markupLabel({}, materialIconMarkup("error", 24, theme.colorScheme.onError)), false, false);
      status("Error");
      auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
      retry->set_name("image_pending_retry");
      // Holds a copy of the id, since the upload's entry in pendingUploads_ is replaced with each
      // new state. The assessment is read when the button is clicked.
      retry->signal_clicked().connect([this, id = upload.id] {
        if (!inputs_.assessment) return;
        auto& controller = container_.notifier(assessmentDetailControllerProvider(inputs_.assessment->id.value_or("")));
        platform::spawn(scope_, controller.retryPendingUpload(inputs_.assessment, id));
      });
      centre->pack_start(*retry, false, false);
      break;
    }
  }
  veil->pack_start(*centre, true, true);
  overlay->add_overlay(*veil);
  return overlay;
}

// Refilled on each change of the selection for the new count. An empty selection only starts the
// slide and leaves the buttons to the handler in the constructor.
void GroupedImagePanel::buildSelectionBar() {
  if (selected_.empty()) {
    selectionReveal_.set_reveal_child(false);
    return;
  }
  discardChildren(selectionBar_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* count =
      markupLabel("image_selection_count", groupedImagePanelColoured(std::to_string(selected_.size()) + " selected",
                                                                     theme.colorScheme.onSurface, "medium", "bold"));
  count->set_ellipsize(Pango::ELLIPSIZE_END);
  count->set_margin_start(12);
  selectionBar_.pack_start(*count, true, true);
  if (inputs_.onDeleteImage) {
    auto* remove =
        makeIconButton("image_selection_delete", "delete", "Delete selected images", theme.colorScheme.error);
    remove->signal_clicked().connect([this] { deleteSelectedImages(); });
    // Packing from the end reverses the order, so the bar reads from left to right: count, clear,
    // move, separator, delete. Without a delete callback both the button and the separator are
    // left out.
    selectionBar_.pack_end(*remove, false, false);
    selectionBar_.pack_end(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), false, false);
  }
  auto* move =
      makeIconButton("image_selection_move", "drive_file_move", "Move selected images", theme.colorScheme.primary);
  move->signal_clicked().connect([this] { moveSelectedImages(); });
  selectionBar_.pack_end(*move, false, false);
  auto* clear = makeIconButton("image_selection_clear", "close", "Clear selection", theme.colorScheme.onSurface);
  clear->signal_clicked().connect([this] { clearSelection(); });
  selectionBar_.pack_end(*clear, false, false);
  selectionBar_.show_all();
  selectionReveal_.set_reveal_child(true);
}

// Looking the id up before adding it keeps selected_ free of duplicates, which its count and the
// deletion dialog's title rely on. The selection changes at once, the picture of it later.
void GroupedImagePanel::toggleSelection(const std::string& imageId) {
  const auto found = std::find(selected_.begin(), selected_.end(), imageId);
  if (found == selected_.end()) {
    selected_.push_back(imageId);
  } else {
    selected_.erase(found);
  }
  // After the handler that asked: the tile that was pressed is replaced.
  platform::runLater(scope_, [this] {
    build();
    buildSelectionBar();
  });
}

// Reached from the bar's own button, which buildSelectionBar may replace, and from
// runMoveSelected; the redraw is deferred for both.
void GroupedImagePanel::clearSelection() {
  selected_.clear();
  platform::runLater(scope_, [this] {
    build();
    buildSelectionBar();
  });
}

// What a tap does depends on whether a selection exists. When it does not toggle, the image goes
// to the host, if the host listens.
void GroupedImagePanel::tapImage(const std::shared_ptr<AssessmentImage>& image) {
  if (tileTapEffect(selected_.empty()) == TileTapEffect::toggleSelection) {
    toggleSelection(image->id.value_or(""));
  } else if (inputs_.onImageSelected) {
    inputs_.onImageSelected(image);
  }
}

// Follows the order of inputs_.images, not that of the clicks: with images a, b and c, selecting c
// and then a returns a and c.
std::vector<std::shared_ptr<AssessmentImage>> GroupedImagePanel::selectedImages() const {
  std::vector<std::shared_ptr<AssessmentImage>> images;
  for (const auto& image : inputs_.images) {
    if (image && std::find(selected_.begin(), selected_.end(), image->id.value_or("")) != selected_.end()) {
      images.push_back(image);
    }
  }
  return images;
}

void GroupedImagePanel::moveSelectedImages() {
  // The coroutine gets a token of its own, so it can tell after a wait whether the panel still
  // exists.
  if (!selected_.empty()) platform::spawn(scope_, runMoveSelected(this, scope_.token()));
}

void GroupedImagePanel::deleteSelectedImages() {
  if (inputs_.onDeleteImage && !selected_.empty()) platform::spawn(scope_, runDeleteSelected(this, scope_.token()));
}

void GroupedImagePanel::editGroupLocation(const std::string& groupName) {
  // Groups the current images afresh rather than using what the button saw, so images added since
  // are included. If no group has the name any more, nothing happens. The groups are temporary, so
  // their images can be moved out.
  for (ImageLocationGroup& group : groupImagesByLocation(inputs_.images)) {
    if (group.name == groupName) {
      platform::spawn(scope_, runRename(this, scope_.token(), groupName, std::move(group.images)));
      return;
    }
  }
}

// Uses the same dialog and update as a whole group, with a list of one image.
void GroupedImagePanel::moveImageToLocation(const std::shared_ptr<AssessmentImage>& image) {
  platform::spawn(scope_, runRename(this, scope_.token(), image->location.value_or(""), {image}));
}

// An image without a recorded status can be dragged; only one in active processing is held back.
bool GroupedImagePanel::canDrag(const AssessmentImage& image) const {
  const auto status = inputs_.processingStatus.find(image.id.value_or(""));
  return status == inputs_.processingStatus.end() || !isActiveProcessingStatus(status->second);
}

// From here until endImageDrag a non-null dragged_ marks a tile drag, and the row handlers ignore
// drags without it.
void GroupedImagePanel::beginImageDrag(std::shared_ptr<AssessmentImage> image) { dragged_ = std::move(image); }

// Called for each motion, so a group already hovered is only asked for its answer. The highlight
// follows the pointer even over a group that refuses the image; the return value alone tells
// whether a drop would count.
bool GroupedImagePanel::hoverGroup(const std::string& groupName) {
  if (!dragged_) return false;
  if (hovered_ != groupName) {
    if (hovered_) showGroupHover(*hovered_, false);
    hovered_ = groupName;
    showGroupHover(groupName, true);
  }
  return acceptsImageDrop(*dragged_, groupName);
}

void GroupedImagePanel::leaveGroup(const std::string& groupName) {
  // A leave for a group that is no longer the hovered one is ignored, so it cannot clear the new
  // group's highlight. Rows of one card are separate widgets, and moving between them leaves and
  // enters the same group.
  if (hovered_ != groupName) return;
  hovered_.reset();
  showGroupHover(groupName, false);
}

bool GroupedImagePanel::dropOnGroup(const std::string& groupName) {
  // Asks again whether the group accepts the image instead of trusting the last motion. dragged_
  // is not cleared here; the end of the drag does that.
  if (!dragged_ || !acceptsImageDrop(*dragged_, groupName)) return false;
  platform::spawn(scope_, relocateImage(container_, context_, dragged_, groupName));
  return true;
}

void GroupedImagePanel::endImageDrag() {
  dragged_.reset();
  // Empties hovered_ before the fade starts and keeps the old name in a local, so a missed leave
  // does not leave a card highlighted.
  if (std::optional<std::string> hovered = std::exchange(hovered_, std::nullopt)) showGroupHover(*hovered, false);
}

// Sets where the group's accent is heading and starts the shared fade. A name without a view, as
// after a rebuild that removed the group, is ignored.
void GroupedImagePanel::showGroupHover(const std::string& groupName, bool hovered) {
  const auto found = groupViews_.find(groupName);
  if (found == groupViews_.end()) return;
  // Every group fades on from where it is now, so one that was still fading in turns back smoothly.
  for (auto& [name, view] : groupViews_) view.from = view.accent;
  found->second.to = hovered ? 1 : 0;
  hoverFade_.start();
}

// A group that turned back at 0.6 stands at 0.6 + (0 - 0.6) * 0.5 = 0.3 halfway. At the end from
// takes the value of to, which puts the group at rest.
void GroupedImagePanel::paintGroupHover(double progress) {
  for (auto& [name, view] : groupViews_) {
    view.accent = view.from + (view.to - view.from) * progress;
    if (progress >= 1) view.from = view.to;
  }
  for (ImageGroupCardRow* row : cardRows_) {
    // Hidden rows are passed over; bind paints them from the same views when they come into use.
    if (row->get_visible()) paintCardRow(*row);
  }
}

void GroupedImagePanel::deleteImage(const std::shared_ptr<AssessmentImage>& image) {
  if (inputs_.onDeleteImage) platform::spawn(scope_, runDeleteOne(this, scope_.token(), image));
}

// Static, with the panel as a plain pointer and the token by value: the token lives in the
// coroutine and can be tested when the panel is gone, which a member's own state could not.
platform::Future<void> GroupedImagePanel::runMoveSelected(GroupedImagePanel* panel, platform::CancellationToken owner) {
  std::vector<std::string> names;
  for (const ImageLocationGroup& group : groupImagesByLocation(panel->inputs_.images)) names.push_back(group.name);
  // Taken before the question, so the images that move are those counted in the sheet, whatever is
  // selected meanwhile.
  std::vector<std::shared_ptr<AssessmentImage>> images = panel->selectedImages();
  platform::Future<std::optional<std::string>> asking =
      showMoveImagesLocationSheet(*panel, std::move(names), images.size());
  const std::optional<std::string> name = co_await asking;
  // The token comes first, then the answer: no name means that nothing was chosen.
  if (owner.isCancelled() || !name) co_return;
  // The sheet deals in group names, so the choice is turned into a location by locationForGroup;
  // runRename passes its dialog's text on unchanged.
  platform::Future<void> moving =
      updateGroupLocation(panel->container_, panel->context_, std::move(images), locationForGroup(*name));
  co_await moving;
  // The move can outlast the panel, so the token is tested once more before the selection is
  // cleared.
  if (owner.isCancelled()) co_return;
  panel->clearSelection();
}

// Serves a group and a single image alike. Strings and images are taken by value, since references
// could die during the waits, and nothing of the panel is used after the last one, so one test of
// the token is enough.
platform::Future<void> GroupedImagePanel::runRename(GroupedImagePanel* panel, platform::CancellationToken owner,
                                                    std::string currentLocation,
                                                    std::vector<std::shared_ptr<AssessmentImage>> images) {
  platform::Future<std::optional<std::string>> asking = showEditLocationDialog(*panel, currentLocation, images.size());
  const std::optional<std::string> name = co_await asking;
  if (owner.isCancelled() || !name) co_return;
  platform::Future<void> moving = updateGroupLocation(panel->container_, panel->context_, std::move(images), *name);
  co_await moving;
}

platform::Future<void> GroupedImagePanel::runDeleteSelected(GroupedImagePanel* panel,
                                                            platform::CancellationToken owner) {
  // Copied before the first wait: setInputs may replace or empty the callback while the dialog is
  // open.
  const DeleteImageCallback deleteImage = panel->inputs_.onDeleteImage;
  platform::Future<bool> asking =
      confirm(*panel, ConfirmOptions{.title = deleteSelectedImagesTitle(panel->selected_.size()),
                                     .message = kDeleteSelectedImagesText,
                                     .icon = "user-trash-symbolic",
                                     .confirmLabel = "Delete",
                                     .name = "delete_selected_images_dialog"});
  const bool confirmed = co_await asking;
  if (owner.isCancelled() || !confirmed) co_return;
  // The selected images are read after the answer, so ids dropped by setInputs in the meantime are
  // not deleted.
  platform::Future<std::set<std::string>> deleting =
      deleteImages(panel->context_, panel->selectedImages(), deleteImage);
  const std::set<std::string> deleted = co_await deleting;
  if (owner.isCancelled()) co_return;
  // Only ids reported as deleted leave the selection: with a and b selected and a alone deleted, b
  // stays selected for another attempt.
  std::erase_if(panel->selected_, [&deleted](const std::string& id) { return deleted.count(id) != 0; });
  panel->build();
  panel->buildSelectionBar();
}

// Takes the image by value, so it stays alive while the question is open even if new inputs no
// longer contain it.
platform::Future<void> GroupedImagePanel::runDeleteOne(GroupedImagePanel* panel, platform::CancellationToken owner,
                                                       std::shared_ptr<AssessmentImage> image) {
  const DeleteImageCallback deleteImage = panel->inputs_.onDeleteImage;
  platform::Future<bool> asking = confirm(*panel, ConfirmOptions{.title = "Delete Image",
                                                                 .message = deleteImageQuestion(*image),
                                                                 .icon = "user-trash-symbolic",
                                                                 .confirmLabel = "Delete",
                                                                 .name = "delete_image_dialog"});
  const bool confirmed = co_await asking;
  if (owner.isCancelled() || !confirmed) co_return;
  platform::Future<bool> deleting = deleteImage(std::move(image));
  co_await deleting;
}

// Only a basic assessment has a limit, and holding exactly that many images already counts as
// reached. Without an assessment the answer is false.
bool GroupedImagePanel::limitReached() const {
  return inputs_.assessment && isBasicAssessment(*inputs_.assessment) &&
         inputs_.images.size() >= kBasicAssessmentImageLimit;
}

// A null group uploads without defaults. The limit is tested before the picker opens, so the user
// is told before choosing files.
void GroupedImagePanel::upload(const ImageLocationGroup* group) {
  if (!inputs_.assessment || inputs_.readOnly) return;
  if (limitReached()) {
    platform::spawn(scope_, context_->showImageLimitDialog());
    return;
  }
  auto& controller = container_.notifier(assessmentDetailControllerProvider(inputs_.assessment->id.value_or("")));
  if (!group) {
    platform::spawn(scope_, controller.pickAndUploadImages(inputs_.assessment, context_));
    return;
  }
  // The group is read here, before the work starts, and not kept; callers may therefore pass the
  // address of the copy held in their handler.
  const GroupUploadDefaults defaults = uploadDefaultsForGroup(*group);
  platform::spawn(scope_, controller.pickAndUploadImages(inputs_.assessment, context_, defaults.name,
                                                         defaults.description, defaults.location));
}

}  // namespace tessarel
