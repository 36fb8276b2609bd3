/*
 * Creates the event on the first call and returns a reference to that same shared pointer
 * afterwards.
 */
#include "canvas/src/controllers/events/painter_event.h"

namespace tessarel {

const std::shared_ptr<const SelectedObjectDrawableRemovedEvent>& SelectedObjectDrawableRemovedEvent::instance() {
  static const auto event = std::make_shared<const SelectedObjectDrawableRemovedEvent>();
  return event;
}

}  // namespace tessarel
