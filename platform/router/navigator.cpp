/*
 * Gives widgets a handle for navigating without holding on to a page that may go away. A handle
 * pairs a router with, optionally, the page it was made from, and its calls first ask active()
 * whether that page still exists; if not, commands do nothing and queries give false or empty.
 * Clearing a pop guard is the exception.
 */
#include "platform/router/navigator.h"

#include <gtkmm/widget.h>

#include <utility>

#include "platform/router/router.h"
#include "platform/router/router_view.h"

namespace tessarel::platform {

Navigator::Navigator(std::shared_ptr<Router> router, std::optional<std::uint64_t> page)
    : router_(std::move(router)), page_(page) {}

Navigator Navigator::of(Gtk::Widget& widget) {
  std::optional<std::uint64_t> page;
  // Walks up from the widget, keeping the innermost page and stopping at the nearest RouterView. A
  // widget not yet placed under a view gets a default Navigator, so call this once it is attached.
  for (Gtk::Widget* at = &widget; at; at = at->get_parent()) {
    if (!page) page = RouterView::pageIdOf(*at);
    if (auto* view = dynamic_cast<RouterView*>(at)) return Navigator(view->router(), page);
  }
  return Navigator();
}

std::shared_ptr<Router> Navigator::active() const {
  if (!router_) return nullptr;
  // Looked up at each call and not cached, since the current router may differ between calls.
  std::shared_ptr<Router> router = router_->current();
  if (page_ && !router->hasPage(*page_)) return nullptr;
  return router;
}

bool Navigator::isActive() const { return active() != nullptr; }

// False without a page, even when the router is active.
bool Navigator::isCurrent() const {
  auto router = active();
  return router && page_ && router->isCurrent(*page_);
}

void Navigator::go(const std::string& location, RoutePayload payload) const {
  // The local shared pointer keeps the router alive until the call returns.
  if (auto router = active()) router->go(location, std::move(payload));
}

void Navigator::push(const std::string& location, RoutePayload payload) const {
  if (auto router = active()) router->push(location, std::move(payload));
}

void Navigator::replace(const std::string& location, RoutePayload payload) const {
  if (auto router = active()) router->replace(location, std::move(payload));
}

void Navigator::pop() const {
  if (auto router = active()) router->pop();
}

void Navigator::setPopGuard(std::function<bool()> guard) const {
  if (auto router = active(); router && page_) router->setPopGuard(*page_, std::move(guard));
}

void Navigator::clearPopGuard() const {
  // Also once the page left the stacks: its guard goes with it.
  if (router_ && page_) router_->clearPopGuard(*page_);
}

void Navigator::goBranch(std::size_t index) const {
  if (auto router = active()) router->goBranch(index);
}

bool Navigator::canPop() const {
  auto router = active();
  return router && router->canPop();
}

std::string Navigator::location() const {
  auto router = active();
  return router ? router->location() : std::string();
}

std::optional<Navigator> NavigatorKey::navigator() const {
  if (!view_) return std::nullopt;
  // No page is passed, so this handle is not tied to one page's lifetime.
  return Navigator(view_->router());
}

}  // namespace tessarel::platform
