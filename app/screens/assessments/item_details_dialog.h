#pragma once

#include <optional>
#include <string>

#include "app/screens/assessments/flexible_details_panel.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The full-screen details of one item on a mobile width ("item_details_dialog"), as an overlay dialog over the
// window of `context`: a bar with a close button ("item_details_dialog_close") and "Line Item" or "Damage Item"
// ("item_details_dialog_title") by the selection, over the details panel; the panel's "Close" closes it too, and
// `inputs.onClose` is replaced by that. With `followTreeOf`, a line item shows as that assessment's line-item tree
// holds it after every change (as it was while the tree has no data or lost it). Completes when it closes; fails as
// showOverlayDialog without an overlay.
[[nodiscard]] platform::Future<void> showItemDetailsDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                                           FlexibleDetailsPanelInputs inputs,
                                                           std::optional<std::string> followTreeOf = std::nullopt);

}  // namespace tessarel
