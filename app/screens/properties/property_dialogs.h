#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Property;
class Role;
class User;
class UserRole;
struct PropertyWriteOutcome;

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

// The detail screen's dialogs.

// "Add Contact to Property" ("add_contact_dialog"): picks a member of the company ("add_contact_member_<link id>",
// "Already Contact" ones, linked in the record or in `existing`, not pickable) or creates a new user from
// "add_contact_email", "add_contact_name" and "add_contact_phone"; the members load once on opening, then only with
// "add_contact_retry". "add_contact_confirm" is on while the contact can be added; an addition closes the dialog and
// shows "Contact added successfully!", a failure shows its error and keeps everything. True once a contact was added.
[[nodiscard]] platform::Future<bool> showAddContactDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                                          std::shared_ptr<Property> property,
                                                          std::vector<std::shared_ptr<UserRole>> existing);
// "Add User to Property" ("add_property_user_dialog"): looks up "add_property_user_email" with
// "add_property_user_search" (or Enter), the error under the field ("add_property_user_error"); a user found who is not
// linked yet shows with the role choice ("add_property_user_role", USER first) and "add_property_user_confirm", which
// closes the dialog and hands the user and role to `onAdd`.
[[nodiscard]] platform::Future<void> showAddPropertyUserDialog(Gtk::Widget& context,
                                                               platform::ProviderContainer& container,
                                                               std::vector<std::shared_ptr<UserRole>> existing,
                                                               std::function<void(User, Role)> onAdd);

// Awaits a write on the record, keeping the record alive until it ended.
[[nodiscard]] platform::Future<PropertyWriteOutcome> keepingProperty(std::shared_ptr<Property> property,
                                                                     platform::Future<PropertyWriteOutcome> writing);

}  // namespace tessarel
