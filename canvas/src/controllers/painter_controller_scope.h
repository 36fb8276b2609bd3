#pragma once

#include <functional>

#include "canvas/src/controllers/helpers/value_notifier.h"
#include "platform/async/stream.h"

namespace tessarel {

class PainterController;
class PainterControllerScope;

// A view's place in the view tree, as far as the canvas needs it: the views answer it over their toolkit's widget
// tree, the model's tests with a plain scope.
class PainterControllerContext {
 public:
  virtual ~PainterControllerContext() = default;

  // The nearest scope around the view, or null when the view is not inside a canvas.
  [[nodiscard]] virtual PainterControllerScope* findControllerScope() const = 0;
};

// The controller that a canvas hands to everything inside it. The canvas holds one scope for its life and sets the
// host's controller on every rebuild; its dependants (the layers) hear of a change and read the controller again.
// Main loop only; the host keeps the controller alive while the scope holds it.
class PainterControllerScope {
 public:
  explicit PainterControllerScope(PainterController& controller) : controller_(&controller) {}

  // The nearest scope around `context`; a view outside a canvas asking is a programming error: std::logic_error.
  [[nodiscard]] static PainterControllerScope& of(const PainterControllerContext& context);

  [[nodiscard]] PainterController& controller() const { return *controller_.value(); }

  // Tells the dependants only when `controller` is another object than the one held: a rebuild with the same
  // controller tells no one.
  void setController(PainterController& controller) {
    if (&controller != controller_.value()) controller_.setValue(&controller);
  }

  // Called after each change of controller, until the subscription ends.
  [[nodiscard]] platform::Subscription addDependant(std::function<void()> dependant) {
    return controller_.addListener(std::move(dependant));
  }

 private:
  ValueNotifier<PainterController*> controller_;
};

}  // namespace tessarel
