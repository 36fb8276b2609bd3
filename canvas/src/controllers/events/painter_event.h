#pragma once

#include <memory>

namespace tessarel {

// What the controller announces on its event stream besides its value.
class PainterEvent {
 public:
  virtual ~PainterEvent() = default;
};

// The selected object left the drawing (removed, replaced by a non-object, cleared or grouped).
class SelectedObjectDrawableRemovedEvent final : public PainterEvent {
 public:
  // The one shared instance.
  [[nodiscard]] static const std::shared_ptr<const SelectedObjectDrawableRemovedEvent>& instance();
};

}  // namespace tessarel
