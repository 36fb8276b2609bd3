/*
 * Defines the virtual destructor through which notifications can be destroyed by base pointer.
 */
#include "canvas/src/controllers/notifications/painter_canvas_notification.h"

namespace tessarel {

PainterCanvasNotification::~PainterCanvasNotification() = default;

}  // namespace tessarel
