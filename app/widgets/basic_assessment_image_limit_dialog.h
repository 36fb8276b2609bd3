#pragma once

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The alert of a refused image batch on a rapid assessment: "Image limit reached", the limit's text and "OK", as an
// overlay dialog above `context`. Completes when it is closed; at once, showing nothing, when `context` is no
// longer in a window. Widget names: "image_limit_dialog", "image_limit_dialog_ok". Main loop only.
[[nodiscard]] platform::Future<void> showBasicAssessmentImageLimitDialog(Gtk::Widget& context);

}  // namespace tessarel
