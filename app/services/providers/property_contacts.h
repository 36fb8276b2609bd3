#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/property_edit_changes.h"
#include "platform/async/future.h"
#include "shared/src/models/role.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class User;
class UserRole;

// The people linked to a property and what their cards say, decided without a window.

inline constexpr const char* kContactRemovedMessage = "Contact removed successfully";

// "Owner", "Administrator", ..., "Contact" without a role.
[[nodiscard]] std::string contactRoleLabel(const std::optional<Role>& role);
// The user's name, else e-mail, else "Unknown Contact".
[[nodiscard]] std::string contactDisplayName(const User& user);
// The telephone, else "No phone number".
[[nodiscard]] std::string contactPhoneText(const User& user);
// The e-mail, else "No email".
[[nodiscard]] std::string contactEmailText(const User& user);
// "Are you sure you want to remove <name, else e-mail, else this contact> from this property?"
[[nodiscard]] std::string contactRemovalPrompt(const User& user);
// The first characters of the display name's first two words; empty words are skipped.
[[nodiscard]] std::string contactInitials(const std::string& displayName);
// The signed-in user's own link: shown with a badge and "You", never removable.
[[nodiscard]] bool isOwnContact(const UserRole& link, const User* signedIn);

// The property's role links, in reply order; those without a user are dropped as no card shows them.
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<UserRole>>> loadPropertyContacts(
    platform::ProviderContainer& container, std::string propertyId);
// Changes the link's role: "Role updated to <label>" or "Error updating role: <error>"; the role it already has sends
// nothing and says nothing. Never throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> changeContactRole(std::shared_ptr<UserRole> link, Role role);
// Removes every link of the user that the record holds: "Contact removed successfully" or "Error removing contact:
// <error>". The record must outlive the future. Never throws but for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> removeContact(Property& property, User user);

}  // namespace tessarel
