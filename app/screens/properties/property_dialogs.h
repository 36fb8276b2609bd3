#pragma once

#include <memory>
#include <optional>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class DecoratedBox;
class Property;
enum class OverlayDialogPlacement;

// Narrow, a dialog is a page over the whole window: `card` fills it, square and without a shadow, at the placement
// that keeps the card's own alignment.
void fillWindow(DecoratedBox& card);
[[nodiscard]] OverlayDialogPlacement dialogPlacement(bool narrow);

// A flag that holds true until `card` is destroyed, however its dialog closed (barrier taps included): what a write
// checks before it touches the dialog again.
[[nodiscard]] std::shared_ptr<bool> trackShown(Gtk::Widget& card);
// Completes when the dialog behind `shown` closed, whatever it answered.
[[nodiscard]] platform::Future<void> whenDialogCloses(platform::Future<std::optional<bool>> shown);

// The properties screen's dialogs, shown in the overlay above `context`; each completes when it closes. Main loop
// only; a write that ends after its dialog closed shows nothing.

// "Filter Properties" ("property_filter_dialog"): the type and status choices write their filters at once;
// "Reset" puts both back to "all" and closes, "Apply" closes.
[[nodiscard]] platform::Future<void> showPropertyFilterDialog(Gtk::Widget& context,
                                                              platform::ProviderContainer& container);
// "Delete Property" ("delete_property_dialog"): "Delete" deletes, closes and shows "Property deleted
// successfully"; a failure shows "Error deleting property: <error>" and stays open.
[[nodiscard]] platform::Future<void> showDeletePropertyDialog(Gtk::Widget& context,
                                                              platform::ProviderContainer& container,
                                                              std::shared_ptr<Property> property);
// "Edit Property" ("edit_property_dialog"): the six texts, a page with "edit_property_close" when narrow; "Save" sends
// what changed, closes and shows "Property updated successfully"; a failure shows "Error updating property: <error>"
// and keeps the texts.
[[nodiscard]] platform::Future<void> showEditPropertyDialog(Gtk::Widget& context,
                                                            platform::ProviderContainer& container,
                                                            std::shared_ptr<Property> property);

}  // namespace tessarel
