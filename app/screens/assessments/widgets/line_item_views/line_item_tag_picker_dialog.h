#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/services/line_items/line_item_tag.h"
#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// "Filter by tags": the tags under "Work categories" (those of a work category) and "Other tags", each a chip
// "line_item_tag_filter_<key>" reading its label and count that toggles the key, "Clear" (unticks every chip),
// "Cancel" and "Apply (n)". Completes with the picked keys in the order they were picked (the current ones first),
// or none on "Cancel", a barrier tap or when `owner` is cancelled (the dialog then closes), so the old set stays. Sized
// by lineItemTagPickerBounds of the window. An overlay dialog in the window of `context`; fails as showOverlayDialog
// does without an overlay. Main loop only.
[[nodiscard]] platform::Future<std::optional<std::vector<std::string>>> showLineItemTagPickerDialog(
    Gtk::Widget& context, platform::CancellationToken owner, std::vector<LineItemTag> tags,
    std::map<std::string, int, std::less<>> counts, std::vector<std::string> selectedKeys);

}  // namespace tessarel
