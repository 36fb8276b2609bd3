#pragma once

#include <optional>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The one question before an assessment is copied: "Duplicate Assessment" with the box "Copy line items and damage
// items" (unticked at first). Completes with the box's value on "Duplicate", none on "Cancel" or a tap outside.
// Widget names: "duplicate_assessment_dialog", its "_copy_line_items", "_cancel" and "_confirm". Fails as
// showOverlayDialog without an overlay above `context`. Main loop only.
[[nodiscard]] platform::Future<std::optional<bool>> showDuplicateAssessmentDialog(Gtk::Widget& context);

}  // namespace tessarel
