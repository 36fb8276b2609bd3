#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class LineItem;

// The tender workspace's add and edit of line items, handed to its line items tab by users who may edit. Each opens
// the shared dialog over `screen`; the work it starts belongs to the screen's life (a dialog that answers after the
// screen went does nothing), and its toasts show over `screen`. Main loop only; `container` outlives the screen.

// "Add New Line Item", under `parent` when given. Nothing before the tender's assessment has loaded.
void addTenderLineItem(Gtk::Widget& screen, platform::ProviderContainer& container, std::string assessmentId,
                       std::optional<std::string> unitSystem, std::shared_ptr<LineItem> parent);

// Posts the new item (with "assessment" and, under a parent, "parentLineItem"), shows a child under its parent at
// once, then re-reads the tree and announces the change: "Line item added" / "Child line item added", or
// "Failed to add line item: ..." / "Failed to add child line item: ..." while the screen is shown.
[[nodiscard]] platform::Future<void> createTenderLineItem(Gtk::Widget& screen, platform::CancellationToken token,
                                                          platform::ProviderContainer& container,
                                                          std::string assessmentId, LineItem item,
                                                          std::shared_ptr<LineItem> parent);

// "Edit Line Item": the changed fields go through the tender controller's optimistic update; a failure reaches the
// dialog, which says so.
void editTenderLineItem(Gtk::Widget& screen, platform::ProviderContainer& container, std::string assessmentId,
                        std::optional<std::string> unitSystem, std::shared_ptr<LineItem> item);

}  // namespace tessarel
