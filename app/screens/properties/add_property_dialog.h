#pragma once

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The three-step add-property wizard ("add_property_dialog") in the overlay above `context`: "Basic Info",
// "Details" and "Insurance", each checked before Next ("add_property_next"; "add_property_back",
// "add_property_create" on the last step). A create closes it with "Property created successfully!"; signed out it
// closes with "User not logged in. Please login and try again."; a failure keeps every value on the last step.
// Completes when it closes. Main loop only; a create that ends after it closed shows nothing.
[[nodiscard]] platform::Future<void> showAddPropertyDialog(Gtk::Widget& context,
                                                           platform::ProviderContainer& container);

}  // namespace tessarel
