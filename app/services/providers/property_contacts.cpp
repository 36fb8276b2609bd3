#include "app/services/providers/property_contacts.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/services/api/properties_api.h"
#include "platform/async/cancellation.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/records/property_api.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

std::string contactRoleLabel(const std::optional<Role>& role) {
  if (!role) return "Contact";
  switch (*role) {
    case Role::owner:
      return "Owner";
    case Role::admin:
      return "Administrator";
    case Role::manager:
      return "Manager";
    case Role::editor:
      return "Editor";
    case Role::user:
      return "User";
    case Role::viewer:
      return "Viewer";
    case Role::guest:
      break;
  }
  return "Guest";
}

std::string contactDisplayName(const User& user) {
  if (std::optional<std::string> name = user.name()) return *name;
  return user.email.value_or("Unknown Contact");
}

std::string contactPhoneText(const User& user) { return user.telephone.value_or("No phone number"); }

std::string contactEmailText(const User& user) { return user.email.value_or("No email"); }

std::string contactRemovalPrompt(const User& user) {
  const std::string who = user.name().value_or(user.email.value_or("this contact"));
  return "Are you sure you want to remove " + who + " from this property?";
}

std::string contactInitials(const std::string& displayName) {
  std::string initials;
  std::size_t start = 0;
  for (int words = 0; words < 2 && start <= displayName.size();) {
    const std::size_t end = std::min(displayName.find(' ', start), displayName.size());
    if (end > start) {
      initials.push_back(displayName[start]);
      ++words;
    }
    start = end + 1;
  }
  return initials;
}

bool isOwnContact(const UserRole& link, const User* signedIn) {
  return signedIn && link.user && signedIn->id == link.user->id;
}

platform::Future<std::vector<std::shared_ptr<UserRole>>> loadPropertyContacts(platform::ProviderContainer& container,
                                                                              std::string propertyId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = container.future(httpClientControllerProvider);
  PropertiesApi api(co_await obtaining);
  platform::Future<std::vector<std::shared_ptr<UserRole>>> listing = api.listUserRoles(std::move(propertyId));
  std::vector<std::shared_ptr<UserRole>> links = co_await listing;
  std::erase_if(links, [](const auto& link) { return !link || !link->user; });
  co_return links;
}

platform::Future<PropertyWriteOutcome> changeContactRole(std::shared_ptr<UserRole> link, Role role) {
  if (link->role == role) co_return PropertyWriteOutcome{};
  std::exception_ptr failure;
  try {
    platform::Future<void> changing = PropertyApi::updatePropertyUserRole(link, role);
    co_await changing;
    co_return PropertyWriteOutcome{true, "Role updated to " + contactRoleLabel(role)};
  } catch (...) {
    failure = std::current_exception();
  }
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  co_return PropertyWriteOutcome{false, "Error updating role: " + describeException(failure).text};
}

platform::Future<PropertyWriteOutcome> removeContact(Property& property, User user) {
  std::exception_ptr failure;
  try {
    platform::Future<void> removing = PropertyApi::deleteUser(property, std::move(user));
    co_await removing;
    co_return PropertyWriteOutcome{true, kContactRemovedMessage};
  } catch (...) {
    failure = std::current_exception();
  }
  if (platform::isCancellation(failure)) std::rethrow_exception(failure);
  co_return PropertyWriteOutcome{false, "Error removing contact: " + describeException(failure).text};
}

}  // namespace tessarel
