/*
 * Keeps a route for each page from its push until its fade-out has finished: pop only marks the
 * route, starts the fade and completes the future, and remove takes the page out a turn after the
 * last frame. A popped route therefore stays in the list for a while, and the lookups in pop and
 * top skip it.
 */
#include "canvas/src/views/canvas_navigator.h"

#include <gtkmm/overlay.h>

#include <algorithm>

#include "platform/async/owned_work.h"
#include "shared/src/widgets/frame_animation.h"

namespace tessarel {

struct CanvasNavigator::Route {
  Gtk::Widget* page = nullptr;
  platform::Completer<void> closed;
  std::unique_ptr<FrameAnimation> transition;
  bool popped = false;
};

CanvasNavigator::CanvasNavigator(Gtk::Overlay& overlay) : overlay_(overlay) {}

CanvasNavigator::~CanvasNavigator() {
  // Drops removals still waiting, which would otherwise run on a navigator that is gone.
  scope_.cancel();
  for (const auto& route : routes_) {
    route->transition.reset();
    route->closed.completeError(std::make_exception_ptr(platform::CancelledError()));
  }
}

platform::Future<void> CanvasNavigator::push(Gtk::Widget& page) {
  auto route = std::make_unique<Route>();
  route->page = &page;
  // The route lives on the heap, so this reference stays valid for the animation when the vector
  // grows.
  Route& pushed = *route;
  route->transition =
      std::make_unique<FrameAnimation>(page, kTransition, [&pushed](double t) { pushed.page->set_opacity(t); });
  routes_.push_back(std::move(route));
  page.set_opacity(0);
  overlay_.add_overlay(page);
  page.show_all();
  pushed.transition->start();
  return pushed.closed.future();
}

void CanvasNavigator::pop(Gtk::Widget& page) {
  const auto found = std::find_if(routes_.begin(), routes_.end(),
                                  [&page](const auto& route) { return route->page == &page && !route->popped; });
  if (found == routes_.end()) return;
  Route& route = **found;
  route.popped = true;
  // The page takes no more input while it fades.
  page.set_sensitive(false);
  // A page popped while still fading in fades out from where it is: from 0.4, halfway through, it
  // stands at 0.4 * (1 - 0.5) = 0.2.
  const double from = page.get_opacity();
  route.transition = std::make_unique<FrameAnimation>(page, kTransition, [this, &route, from](double t) {
    route.page->set_opacity(from * (1 - t));
    // Removing the page inside its own frame callback would destroy the callback's widget under it.
    if (t >= 1) platform::runLater(scope_, [this, page = route.page] { remove(page); });
  });
  route.transition->start();
  route.closed.complete();
}

void CanvasNavigator::remove(Gtk::Widget* page) {
  const auto found =
      std::find_if(routes_.begin(), routes_.end(), [page](const auto& route) { return route->page == page; });
  if (found == routes_.end()) return;
  // The route goes first, and its animation with it, before the page that animation runs on is
  // deleted.
  routes_.erase(found);
  static_cast<Gtk::Container&>(overlay_).remove(*page);
  delete page;
}

Gtk::Widget* CanvasNavigator::top() const {
  for (auto route = routes_.rbegin(); route != routes_.rend(); ++route) {
    if (!(*route)->popped) return (*route)->page;
  }
  return nullptr;
}

}  // namespace tessarel
