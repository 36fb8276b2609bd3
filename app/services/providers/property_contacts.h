#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/property_edit_changes.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/role.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Property;
class User;
class UserRole;

// The people linked to a property and what their cards say, decided without a window.

inline constexpr const char* kContactRemovedMessage = "Contact removed successfully";
inline constexpr const char* kContactAddedMessage = "Contact added successfully!";
inline constexpr const char* kNoCompanyMessage = "No company found. Please ensure you are part of a company.";

// A load of role links: the links, or none and the error toast.
struct RoleLinksLoad {
  std::optional<std::vector<std::shared_ptr<UserRole>>> links;
  std::string message;
};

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

// The roles a new contact may get, "User", "Viewer", "Editor", "Manager", "Administrator".
[[nodiscard]] std::vector<Role> contactAssignableRoles();
// A company member's initials: of the name, else the e-mail, else "U"; upper-cased.
[[nodiscard]] std::string memberInitials(const User& user);
// Some link of the property is the user's: shown as "Already Contact", not pickable.
[[nodiscard]] bool isAlreadyContact(const Property& property, const User& user);

// What the add-contact dialog holds when "Add Contact" is pressed.
struct NewContact {
  bool createNew = false;
  std::string email;
  std::string name;
  std::string telephone;
  std::shared_ptr<UserRole> member;  // the picked company member, in select mode
  Role role = Role::user;

  // A trimmed e-mail and name when creating, a picked member otherwise.
  [[nodiscard]] bool canAdd() const;
  // {"email", "name", "role"} trimmed, with "telephone" only when one is given.
  [[nodiscard]] Json body() const;
};

// Awaits a listing: its links, or none and `failurePrefix` followed by the error's text. Never throws but for a
// cancellation.
[[nodiscard]] platform::Future<RoleLinksLoad> roleLinksLoad(
    platform::Future<std::vector<std::shared_ptr<UserRole>>> listing, std::string failurePrefix);
// The company's member links for the picker: "Error loading users: <error>" and none on failure.
[[nodiscard]] platform::Future<RoleLinksLoad> loadContactCandidates(platform::ProviderContainer& container,
                                                                    std::string companyId);
// The members of the signed-in user's company, refreshing the company once when none is known yet: "Error loading
// company: <error>", or kNoCompanyMessage without one. Never throws but for a cancellation.
[[nodiscard]] platform::Future<RoleLinksLoad> loadCompanyContactCandidates(platform::ProviderContainer& container);
// Creates the contact, or links the picked member with the role: "Contact added successfully!" or "Error adding
// contact: <error>"; nothing is sent when it cannot be added. The property must outlive the future. Never throws but
// for a cancellation.
[[nodiscard]] platform::Future<PropertyWriteOutcome> addPropertyContact(platform::ProviderContainer& container,
                                                                        Property& property, NewContact contact);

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
