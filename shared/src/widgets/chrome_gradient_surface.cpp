/*
 * Paints a chrome background either as a piece of one window-wide gradient or, outside a scope, as
 * a gradient of its own. When the widget's hierarchy changes, follow subscribes to the scope and
 * the window, and their signals update ChromeGradientRender, whose setters tell whether to redraw.
 * Drawing then finds the surface's place in the window and hands it to the render, so that each
 * surface shows its own cut of the same picture.
 */
#include "shared/src/widgets/chrome_gradient_surface.h"

#include <gtkmm/window.h>

#include "shared/src/widgets/app_chrome_scope.h"

namespace tessarel {
namespace {

// A rectangle fill rather than a clipped paint: pixman's fast path for pixel-aligned boxes.
void fillBox(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& box) {
  cr->rectangle(box.x, box.y, box.width, box.height);
  cr->fill();
}

}  // namespace

bool ChromeGradientRender::setGradient(const LinearGradient& gradient) {
  if (gradient == gradient_) return false;
  gradient_ = gradient;
  return true;
}

bool ChromeGradientRender::setHeaderHeight(double height) {
  if (height == headerHeight_) return false;
  headerHeight_ = height;
  return true;
}

bool ChromeGradientRender::setWindowSize(int width, int height) {
  if (width == windowWidth_ && height == windowHeight_) return false;
  windowWidth_ = width;
  windowHeight_ = height;
  return true;
}

void ChromeGradientRender::paint(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& box, double boxInWindowX,
                                 double boxInWindowY) const {
  // The window's top-left corner in paint coordinates: a box at 0,0 that sits at 200,50 in the
  // window puts it at -200,-50.
  const double originX = box.x - boxInWindowX;
  const double originY = box.y - boxInWindowY;
  cr->save();
  setGradientSource(cr, gradient_, {originX, originY, static_cast<double>(windowWidth_), headerHeight_});
  fillBox(cr, box);
  if (!gradient_.colors.empty()) {
    const Color first = gradient_.colors.front();
    const double centreX = originX + windowWidth_ / 2.0;
    // Both ends share one x, so the fade runs straight down from the header's bottom edge to the
    // window's.
    auto fade = Cairo::LinearGradient::create(centreX, originY + headerHeight_, centreX, originY + windowHeight_);
    // The two stops differ only in alpha, so the fade adds opacity without shifting the hue. With
    // EXTEND_PAD the header band above the first stop stays uncovered.
    fade->add_color_stop_rgba(0, first.red() / 255.0, first.green() / 255.0, first.blue() / 255.0, 0);
    fade->add_color_stop_rgba(1, first.red() / 255.0, first.green() / 255.0, first.blue() / 255.0, first.opacity());
    fade->set_extend(Cairo::EXTEND_PAD);
    cr->set_source(fade);
    fillBox(cr, box);
  }
  cr->restore();
}

ChromeGradientSurface::ChromeGradientSurface(LinearGradient gradient, Gtk::Orientation orientation)
    : Gtk::Box(orientation), gradient_(std::move(gradient)) {
  set_name("chrome_gradient_surface");
}

void ChromeGradientSurface::setGradient(LinearGradient gradient) {
  if (gradient == gradient_) return;
  gradient_ = std::move(gradient);
  // Inside a scope the picture comes from render_, so nothing visible changed; the value is still
  // kept for when the surface leaves the scope.
  if (!AppChromeScope::maybeOf(*this)) queue_draw();
}

void ChromeGradientSurface::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  follow(AppChromeScope::maybeOf(*this));
}

// Repaints when the scope's values or the window's size change, and only then.
void ChromeGradientSurface::follow(AppChromeScope* scope) {
  // Disconnected before the null check, so a surface moved out of its scope stops listening and
  // one moved to another scope does not listen twice.
  scopeChanged_.disconnect();
  windowResized_.disconnect();
  if (!scope) return;
  // Seeded here so that the next change signal is compared with the scope's present values.
  render_.setGradient(scope->gradient());
  render_.setHeaderHeight(scope->headerHeight());
  scopeChanged_ = scope->signalChanged().connect([this] {
    if (AppChromeScope* current = AppChromeScope::maybeOf(*this)) {
      const bool gradientChanged = render_.setGradient(current->gradient());
      // setHeaderHeight stands on the left because || would skip it after a gradient change,
      // leaving the old height in render_.
      if (render_.setHeaderHeight(current->headerHeight()) || gradientChanged) queue_draw();
    }
  });
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    windowResized_ = window->signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
      // An allocation can arrive with an unchanged size; the setter's answer keeps that from
      // causing a redraw.
      if (render_.setWindowSize(allocation.get_width(), allocation.get_height())) queue_draw();
    });
  }
}

bool ChromeGradientSurface::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const PaintRect box{0, 0, static_cast<double>(get_allocated_width()), static_cast<double>(get_allocated_height())};
  Gtk::Widget* toplevel = get_toplevel();
  int x = 0, y = 0;
  // Gives the surface's top-left corner in the window as x and y; if it cannot be worked out, the
  // surface falls back to its own gradient.
  if (AppChromeScope::maybeOf(*this) && toplevel && translate_coordinates(*toplevel, 0, 0, x, y)) {
    // Read again at each draw, since the resize handler reports only allocations made after it was
    // connected.
    render_.setWindowSize(toplevel->get_allocated_width(), toplevel->get_allocated_height());
    render_.paint(cr, box, x, y);
  } else {
    cr->save();
    setGradientSource(cr, gradient_, box);
    cr->rectangle(box.x, box.y, box.width, box.height);
    cr->fill();
    cr->restore();
  }
  // Comes last, so the children are drawn over the background.
  return Gtk::Box::on_draw(cr);
}

}  // namespace tessarel
