/*
 * Builds a centred card with a clickable drop zone and, below it, a tile for each upload under
 * way. The constructor assembles the whole tree once; later only two parts change: setDragging
 * repaints the zone and its title, and showPending refills the pending list from the controller
 * state bound at the end of the constructor. A click and a drop both become work spawned on
 * scope_, which receives context_ as its way back to the widget. The destructor detaches that
 * context and cancels the scope.
 */
#include "app/screens/assessments/widgets/image_views/empty_state_upload_widget.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>

#include "app/core/record_permissions.h"
#include "app/screens/assessments/widgets/image_views/widget_image_panel_context.h"
#include "app/services/images/dropped_image_files.h"
#include "app/services/images/image_tile_rules.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {

namespace {

// Edge of a pending tile in pixels. The preview is decoded for twice that, 160, so a change here
// moves the decode size with it.
constexpr int kPendingTile = 80;
constexpr int kCardMaxWidth = 900;

// Takes Pango markup, not plain text: callers pass the result of coloured or of
// materialIconMarkup. An empty name leaves the widget's default name, as for icons. The label is
// managed, so the container it is packed into owns it.
Gtk::Label* makeText(const std::string& name, const std::string& markup) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  if (!name.empty()) label->set_name(name);
  label->set_markup(markup);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  label->set_line_wrap(true);
  return label;
}

// Escapes the text alone; colour, size and weight go into the attributes as given and must be
// valid Pango values. The ampersand in "Drag & drop images here" shows the need: unescaped, Pango
// would reject the markup.
std::string coloured(const std::string& text, Color color, const char* size = "medium", const char* weight = "normal") {
  return "<span foreground=\"" + color.css() + "\" size=\"" + size + "\" weight=\"" + weight + "\">" +
         Glib::Markup::escape_text(text) + "</span>";
}

// Both states use the primary colour and differ in strength only: a drag raises the fill from 5 to
// 10 percent and the border from 40 percent to full. Width and radius stay the same.
BoxDecoration zoneDecoration(bool dragging) {
  const Color primary = ThemeStyleProvider::currentTheme().colorScheme.primary;
  return {.color = primary.withOpacity(dragging ? 0.10 : 0.05),
          .border = BoxBorder{.color = primary.withOpacity(dragging ? 1.0 : 0.4), .width = 2},
          .radius = BorderRadius::circular(16)};
}

// One upload under way: its preview (an image icon without one) under a veil with the phase's indicator.
Gtk::Widget* makePendingTile(const PendingImageUpload& upload) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool failed = upload.phase == ImageUploadPhase::error;
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->set_name("pending_upload_" + upload.id);
  overlay->set_size_request(kPendingTile, kPendingTile);
  overlay->add(*Gtk::make_managed<CachedS3Image>(
      CachedS3Image::Options{.bytes = upload.previewBytes,
                             .fit = PictureFit::cover,
                             .placeholder = makeText({}, materialIconMarkup("image", 28, theme.colorScheme.outline)),
                             .errorViewBuilder = [ink = theme.colorScheme.outline]() -> Gtk::Widget* {
                               // May run after makePendingTile has returned, so the lambda holds
                               // its own copy of the colour instead of the local theme reference.
                               return makeText({}, materialIconMarkup("image", 28, ink));
                             },
                             .borderRadius = BorderRadius::circular(8),
                             .decodeEdge = kPendingTile * 2}));
  auto* tile = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = failed ? theme.colorScheme.error.withOpacity(0.6) : kBlack.withOpacity(0.4),
                    .radius = BorderRadius::circular(8)});
  // Added after the picture, so the veil lies over it and carries the indicator.
  overlay->add_overlay(*tile);
  // The switch has to set this for each phase: it has no default, and the pointer is dereferenced
  // right after it, so a new phase needs a case of its own.
  Gtk::Widget* indicator = nullptr;
  switch (upload.phase) {
    case ImageUploadPhase::uploading:
    case ImageUploadPhase::analyzing: {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_size_request(24, 24);
      spinner->start();
      indicator = spinner;
      break;
    }
    case ImageUploadPhase::completed:
      indicator = makeText({}, materialIconMarkup("check_circle", 24, kWhite));
      break;
    case ImageUploadPhase::error:
      indicator = makeText({}, materialIconMarkup("error", 24, theme.colorScheme.onError));
      break;
  }
  // Cuts the 17 characters of "ImageUploadPhase." off the phase's text, so
  // "ImageUploadPhase.error" gives the name "pending_upload_indicator_error". A text shorter than
  // that prefix would make substr throw.
  indicator->set_name("pending_upload_indicator_" +
                      toString(upload.phase).substr(std::string("ImageUploadPhase.").size()));
  indicator->set_halign(Gtk::ALIGN_CENTER);
  indicator->set_valign(Gtk::ALIGN_CENTER);
  // Expand and fill give the indicator the whole tile as its space; its centre alignment then
  // places it in the middle.
  tile->pack_start(*indicator, true, true);
  return overlay;
}

}  // namespace

// The assessment is dereferenced here, so it must not be null. The title and the pending box are
// members rather than managed children, because setDragging and showPending change them later.
EmptyStateUploadWidget::EmptyStateUploadWidget(platform::ProviderContainer& container,
                                               std::shared_ptr<Assessment> assessment)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      container_(container),
      assessment_(std::move(assessment)),
      context_(std::make_shared<WidgetImagePanelContext>(*this)) {
  set_name("empty_state_upload_widget");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool rapid = isBasicAssessment(*assessment_);
  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surface,
                    .radius = BorderRadius::circular(24),
                    .shadows = {BoxShadow{.color = kBlack.withOpacity(0.08), .offsetY = 4, .blurRadius = 16}}});
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  card->set_spacing(16);
  card->set_halign(Gtk::ALIGN_CENTER);
  card->set_valign(Gtk::ALIGN_CENTER);
  // A size request is a minimum in GTK: the smaller of 900 and 640 asks for 640 pixels of width,
  // and -1 leaves the height to the content.
  card->set_size_request(std::min(kCardMaxWidth, 640), -1);
  card->set_margin_top(24);
  card->set_margin_bottom(24);
  auto* bigIcon = makeText({}, materialIconMarkup("image", 56, theme.colorScheme.primary));
  bigIcon->set_margin_top(32);
  card->pack_start(*bigIcon, false, false);
  card->pack_start(*makeText("empty_state_title",
                             coloured("No images uploaded yet", theme.colorScheme.onSurface, "x-large", "bold")),
                   false, false);
  card->pack_start(*makeText("empty_state_text",
                             coloured(rapid ? "Upload up to 5 images for this assessment.\nAI will automatically "
                                              "analyze each image."
                                            : "Upload images for this assessment.\nAI will automatically analyze "
                                              "each image.",
                                      theme.colorScheme.onSurfaceVariant)),
                   false, false);

  // A plain box has no window of its own to receive button events, so the event box around the
  // zone takes the click.
  auto* zoneEvents = Gtk::make_managed<Gtk::EventBox>();
  zoneEvents->set_name("image_upload_drop_zone");
  auto* zone = Gtk::make_managed<DecoratedBox>(zoneDecoration(false));
  zone->set_orientation(Gtk::ORIENTATION_VERTICAL);
  zone->set_spacing(8);
  zoneEvents->set_margin_start(32);
  zoneEvents->set_margin_end(32);
  auto* uploadIcon = makeText({}, materialIconMarkup("cloud_upload", 40, theme.colorScheme.primary));
  uploadIcon->set_margin_top(32);
  zone->pack_start(*uploadIcon, false, false);
  title_.set_name("image_upload_drop_zone_title");
  title_.set_markup(coloured("Drag & drop images here", theme.colorScheme.onSurface, "large", "bold"));
  // The title must stay a direct child of the zone: setDragging reaches the zone as the title's
  // parent.
  zone->pack_start(title_, false, false);
  auto* browse = makeText({}, coloured("or click to browse", theme.colorScheme.onSurfaceVariant));
  browse->set_margin_bottom(32);
  zone->pack_start(*browse, false, false);
  zoneEvents->add(*zone);
  zoneEvents->signal_button_release_event().connect([this](GdkEventButton* event) {
    // Only the primary button opens the picker; returning false lets the release of another button
    // travel on.
    if (event->button != 1) return false;
    pick();
    return true;
  });
  card->pack_start(*zoneEvents, false, false);
  card->pack_start(*makeText("empty_state_footnote",
                             coloured(rapid ? "Rapid assessments allow up to 5 images" : "Multiple images allowed",
                                      theme.colorScheme.onSurfaceVariant, "small")),
                   false, false);
  pending_.set_name("pending_uploads_list");
  pending_.set_margin_start(32);
  pending_.set_margin_end(32);
  pending_.set_margin_bottom(32);
  card->pack_start(pending_, false, false);
  pack_start(*card, true, true);
  // The order counts: everything is shown once, then the pending box is shut out of later show_all
  // calls and hidden, so an empty list takes no room until showPending opens it.
  show_all();
  pending_.set_no_show_all(true);
  pending_.hide();

  // Bound last, when the pending box is in the tree and ready for a state. The provider key is
  // formed the same way in pick and handleDroppedFiles; all three must agree, or uploads started
  // here would be reported by another controller.
  platform::bindProvider(*this, container_, assessmentDetailControllerProvider(assessment_->id.value_or("")),
                         [this](const AssessmentDetailState& state) { showPending(state.pendingUploads); });
}

// Spawned work shares the context, which can therefore outlive the widget it was made with; it is
// detached before the members go.
EmptyStateUploadWidget::~EmptyStateUploadWidget() {
  context_->detach();
  scope_.cancel();
}

// A repeated state returns at once, so the markup and the decoration are redone on a real change
// only.
void EmptyStateUploadWidget::setDragging(bool dragging) {
  if (dragging_ == dragging) return;
  dragging_ = dragging;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  title_.set_markup(coloured(dragging ? "Drop images here" : "Drag & drop images here", theme.colorScheme.onSurface,
                             "large", "bold"));
  // If the title has no parent or one of another type, the cast gives null and only the text
  // changes.
  if (auto* zone = dynamic_cast<DecoratedBox*>(title_.get_parent())) zone->setDecoration(zoneDecoration(dragging));
}

// Ends the hover look itself rather than waiting for a separate leave. The work receives the
// controller as a shared pointer and the paths by move, so it depends on nothing local to this
// call.
void EmptyStateUploadWidget::handleDroppedFiles(std::vector<std::string> paths) {
  setDragging(false);
  auto& controller = container_.notifier(assessmentDetailControllerProvider(assessment_->id.value_or("")));
  platform::spawn(scope_,
                  processDroppedImageFiles(assessment_, context_, controller.shared_from_this(), std::move(paths)));
}

void EmptyStateUploadWidget::pick() {
  auto& controller = container_.notifier(assessmentDetailControllerProvider(assessment_->id.value_or("")));
  platform::spawn(scope_, controller.pickAndUploadImages(assessment_, context_));
}

// Rebuilds the list from nothing on each state. The count in the heading covers uploads in all
// phases, so one still uploading and one failed are counted as two.
void EmptyStateUploadWidget::showPending(const std::vector<PendingImageUpload>& uploads) {
  // Comes before the empty check, so the last tiles are dropped and not merely hidden.
  discardChildren(pending_);
  if (uploads.empty()) {
    pending_.hide();
    return;
  }
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* heading = makeText("pending_uploads_heading", coloured("Uploading " + imageCountText(uploads.size()) + "...",
                                                               theme.colorScheme.onSurface, "medium", "bold"));
  heading->set_halign(Gtk::ALIGN_START);
  pending_.pack_start(*heading, false, false);
  auto* tiles = Gtk::make_managed<Gtk::FlowBox>();
  tiles->set_selection_mode(Gtk::SELECTION_NONE);
  tiles->set_column_spacing(8);
  tiles->set_row_spacing(8);
  tiles->set_homogeneous(true);
  // The flow box wraps by width; this raises GTK's limit of 7 tiles a line to 12.
  tiles->set_max_children_per_line(12);
  for (const PendingImageUpload& upload : uploads) tiles->add(*makePendingTile(upload));
  pending_.pack_start(*tiles, false, false);
  // Must precede show_all, which does nothing on a widget still marked no-show-all.
  pending_.set_no_show_all(false);
  pending_.show_all();
}

}  // namespace tessarel
