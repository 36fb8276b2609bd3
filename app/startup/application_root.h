#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/state/provider_container.h"

typedef struct _GtkContainer GtkContainer;

namespace Gtk {
class Widget;
}

namespace tessarel {

// The root state containers and the view tree mounted on one of them, inside the engine's view. A backend switch
// makes a fresh container and mounts a new tree on it; the containers before the mounted one are then disposed,
// so that their HTTP clients, streams and telemetry sender stop talking to the old backend. Main loop only; it
// lives for the process.
class ApplicationRoot {
 public:
  // Makes the managed root view of a container; the view reads the container but does not own it.
  using RootViewFactory = std::function<Gtk::Widget*(platform::ProviderContainer& container)>;

  ApplicationRoot(GtkContainer* view, RootViewFactory makeRootView);
  ApplicationRoot(const ApplicationRoot&) = delete;
  ApplicationRoot& operator=(const ApplicationRoot&) = delete;
  // Clears the global container slot when it holds one of these containers.
  ~ApplicationRoot();

  // A new container with one ProviderErrorLoggingObserver, made the global container, that listens to
  // frontendLogRelayProvider for its whole life so that the telemetry relay exists at once, with the application's
  // brand-logo service in brandLogoServiceProvider.
  [[nodiscard]] platform::ProviderContainer& createProviderContainer();

  // Replaces the mounted tree by a new root view of `container` (the error view when it fails to build), then
  // disposes every container made before `container`.
  void runApp(platform::ProviderContainer& container);

  [[nodiscard]] platform::ProviderContainer* mountedContainer() const { return mounted_; }
  [[nodiscard]] Gtk::Widget* mountedView() const { return view_; }
  // The containers alive (not yet disposed).
  [[nodiscard]] std::size_t containerCount() const { return roots_.size(); }

 private:
  struct Root;

  GtkContainer* host_;
  RootViewFactory makeRootView_;
  std::vector<std::unique_ptr<Root>> roots_;
  platform::ProviderContainer* mounted_ = nullptr;
  Gtk::Widget* view_ = nullptr;
};

}  // namespace tessarel
