/*
 * Shows an assessment image with the measurements drawn on it and connects GTK to the view state
 * that holds tool, zoom, entries and annotations. An event box in front takes the pointer input
 * and offers it to the overlay, then to panning, a menu or the canvas. The state answers through
 * stateChanged, which queues a redraw and refreshes toolbar and entries bar in a later turn. The
 * image's bytes are loaded once and read twice, for size and for picture. Work that waits checks a
 * token of scope_ before it touches the view again.
 */
#include "app/screens/assessments/widgets/measurement_views/image_measurement_view.h"

#include <gdkmm/general.h>
#include <gtkmm/separator.h>

#include <stdexcept>
#include <utility>

#include "app/screens/assessments/widgets/measurement_views/annotation_list_item.h"
#include "app/screens/assessments/widgets/measurement_views/image_pixel_size.h"
#include "app/screens/assessments/widgets/measurement_views/measurement_drawing_toolbar.h"
#include "app/screens/assessments/widgets/measurement_views/measurement_entries_bar.h"
#include "app/screens/assessments/widgets/measurement_views/measurement_entry_menu.h"
#include "app/screens/assessments/widgets/measurement_views/measurement_rename_dialog.h"
#include "app/services/measurement/agent_annotation_painter.h"
#include "app/services/measurement/measurement_label_painter.h"
#include "app/services/measurement/measurement_scale.h"
#include "canvas/src/controllers/painter_controller.h"
#include "canvas/src/views/painter_canvas.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/storage/s3_object_loader.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/brand_logo_image.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/menu_popup.h"
#include "shared/src/widgets/overlay_pass_through.h"

namespace tessarel {

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kPlaceholderIconSize = 64;

// Keeps the two-dimensional part of a column-major 4x4 matrix: x' = m[0]x + m[4]y + m[12] and y' =
// m[1]x + m[5]y + m[13]. With a zoom of 2 and a shift of (10, 20) the point (5, 5) lands on (20,
// 30).
Cairo::Matrix affineOf(const Matrix4& m) { return Cairo::Matrix(m[0], m[1], m[4], m[5], m[12], m[13]); }

ImageMeasurementViewParams paramsOf(const ImageMeasurementViewOptions& options) {
  return ImageMeasurementViewParams{.scaleDenominator = options.scaleDenominator,
                                    .paperFormat = options.paperFormat,
                                    .unitSystem = options.unitSystem,
                                    .hasAssessment = options.assessmentId.has_value(),
                                    .hasImage = options.image != nullptr,
                                    .imageId = options.image ? options.image->id : std::nullopt,
                                    .pdfPage = options.pdfPage,
                                    .container = options.container};
}

}  // namespace

ImageMeasurementView::ImageMeasurementView(ImageMeasurementViewOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      options_(std::move(options)),
      state_(std::make_unique<ImageMeasurementViewState>(paramsOf(options_), [this] { stateChanged(); })) {
  set_name("image_measurement_view");
  // Comes before buildImageArea, which dereferences the painter's controller and gives the canvas
  // a reference to it.
  state_->attach();
  buildImageArea();
  auto divider = std::make_unique<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  divider->set_name("image_measurement_divider");
  divider_ = std::move(divider);
  pack_start(topSlot_, Gtk::PACK_SHRINK);
  pack_start(*divider_, Gtk::PACK_SHRINK);
  pack_start(eventArea_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(barSlot_, Gtk::PACK_SHRINK);
  pack_start(bottomSlot_, Gtk::PACK_SHRINK);
  refreshChrome();
  show_all();
  sizeResolution_ = state_->resolveImageSize([this] { return readImageSize(); },
                                             [this](const std::string& message) { showErrorToast(*this, message); });
}

// Order matters. The scope is cancelled first, so no queued turn or waiting coroutine reaches a
// half-destroyed view; then the menu lets go of eventArea_, to which it is attached.
ImageMeasurementView::~ImageMeasurementView() {
  scope_.cancel();
  if (entryMenu_ && entryMenu_->get_attach_widget()) entryMenu_->detach();
  // The canvas shows the state's controller: it goes first.
  static_cast<Gtk::Container&>(stack_).remove(*canvas_);
  canvas_.reset();
}

// Stacks the layers from back to front: image, placeholder, canvas, labels. The labels lie over
// the canvas so that shapes do not cover them.
void ImageMeasurementView::buildImageArea() {
  PainterController& controller = *state_->painter().painterController();
  canvas_ = std::make_unique<PainterCanvas>(
      controller,
      PainterCanvas::Callbacks{.onDrawableCreated = [this](const DrawablePtr&) { state_->drawableCreated(); },
                               .onDrawableDeleted = [this](const DrawablePtr&) { state_->drawableDeleted(); },
                               .onDrawableEdited = [this](const DrawablePtr&) { state_->drawableDeleted(); }});
  imageLayer_.set_name("image_measurement_image");
  imageLayer_.signal_draw().connect(sigc::mem_fun(*this, &ImageMeasurementView::drawImage));
  labelLayer_.set_name("image_measurement_labels");
  labelLayer_.signal_draw().connect(sigc::mem_fun(*this, &ImageMeasurementView::drawLabels));
  placeholder_.set_name("image_measurement_placeholder");
  ensureIconFont();
  placeholder_.set_halign(Gtk::ALIGN_CENTER);
  placeholder_.set_valign(Gtk::ALIGN_CENTER);
  placeholder_.set_markup(
      materialIconMarkup("image", kPlaceholderIconSize, ThemeStyleProvider::currentTheme().colorScheme.outline));
  stack_.add(imageLayer_);
  addPassThroughOverlay(stack_, placeholder_);
  stack_.add_overlay(*canvas_);
  addPassThroughOverlay(stack_, labelLayer_);

  eventArea_.set_name("image_measurement_area");
  eventArea_.add(stack_);
  // One target in front of the layers: the events reach the overlay's state first and the canvas afterwards.
  eventArea_.set_above_child(true);
  // GTK delivers only the event kinds a widget asks for. With smooth scrolling asked for, a wheel
  // can arrive as deltas instead of a direction, and onAreaEvent reads both.
  eventArea_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
                        Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::TOUCH_MASK);
  eventArea_.signal_event().connect(sigc::mem_fun(*this, &ImageMeasurementView::onAreaEvent));
  eventArea_.signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    state_->handleSizeChanged(
        {static_cast<double>(allocation.get_width()), static_cast<double>(allocation.get_height())});
  });
}

// Runs for each new allocation, but only a change between the layouts goes further; resizing the
// window within one layout rebuilds nothing.
void ImageMeasurementView::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  const ImageMeasurementLayout layout = imageMeasurementLayoutFor(allocation.get_width());
  if (layout == layout_) return;
  layout_ = layout;
  // Not while GTK lays out: the toolbars move between the slots in a later turn.
  stateChanged();
}

// May be called many times in one turn. GTK merges the redraws, and chromePending_ lets only the
// first call queue a refresh: three changes in a row give one refreshChrome.
void ImageMeasurementView::stateChanged() {
  imageLayer_.queue_draw();
  labelLayer_.queue_draw();
  if (chromePending_) return;
  chromePending_ = true;
  platform::runLater(scope_, [this] {
    // Cleared before the refresh, so a change reported during it queues another turn and is not
    // lost.
    chromePending_ = false;
    refreshChrome();
  });
}

// Brings the widgets around the image in line with the state. Toolbar and entries bar are rebuilt
// only when something they show has changed, so an unrelated change, such as a zoom, leaves them
// alone.
void ImageMeasurementView::refreshChrome() {
  const bool mobile = layout_ == ImageMeasurementLayout::mobile;
  const MeasurementDrawingToolbarOptions shown{.currentTool = state_->painter().currentTool(),
                                               .selectedColor = state_->painter().selectedColor(),
                                               .showLabels = state_->showLabels()};
  // Describes what the toolbar shows: the select tool, a colour value of 255 and labels on give
  // select|255|labels|mobile, and select|255||mobile with labels off. The layout is part of it
  // because a switch also moves the toolbar to the other slot. Scale and paper format come from
  // options_ and are not in the key, so a change to them alone triggers no rebuild.
  const std::string key = shown.currentTool + "|" + std::to_string(shown.selectedColor.argb) + "|" +
                          (shown.showLabels ? "labels" : "") + "|" + (mobile ? "mobile" : "desktop");
  if (!toolbar_ || key != toolbarKey_) {
    toolbarKey_ = key;
    // The assignment destroys the old toolbar, which takes it out of whichever slot held it.
    toolbar_ = makeToolbar(mobile);
    (mobile ? bottomSlot_ : topSlot_).pack_start(*toolbar_, Gtk::PACK_SHRINK);
    toolbar_->show();
  }
  divider_->set_visible(!mobile);

  const bool wantBar = mobile && !state_->entries().empty();
  // barEntries_ and barSelection_ are kept when the bar is removed and may still match when it
  // returns, so a missing bar counts as a change of its own.
  const bool barChanged =
      !entriesBar_ || barEntries_ != state_->entries() || barSelection_ != state_->selectedEntryIndex();
  if (!wantBar) {
    entriesBar_.reset();
  } else if (barChanged) {
    barEntries_ = state_->entries();
    barSelection_ = state_->selectedEntryIndex();
    entriesBar_ = std::make_unique<MeasurementEntriesBar>(MeasurementEntriesBarOptions{
        .entries = barEntries_,
        .selectedIndex = barSelection_,
        .onSelect = [this](std::size_t index) { state_->selectEntry(index); },
        .onRename = [this](std::size_t index) { platform::spawn(scope_, showRenameDialog(index)); }});
    barSlot_.pack_start(*entriesBar_, Gtk::PACK_SHRINK);
  }
  // The placeholder covers two cases: still loading, with the plain image icon, and failed, with
  // the broken one set below.
  placeholder_.set_visible(!picture_);
  if (pictureFailed_) {
    placeholder_.set_markup(
        materialIconMarkup("broken_image", kPlaceholderIconSize, ThemeStyleProvider::currentTheme().colorScheme.error));
  }
}

// The callbacks hold references into state_, so the toolbar is usable only while the state lives.
// Tool and colour choices go to the painter; undo, redo, clear and zoom go through the state.
std::unique_ptr<MeasurementDrawingToolbar> ImageMeasurementView::makeToolbar(bool isMobile) {
  MeasurementPainterMixin& painter = state_->painter();
  ImageMeasurementViewState& state = *state_;
  MeasurementDrawingToolbarOptions options{.currentTool = painter.currentTool(),
                                           .onSelectTool = [&painter] { painter.onToolSelect(); },
                                           .onMoveTool = [&painter] { painter.onToolMove(); },
                                           .onDrawTool = [&painter] { painter.onToolDraw(); },
                                           .onEraseTool = [&painter] { painter.onToolErase(); },
                                           .onLineTool = [&painter] { painter.onToolLine(); },
                                           .onRectangleTool = [&painter] { painter.onToolRectangle(); },
                                           .onPolygonTool = [&painter] { painter.onToolPolygon(); },
                                           .onUndo = [&state] { state.undoAndSave(); },
                                           .onRedo = [&state] { state.redoAndSave(); },
                                           .onClear = [&state] { state.clearAnnotations(); },
                                           .onZoomIn = [&state] { state.zoomIn(); },
                                           .onZoomOut = [&state] { state.zoomOut(); },
                                           .onResetZoom = [&state] { state.resetZoom(); },
                                           .selectedColor = painter.selectedColor(),
                                           .onColorChanged = [&painter](Color color) { painter.onColorChanged(color); },
                                           .showLabels = state.showLabels(),
                                           .onShowLabelsChanged = [&state](bool show) { state.setShowLabels(show); },
                                           .scaleDenominator = options_.scaleDenominator,
                                           .paperFormat = options_.paperFormat,
                                           .onEditScale = options_.onEditScale,
                                           .isMobile = isMobile};
  // These two callbacks stay empty without their data: links need an assessment, the AI
  // measurement an image.
  if (options_.assessmentId) options.onShowLinks = [this] { platform::spawn(scope_, showAnnotationLinks()); };
  if (options_.image) options.onMeasureWithAi = [this] { platform::spawn(scope_, measureWithAI()); };
  return std::make_unique<MeasurementDrawingToolbar>(std::move(options));
}

// The single entry for input. Returning true ends the event here, and the canvas sees an event
// only through forwardToCanvas. For a press the order of the tests is the priority: overlay,
// panning, an entry's tap, an agent annotation, then the canvas.
bool ImageMeasurementView::onAreaEvent(GdkEvent* event) {
  double x = 0;
  double y = 0;
  const bool located = gdk_event_get_coords(event, &x, &y);
  const Point2D area{x, y};
  // area is in the widget's pixels and serves zooming and panning; point is the same spot in
  // canvas coordinates and serves the overlay and the hit tests.
  const Point2D point = state_->toCanvas(area);
  MeasurementOverlayState& overlay = state_->overlay();
  // Read before the overlay and the state handle the event, so a press that changes the mode is
  // still treated by the mode it began in.
  const bool drawing = state_->canvasTakesInput();
  switch (event->type) {
    case GDK_SCROLL: {
      GdkScrollDirection direction = GDK_SCROLL_SMOOTH;
      double dx = 0;
      double dy = 0;
      // Smooth scrolling has no direction, only deltas, and a negative dy means up. The amount is
      // not used: -0.2 and -3 both give one zoom call. A purely sideways scroll is consumed
      // without zooming.
      if (!gdk_event_get_scroll_direction(event, &direction)) {
        gdk_event_get_scroll_deltas(event, &dx, &dy);
        if (dy == 0) return true;
        direction = dy < 0 ? GDK_SCROLL_UP : GDK_SCROLL_DOWN;
      }
      if (direction == GDK_SCROLL_UP || direction == GDK_SCROLL_DOWN)
        state_->zoomWithWheel(area, direction == GDK_SCROLL_UP);
      return true;
    }
    case GDK_BUTTON_PRESS:
      if (event->button.button != 1 || !located) return true;
      overlay.onPointerDown(point);
      // Panning starts here and keeps the press from taps, menus and the canvas.
      if (state_->painter().currentTool() == "move") {
        panFrom_ = area;
        return true;
      }
      if (const std::optional<ImageMeasurementTap> tap = state_->tapDown(point)) {
        openEntryMenu(tap->entryIndex);
        return true;
      }
      // Agent annotations answer to a press only with the select tool, and only where no entry was
      // hit. The hover is updated for the same point first, since a press can come without a
      // motion to it.
      if (state_->painter().currentTool() == "select") {
        if (const std::optional<std::size_t> agent = state_->hitTestAgentAnnotation(point)) {
          state_->hoverAgentAnnotation(point);
          openAgentAnnotationMenu(*agent);
          return true;
        }
      }
      if (drawing) forwardToCanvas(event);
      return true;
    case GDK_MOTION_NOTIFY:
      if (event->motion.state & GDK_BUTTON1_MASK) {
        overlay.onPointerMove(point);
      } else {
        overlay.onPointerHover(point);
        state_->hoverAgentAnnotation(point);
      }
      // Pans by the step since the last event, not since the press: from (100, 100) to (110, 105)
      // gives (10, 5), then to (115, 105) gives (5, 0). Widget pixels are used because canvas
      // coordinates move with the pan.
      if (panFrom_) {
        state_->pan(area.x - panFrom_->x, area.y - panFrom_->y);
        panFrom_ = area;
      }
      if (drawing) forwardToCanvas(event);
      return true;
    case GDK_BUTTON_RELEASE:
      if (event->button.button != 1) return true;
      overlay.onPointerUp();
      panFrom_.reset();
      if (drawing) forwardToCanvas(event);
      return true;
    case GDK_LEAVE_NOTIFY:
      overlay.onPointerExit();
      state_->hoverAgentAnnotation(std::nullopt);
      return false;
    // Touches go to the canvas as they are; the overlay, the taps and the menus are not asked.
    case GDK_TOUCH_BEGIN:
    case GDK_TOUCH_UPDATE:
    case GDK_TOUCH_END:
    case GDK_TOUCH_CANCEL:
      if (drawing) forwardToCanvas(event);
      return true;
    default:
      return false;
  }
}

void ImageMeasurementView::forwardToCanvas(GdkEvent* event) {
  // The canvas fills the stack, which fills this area, so the event's coordinates are the canvas surface's too.
  Gtk::DrawingArea& surface = canvas_->surface();
  // An unrealized widget has no window to take events, so the event is dropped.
  if (!surface.get_realized()) return;
  gtk_widget_event(GTK_WIDGET(surface.gobj()), event);
}

bool ImageMeasurementView::drawImage(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  setColorSource(cr, theme.colorScheme.surfaceVariant);
  cr->paint();
  if (!picture_) return true;
  const Size2D area{static_cast<double>(imageLayer_.get_allocated_width()),
                    static_cast<double>(imageLayer_.get_allocated_height())};
  const Size2D pixels{static_cast<double>(picture_->get_width()), static_cast<double>(picture_->get_height())};
  const Rect2D fitted = computeFittedImageRect(pixels, area);
  const double width = fitted.right - fitted.left;
  const double height = fitted.bottom - fitted.top;
  // Written as a negation so that NaN ends here too. A zero size would give Cairo a scale of 0, a
  // matrix it cannot invert, and put the context into an error state.
  if (!(width > 0) || !(height > 0)) return true;
  cr->save();
  // Cairo applies the last call to a point first: scale to the fitted size, move to its corner,
  // then the view's transform. For a 2000 x 1000 picture fitted to (0, 250)-(1000, 750) the scale
  // is 0.5, so pixel (400, 200) goes to (200, 350) before the view's transform.
  cr->transform(affineOf(state_->transform()));
  cr->translate(fitted.left, fitted.top);
  cr->scale(width / pixels.width, height / pixels.height);
  Gdk::Cairo::set_source_pixbuf(cr, picture_, 0, 0);
  cr->paint();
  cr->restore();
  // Called after restore: this layer applies the view's transform itself and must not inherit the
  // picture's scale.
  drawAgentLayer(cr, area);
  return true;
}

void ImageMeasurementView::drawAgentLayer(const Cairo::RefPtr<Cairo::Context>& cr, Size2D area) {
  const std::vector<std::shared_ptr<Annotation>>& agents = state_->agentAnnotations();
  // The size comes by way of readImageSize and the picture from loadDisplayImage, and either can
  // be first; until the size is known this layer stays empty.
  if (agents.empty() || !state_->imageSize()) return;
  AgentAnnotationPainter::Inputs inputs{.annotations = {agents.begin(), agents.end()},
                                        .imageSize = *state_->imageSize(),
                                        .scaleDenominator = options_.scaleDenominator,
                                        .paperFormat = options_.paperFormat,
                                        .unitSystem = options_.unitSystem,
                                        .showLabels = state_->showLabels()};
  if (const std::optional<std::size_t>& hovered = state_->hoveredAgentAnnotation()) {
    inputs.hoveredIndex = static_cast<int>(*hovered);
  }
  cr->save();
  cr->transform(affineOf(state_->transform()));
  AgentAnnotationPainter(std::move(inputs)).paint(cr->cobj(), area);
  cr->restore();
}

// Paints over the canvas under the same transform as the image, so labels move with it. The
// preview comes last and only while a polygon is being drawn.
bool ImageMeasurementView::drawLabels(const Cairo::RefPtr<Cairo::Context>& cr) {
  const PainterController* controller = state_->painter().painterController();
  if (!controller) return true;
  const AppSemanticColors colors = semanticColors(ThemeStyleProvider::currentTheme());
  cr->save();
  cr->transform(affineOf(state_->transform()));
  const MeasurementOverlayState& overlay = state_->overlay();
  MeasurementLabelPainter(overlay, controller->drawables(), {colors.amber, colors.blue, colors.blue}).paint(cr->cobj());
  if (overlay.params().polygonInProgress) {
    PolygonPreviewPainter(overlay, {colors.red, colors.emerald, colors.blue}).paint(cr->cobj());
  }
  cr->restore();
  return true;
}

// Bytes handed in with the options win over the stored file. With neither, the error travels in
// the future, so the caller meets it at the same await as a failed load.
platform::Future<std::shared_ptr<const Bytes>> ImageMeasurementView::imageBytes() {
  if (options_.imageBytes) return platform::Future<std::shared_ptr<const Bytes>>::ready(options_.imageBytes);
  if (!options_.image || !options_.image->image) {
    return platform::Future<std::shared_ptr<const Bytes>>::failed(
        std::make_exception_ptr(std::runtime_error("The image has no stored file")));
  }
  return S3ObjectLoader::getBinary(options_.image->image);
}

// Loads the bytes, starts the picture's decoding on the side and returns the size read from the
// same bytes. The size does not wait for the decoding.
platform::Future<Size2D> ImageMeasurementView::readImageSize() {
  const platform::CancellationToken gone = scope_.token();
  ImageMeasurementView* self = this;
  std::shared_ptr<const Bytes> bytes;
  try {
    platform::Future<std::shared_ptr<const Bytes>> loading = imageBytes();
    bytes = co_await loading;
  } catch (...) {
    // Without bytes there is no picture either, so the area switches to the broken image; the
    // rethrow hands the error on to the size resolution.
    if (!gone.isCancelled()) {
      self->pictureFailed_ = true;
      self->stateChanged();
    }
    throw;
  }
  // A size has to be returned or an exception thrown, so a view that is gone ends in a
  // cancellation.
  if (gone.isCancelled()) throw platform::CancelledError();
  // Gets its own reference to the bytes, and must come before the next statement moves them away.
  platform::spawn(scope_, loadDisplayImage(bytes));
  platform::Future<Size2D> reading = platform::runOnWorker(
      [](const std::shared_ptr<const Bytes>& input) { return readImagePixelSize(*input); }, std::move(bytes));
  const Size2D size = co_await reading;
  co_return size;
}

platform::Future<void> ImageMeasurementView::loadDisplayImage(std::shared_ptr<const Bytes> bytes) {
  const platform::CancellationToken gone = scope_.token();
  ImageMeasurementView* self = this;
  Glib::RefPtr<Gdk::Pixbuf> picture;
  try {
    platform::Future<Glib::RefPtr<Gdk::Pixbuf>> decoding = platform::runOnWorker(
        [](const std::shared_ptr<const Bytes>& input) { return decodeImageBytes(*input); }, std::move(bytes));
    picture = co_await decoding;
  } catch (...) {
    // The size resolution reports the failure; the area shows the broken image.
  }
  if (gone.isCancelled()) co_return;
  self->picture_ = picture;
  // An exception and a decoder that gives nothing both leave picture null, so one test covers
  // both.
  self->pictureFailed_ = !picture;
  self->stateChanged();
}

std::optional<ImageMeasurementDrawables> ImageMeasurementView::getCurrentDrawables() const {
  return state_->getCurrentDrawables();
}

std::optional<std::vector<std::shared_ptr<Annotation>>> ImageMeasurementView::getAnnotationsForChat() const {
  return state_->getAnnotationsForChat();
}

platform::Future<void> ImageMeasurementView::refresh() { return state_->refresh(); }

// Selects the entry and opens its menu. The choice is carried out by index in a later turn, so
// showRenameDialog checks the index again.
void ImageMeasurementView::openEntryMenu(std::size_t entryIndex) {
  if (entryIndex >= state_->entries().size()) return;
  state_->selectEntry(entryIndex);
  if (entryMenu_ && entryMenu_->get_attach_widget()) entryMenu_->detach();
  entryMenu_ = buildMeasurementEntryMenu(state_->entries()[entryIndex], [this, entryIndex](const std::string& key) {
    // After the menu has closed and let the pointer go.
    platform::runLater(scope_, [this, entryIndex, key] {
      if (key == kMeasurementEntryRename) {
        platform::spawn(scope_, showRenameDialog(entryIndex));
      } else if (key == kMeasurementEntryDelete) {
        state_->deleteEntry(entryIndex);
      }
    });
  });
  entryMenu_->attach_to_widget(eventArea_);
  popUpEntryMenu();
}

// Follows the same course as openEntryMenu for an annotation of the agent, with rename as the only
// key acted on.
void ImageMeasurementView::openAgentAnnotationMenu(std::size_t index) {
  if (index >= state_->agentAnnotations().size()) return;
  if (entryMenu_ && entryMenu_->get_attach_widget()) entryMenu_->detach();
  entryMenu_ = buildAgentAnnotationMenu(*state_->agentAnnotations()[index], [this, index](const std::string& key) {
    platform::runLater(scope_, [this, index, key] {
      if (key == kMeasurementEntryRename) platform::spawn(scope_, showAgentAnnotationRenameDialog(index));
    });
  });
  entryMenu_->attach_to_widget(eventArea_);
  popUpEntryMenu();
}

// GTK hands out a copy of the current event, which has to be freed here, or null when no event is
// being handled.
void ImageMeasurementView::popUpEntryMenu() {
  GdkEvent* trigger = gtk_get_current_event();
  if (trigger) {
    entryMenu_->popup_at_pointer(trigger);
    gdk_event_free(trigger);
  } else {
    // Opened by no pointer event: there is no pointer position to open at.
    popUpMenuAt(*entryMenu_, eventArea_, Gdk::GRAVITY_CENTER, Gdk::GRAVITY_NORTH_WEST);
  }
}

// The entry is copied, since the list can change while the dialog is open. Without a name nothing
// is renamed.
platform::Future<void> ImageMeasurementView::showRenameDialog(std::size_t entryIndex) {
  if (entryIndex >= state_->entries().size()) co_return;
  const platform::CancellationToken gone = scope_.token();
  ImageMeasurementView* self = this;
  const MeasurementEntry entry = state_->entries()[entryIndex];
  platform::Future<std::optional<std::string>> asked = showMeasurementRenameDialog(*this, entry);
  const std::optional<std::string> name = co_await asked;
  if (!name || gone.isCancelled()) co_return;
  self->state_->renameEntry(entryIndex, *name);
}

// Three outcomes: no list means the loading failed, an empty list means nothing is saved yet,
// otherwise the dialog opens. The toolbar offers this only with an assessment, but the container
// is needed as well and is checked here.
platform::Future<void> ImageMeasurementView::showAnnotationLinks() {
  if (!options_.assessmentId || !options_.container) co_return;
  const platform::CancellationToken gone = scope_.token();
  ImageMeasurementView* self = this;
  platform::Future<std::optional<std::vector<PageAnnotationEntry>>> loading = state_->annotationsForLinks();
  const std::optional<std::vector<PageAnnotationEntry>> entries = co_await loading;
  if (gone.isCancelled()) co_return;
  if (!entries) {
    showErrorToast(*self, "Failed to load measurements");
    co_return;
  }
  if (entries->empty()) {
    showInfoToast(*self, "No saved measurements to link yet");
    co_return;
  }
  platform::Future<void> shown =
      showPageAnnotationsDialog(*self->options_.assessmentId, *self, *entries, *self->options_.container);
  co_await shown;
}

// Asks for the scale and a prompt, then starts the analysis. The token is checked after each wait,
// as the view can go during the dialog and during the request. A true result means only that the
// analysis has started; its results do not come through this function.
platform::Future<void> ImageMeasurementView::measureWithAI() {
  const platform::CancellationToken gone = scope_.token();
  ImageMeasurementView* self = this;
  platform::Future<std::optional<MeasureWithAIRequest>> asked =
      showMeasureWithAIDialog(*this, state_->initialAIScaleReference());
  const std::optional<MeasureWithAIRequest> request = co_await asked;
  if (!request || gone.isCancelled()) co_return;
  platform::Future<bool> starting = self->state_->triggerAIMeasurement(request->scaleReference, request->userPrompt);
  const bool started = co_await starting;
  if (gone.isCancelled()) co_return;
  if (started) {
    showSuccessToast(*self, "AI measurement analysis started. Results will appear shortly.");
  } else {
    showErrorToast(*self, "Failed to start AI measurement analysis");
  }
}

platform::Future<void> ImageMeasurementView::showAgentAnnotationRenameDialog(std::size_t index) {
  if (index >= state_->agentAnnotations().size()) co_return;
  const platform::CancellationToken gone = scope_.token();
  ImageMeasurementView* self = this;
  const std::shared_ptr<Annotation> annotation = state_->agentAnnotations()[index];
  // Qualified because the member of the same name hides the free function.
  platform::Future<std::optional<std::string>> asked =
      tessarel::showAgentAnnotationRenameDialog(*this, annotation->label.value_or(""));
  const std::optional<std::string> label = co_await asked;
  if (!label || gone.isCancelled()) co_return;
  platform::Future<void> renaming = self->state_->renameAgentAnnotation(index, *label);
  const std::exception_ptr failure = co_await platform::failureOf(renaming, platform::Cancellation::returned);
  // A failure is only logged, without a toast; a cancellation, or a view that is gone, is not
  // logged.
  if (failure && !platform::isCancellation(failure) && !gone.isCancelled()) {
    logCritical("Renaming the agent's annotation failed: " + describeException(failure).text);
  }
}

}  // namespace tessarel
