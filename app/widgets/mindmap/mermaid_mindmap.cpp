/*
 * Shows a text as a pannable, zoomable mind map, or as plain selectable text when it does not
 * parse. Data runs one way: setSource parses the text into root_, relayout turns that into layout_
 * and painter_, and the allocation that follows sets viewport_ and transform_, which on_draw then
 * reads. The gestures and the scroll handler change just transform_ and queue a redraw, so moving
 * the map costs no new layout. The nested canvas keeps no state of its own beyond a reference to
 * its owner.
 */
#include "app/widgets/mindmap/mermaid_mindmap.h"

#include <cmath>
#include <limits>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// Half of the 32 that MindmapLayout::canvas() adds to each dimension. The two must change
// together, or the map sits off centre in its canvas.
constexpr double kMargin = 16;
constexpr double kWheelStep = 1.1;
constexpr double kScrollPan = 40;

double textScaling() {
  const ThemeSheet* sheet = ThemeStyleProvider::screenSheet();
  return sheet ? sheet->inputs.fontSizeFactor : 1.0;
}

MindmapColors colorsOf(const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  return {scheme.primaryContainer.alpha() > 0 ? scheme.primaryContainer : scheme.primary,
          scheme.onPrimaryContainer.alpha() > 0 ? scheme.onPrimaryContainer : scheme.onPrimary, scheme.onSurface};
}

}  // namespace

MermaidMindmap::MermaidMindmap(std::string source, std::optional<double> height)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), height_(height), canvas_(*this) {
  set_name("mermaid_mindmap");
  text_.set_name("mermaid_mindmap_source");
  text_.set_selectable(true);
  text_.set_xalign(0);
  text_.set_yalign(0);
  text_.set_line_wrap(true);
  text_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  Pango::FontDescription mono("monospace");
  // An absolute size is in device units, not points, so the text is 12 pixels high whatever the
  // screen's resolution.
  mono.set_absolute_size(12 * PANGO_SCALE);
  text_.override_font(mono);
  canvas_.set_name("mermaid_mindmap_canvas");
  // Only an infinite height makes the canvas ask for spare vertical space; the finite and unset
  // cases are settled by the preferred height alone.
  if (height_ && std::isinf(*height_)) canvas_.set_vexpand(true);
  pack_start(canvas_, true, true);
  pack_start(text_, true, true);

  drag_ = Gtk::GestureDrag::create(canvas_);
  // The update signal reports the offset from where the drag began, not from the last event, so it
  // is added to the transform saved here. Adding it to the current transform would count earlier
  // movement again.
  drag_->signal_drag_begin().connect([this](double, double) { gestureStart_ = transform_; });
  drag_->signal_drag_update().connect([this](double x, double y) {
    transform_.dx = gestureStart_.dx + x;
    transform_.dy = gestureStart_.dy + y;
    canvas_.queue_draw();
  });
  pinch_ = Gtk::GestureZoom::create(canvas_);
  pinch_->signal_begin().connect([this](GdkEventSequence*) { gestureStart_ = transform_; });
  pinch_->signal_scale_changed().connect([this](double scale) {
    double x = 0, y = 0;
    if (!pinch_->get_bounding_box_center(x, y)) return;
    // The gesture's scale is relative to its start, while zoom() takes a factor on the current
    // scale. Starting at 1.5 with the map now at 1.65, a gesture scale of 1.2 wants 1.8, so the
    // factor is 1.8 / 1.65, about 1.09.
    zoom(x, y, gestureStart_.scale * scale / transform_.scale);
  });
  // Until setSource() below has parsed the text, root_ is empty and a relayout merely clears the
  // layout and the painter.
  followScreenTheme(*this, [this](const ThemeData& theme) { relayout(theme); });
  setSource(std::move(source));
}

void MermaidMindmap::setSource(std::string source) {
  source_ = std::move(source);
  // The nodes of the layout still held point into the tree replaced here, so the relayout at the
  // end of this method must stay: it swaps in a layout of the new tree or drops the old one.
  root_ = parseMindmap(source_);
  text_.set_text(root_ ? "" : source_);
  canvas_.set_visible(root_.has_value());
  text_.set_visible(!root_);
  // Keeps a later show_all() on a parent from revealing whichever of the two widgets is hidden.
  canvas_.set_no_show_all(!root_);
  text_.set_no_show_all(root_.has_value());
  relayout(ThemeStyleProvider::currentTheme());
}

void MermaidMindmap::relayout(const ThemeData& theme) {
  if (!root_) {
    layout_.reset();
    painter_.reset();
    return;
  }
  const double scaling = textScaling();
  // The labels are in the family the rest of the screen's text is in.
  const std::string family =
      theme.textTheme.bodyMedium.fontFamily.value_or(get_pango_context()->get_font_description().get_family());
  // The measuring function holds its own copies of the scaling and the family, so it does not
  // depend on this call's locals.
  const MindmapLayoutEngine engine(scaling, branchPalette(semanticColors(theme)), theme.colorScheme.onSurface,
                                   [scaling, family](const std::string& label, bool root) {
                                     return MindmapLayoutEngine::measureWithPango(label, root, scaling, family);
                                   });
  layout_ = computeMindmapLayout(*root_, engine);
  MindmapPainter painter(layout_, colorsOf(theme), scaling);
  if (!painter_ || painter.shouldRepaint(*painter_)) canvas_.queue_draw();
  painter_.emplace(std::move(painter));
  // The new map may want another size. The allocation this leads to calls allocated(), which
  // decides whether the transform is fitted again.
  canvas_.queue_resize();
}

// Refits the map only when the canvas or viewport size differs from the last fit, so a change of
// colours alone leaves the user's panning and zooming in place. The allocated height counts just
// for an infinite height_.
void MermaidMindmap::allocated(double width, double height) {
  if (!layout_) return;
  const MindmapSize canvas = layout_->canvas();
  const bool fills = height_ && std::isinf(*height_);
  viewport_ = mindmapViewportSize(canvas, width, fills ? std::optional<double>(height) : std::nullopt, height_);
  const std::pair<MindmapSize, MindmapSize> sizes{canvas, viewport_};
  // An empty fitted_ equals no pair of sizes, so the first allocation with a layout always fits.
  if (fitted_ == sizes) return;
  fitted_ = sizes;
  transform_ = fitMindmapToViewport(canvas, viewport_);
}

void MermaidMindmap::pan(double x, double y) {
  transform_.panBy(x, y);
  canvas_.queue_draw();
}

void MermaidMindmap::zoom(double x, double y, double factor) {
  transform_.zoomAbout(x, y, factor);
  canvas_.queue_draw();
}

MermaidMindmap::Canvas::Canvas(MermaidMindmap& owner) : owner_(owner) {
  // A drawing area does not receive these events unless it asks for them; the gestures and
  // on_scroll_event depend on them.
  add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK |
             Gdk::POINTER_MOTION_MASK | Gdk::TOUCH_MASK);
}

Gtk::SizeRequestMode MermaidMindmap::Canvas::get_request_mode_vfunc() const {
  return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH;
}

void MermaidMindmap::Canvas::get_preferred_width_vfunc(int& minimum, int& natural) const {
  // A minimum of 1 lets a parent make the canvas narrower than the map.
  minimum = 1;
  natural = owner_.layout_ ? static_cast<int>(std::ceil(owner_.layout_->canvas().width)) : 1;
}

void MermaidMindmap::Canvas::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  if (!owner_.layout_) {
    minimum = natural = 1;
    return;
  }
  // No height has been given yet while measuring, hence the nullopt; allocated() repeats the
  // calculation with the real one when the map fills its space.
  const MindmapSize viewport = mindmapViewportSize(owner_.layout_->canvas(), width, std::nullopt, owner_.height_);
  minimum = natural = static_cast<int>(std::ceil(viewport.height));
}

void MermaidMindmap::Canvas::get_preferred_height_vfunc(int& minimum, int& natural) const {
  // A parent that asks for a height without a width gets the one for the natural width.
  int width = 0, ignored = 0;
  get_preferred_width_vfunc(ignored, width);
  get_preferred_height_for_width_vfunc(width, minimum, natural);
}

void MermaidMindmap::Canvas::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::DrawingArea::on_size_allocate(allocation);
  owner_.allocated(allocation.get_width(), allocation.get_height());
}

bool MermaidMindmap::Canvas::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (!owner_.painter_) return true;
  const MindmapTransform& t = owner_.transform_;
  // Clipped before the transform is applied, so the clip stays fixed in widget coordinates while
  // the map moves beneath it.
  cr->rectangle(0, 0, owner_.viewport_.width, owner_.viewport_.height);
  cr->clip();
  // The order matters: the margin is added last and is therefore scaled with the map. With dx 10
  // and scale 2, the content's left edge lands at 10 + 2 * 16 = 42.
  cr->translate(t.dx, t.dy);
  cr->scale(t.scale, t.scale);
  cr->translate(kMargin, kMargin);
  owner_.painter_->paint(cr);
  return true;
}

bool MermaidMindmap::Canvas::on_scroll_event(GdkEventScroll* event) {
  const bool control = (event->state & GDK_CONTROL_MASK) != 0;
  switch (event->direction) {
    case GDK_SCROLL_UP:
      owner_.zoom(event->x, event->y, kWheelStep);
      break;
    case GDK_SCROLL_DOWN:
      owner_.zoom(event->x, event->y, 1 / kWheelStep);
      break;
    case GDK_SCROLL_LEFT:
      // Scrolling left moves the map right, which brings what lies to the left into view.
      owner_.pan(kScrollPan, 0);
      break;
    case GDK_SCROLL_RIGHT:
      owner_.pan(-kScrollPan, 0);
      break;
    case GDK_SCROLL_SMOOTH:
      if (control) {
        // Scrolling up gives a negative delta_y and so a factor above 1. The power makes fractions
        // add up: two events of -0.5 zoom as far as one of -1, by 1.1.
        owner_.zoom(event->x, event->y, std::pow(kWheelStep, -event->delta_y));
      } else {
        owner_.pan(-event->delta_x * kScrollPan, -event->delta_y * kScrollPan);
      }
      break;
  }
  // Marks the event as handled in every case, so a scrolling container around the map does not
  // move as well.
  return true;
}

}  // namespace tessarel
