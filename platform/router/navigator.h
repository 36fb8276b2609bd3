#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/router/route.h"

namespace Gtk {
class Widget;
}

namespace tessarel::platform {

class Router;
class RouterView;

// A handle through which code navigates: on the router in use (a rebuilt router's successor), and, when it was
// taken for a page, only while that page is still on one of the router's stacks, so that a page that has been
// navigated away from (whose widget may still exist until the view catches up) moves nothing. An inert handle does
// nothing. Cheap to copy; main loop only.
class Navigator {
 public:
  Navigator() = default;
  explicit Navigator(std::shared_ptr<Router> router, std::optional<std::uint64_t> page = std::nullopt);

  // The navigator of the page that `widget` is part of, in the router view that shows it; inert outside one.
  [[nodiscard]] static Navigator of(Gtk::Widget& widget);

  // The router is there and the page, if any, is still on a stack.
  [[nodiscard]] bool isActive() const;
  // The handle's page is the one on top (or the nested shell holding it): no page covers it. False for a handle not
  // taken for a page.
  [[nodiscard]] bool isCurrent() const;

  void go(const std::string& location, RoutePayload payload = {}) const;
  void push(const std::string& location, RoutePayload payload = {}) const;
  void replace(const std::string& location, RoutePayload payload = {}) const;
  void pop() const;
  // The guard that pop() asks before it removes this handle's page (see Router::setPopGuard); nothing on an inert
  // handle or one not taken for a page.
  void setPopGuard(std::function<bool()> guard) const;
  void clearPopGuard() const;
  void goBranch(std::size_t index) const;
  [[nodiscard]] bool canPop() const;
  // Empty when inert.
  [[nodiscard]] std::string location() const;

 private:
  // The router in use while the handle is active, else null.
  [[nodiscard]] std::shared_ptr<Router> active() const;

  std::shared_ptr<Router> router_;
  std::optional<std::uint64_t> page_;
};

// Names a navigator (the root one, a shell branch's) with a debug label. The root key follows the router view
// that shows a router configured with it, so that code outside the view tree can navigate there. Declare keys as
// long-lived objects; main loop only.
class NavigatorKey {
 public:
  explicit NavigatorKey(std::string label) : label_(std::move(label)) {}
  NavigatorKey(const NavigatorKey&) = delete;
  NavigatorKey& operator=(const NavigatorKey&) = delete;

  [[nodiscard]] const std::string& label() const { return label_; }
  // The navigator of the router view showing this key's navigator; none before one is built and after it goes.
  [[nodiscard]] std::optional<Navigator> navigator() const;

 private:
  friend class RouterView;

  std::string label_;
  mutable RouterView* view_ = nullptr;
};

}  // namespace tessarel::platform
