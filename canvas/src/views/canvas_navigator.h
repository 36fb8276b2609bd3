#pragma once

#include <memory>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"

namespace Gtk {
class Overlay;
class Widget;
}  // namespace Gtk

namespace tessarel {

class FrameAnimation;

// The canvas's local navigator: a stack of pages laid over the canvas page within the canvas's area, each fading in
// over 300 ms when pushed and out when popped. The pages are not opaque: the canvas shows through where they paint
// nothing, and takes no input where they lie. Main loop only; when the navigator goes, its pages go with the canvas
// and what waits for them ends as cancelled.
class CanvasNavigator {
 public:
  static constexpr platform::Clock::Duration kTransition{300};

  explicit CanvasNavigator(Gtk::Overlay& overlay);
  ~CanvasNavigator();
  CanvasNavigator(const CanvasNavigator&) = delete;
  CanvasNavigator& operator=(const CanvasNavigator&) = delete;

  // Lays `page`, a managed widget the navigator then owns, on top; completes when it is popped.
  [[nodiscard]] platform::Future<void> push(Gtk::Widget& page);
  // Closes `page`: its push completes now, and the page leaves the canvas at the end of its fade. A page popped
  // already, or never pushed, is ignored.
  void pop(Gtk::Widget& page);
  // The topmost page not yet popped, or null.
  [[nodiscard]] Gtk::Widget* top() const;
  // Every page still in the canvas, closing ones included.
  [[nodiscard]] std::size_t pageCount() const { return routes_.size(); }

 private:
  struct Route;

  void remove(Gtk::Widget* page);

  Gtk::Overlay& overlay_;
  std::vector<std::unique_ptr<Route>> routes_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
