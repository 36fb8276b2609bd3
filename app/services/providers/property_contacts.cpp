/*
 * Words the cards of the people linked to a property and runs the requests that list, add, change
 * and remove those links. Loads go through roleLinksLoad and writes through writeOutcome, so a
 * view gets a result with a message instead of an exception; loadPropertyContacts is the exception
 * and lets its errors reach the caller. Requests to the API classes first obtain the HTTP client
 * from the container. The coroutines hold the container and the property by reference, so both
 * must outlive the returned future.
 */
#include "app/services/providers/property_contacts.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/services/api/properties_api.h"
#include "app/services/providers/company_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/records/company_data_api.h"
#include "shared/src/api/records/property_api.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/property.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/initials.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::string contactRoleLabel(const std::optional<Role>& role) {
  if (!role) return "Contact";
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when a role is added. Guest leaves the switch for the return below, which also covers a value
  // outside the enumerators.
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
  // Letters keep the case they have in the name, unlike in memberInitials.
  return initialsOf(displayName, "", {.firstTwoWords = true, .upperCase = false});
}

bool isOwnContact(const UserRole& link, const User* signedIn) {
  // Without a signed-in user, or with a link that has no user, the answer is no.
  return signedIn && link.user && signedIn->id == link.user->id;
}

std::vector<Role> contactAssignableRoles() {
  return {Role::user, Role::viewer, Role::editor, Role::manager, Role::admin};
}

std::string memberInitials(const User& user) {
  return initialsOf(user.name().value_or(user.email.value_or("")), "U", {.firstTwoWords = true});
}

bool isAlreadyContact(const Property& property, const User& user) {
  // Links that are null or have no user are passed over, so the property's list need not be
  // filtered first.
  return std::ranges::any_of(property.userRoles,
                             [&user](const auto& link) { return link && link->user && link->user->id == user.id; });
}

bool NewContact::canAdd() const {
  // The user is checked as well as the link because sendNewContact dereferences both. Text typed
  // for a new contact is ignored in this mode, and a picked member is ignored in the other.
  if (!createNew) return member && member->user;
  return !trimUnicodeSpace(email).empty() && !trimUnicodeSpace(name).empty();
}

Json NewContact::body() const {
  // Trims again, as canAdd only tests the trimmed text and leaves the fields as typed: "  Ann Lee
  // " is sent as "Ann Lee".
  Json body{{"email", trimUnicodeSpace(email)}, {"name", trimUnicodeSpace(name)}};
  // A telephone of nothing but spaces counts as not given, so the key is left out rather than sent
  // empty.
  if (const std::string_view phone = trimUnicodeSpace(telephone); !phone.empty()) body["telephone"] = phone;
  body["role"] = role;
  return body;
}

platform::Future<RoleLinksLoad> roleLinksLoad(platform::Future<std::vector<std::shared_ptr<UserRole>>> listing,
                                              std::string failurePrefix) {
  // Waits for the listing to end and hands back its exception, if any, so that get() below has a
  // result ready.
  const std::exception_ptr failure = co_await platform::failureOf(listing);
  // An empty listing still sets `links`; only a failure leaves it unset, so callers can tell
  // nobody from not loaded.
  if (!failure) co_return RoleLinksLoad{listing.get(), {}};
  co_return RoleLinksLoad{std::nullopt, failurePrefix + describeException(failure).text};
}

namespace {

platform::Future<std::vector<std::shared_ptr<UserRole>>> listMembers(platform::ProviderContainer& container,
                                                                     std::string companyId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = container.future(httpClientControllerProvider);
  CompanyDataApi api(co_await obtaining);
  platform::Future<std::vector<std::shared_ptr<UserRole>>> listing = api.listCompanyMembers(std::move(companyId));
  co_return co_await listing;
}

// Expects a contact that passed canAdd, since the member is dereferenced unchecked. The contact is
// taken by value, so the coroutine keeps the member alive while the request runs.
platform::Future<void> sendNewContact(platform::ProviderContainer& container, Property& property, NewContact contact) {
  if (!contact.createNew) {
    platform::Future<void> linking = PropertyApi::addUser(property, *contact.member->user, contact.role);
    co_await linking;
    co_return;
  }
  platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = container.future(httpClientControllerProvider);
  PropertiesApi api(co_await obtaining);
  platform::Future<void> creating = api.createContact(property.id.value_or(""), contact.body());
  co_await creating;
}

}  // namespace

platform::Future<RoleLinksLoad> loadContactCandidates(platform::ProviderContainer& container, std::string companyId) {
  return roleLinksLoad(listMembers(container, std::move(companyId)), "Error loading users: ");
}

platform::Future<RoleLinksLoad> loadCompanyContactCandidates(platform::ProviderContainer& container) {
  // The lambda captures nothing and takes the container as a parameter: the closure is gone after
  // this statement, while parameters live on in the coroutine. Running all its steps as one future
  // gives a failed read, refresh or second read the same message.
  platform::Future<std::shared_ptr<User>> finding =
      [](platform::ProviderContainer* container) -> platform::Future<std::shared_ptr<User>> {
    platform::Future<std::shared_ptr<User>> reading = container->future(companyProvider);
    std::shared_ptr<User> company = co_await reading;
    if (company) co_return company;
    platform::Future<void> refreshing = container->notifier(companyProvider).refresh();
    co_await refreshing;
    // The provider is asked again because `reading` still holds the result from before the
    // refresh. A company still missing now is passed on as null and ends in kNoCompanyMessage.
    platform::Future<std::shared_ptr<User>> again = container->future(companyProvider);
    co_return co_await again;
  }(&container);
  if (const std::exception_ptr failure = co_await platform::failureOf(finding)) {
    co_return RoleLinksLoad{std::nullopt, "Error loading company: " + describeException(failure).text};
  }
  const std::shared_ptr<User> company = finding.get();
  if (!company) co_return RoleLinksLoad{std::nullopt, kNoCompanyMessage};
  // From here on a failure reads "Error loading users: ", since the company itself was found.
  platform::Future<RoleLinksLoad> loading = loadContactCandidates(container, company->id.value_or(""));
  co_return co_await loading;
}

platform::Future<PropertyWriteOutcome> addPropertyContact(platform::ProviderContainer& container, Property& property,
                                                          NewContact contact) {
  // Checked before the contact is moved away below, and it keeps the unchecked dereference in
  // sendNewContact from meeting a missing member.
  if (!contact.canAdd()) co_return PropertyWriteOutcome{};
  platform::Future<PropertyWriteOutcome> adding = writeOutcome(sendNewContact(container, property, std::move(contact)),
                                                               kContactAddedMessage, "Error adding contact: ");
  co_return co_await adding;
}

platform::Future<std::vector<std::shared_ptr<UserRole>>> loadPropertyContacts(platform::ProviderContainer& container,
                                                                              std::string propertyId) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = container.future(httpClientControllerProvider);
  PropertiesApi api(co_await obtaining);
  platform::Future<std::vector<std::shared_ptr<UserRole>>> listing = api.listUserRoles(std::move(propertyId));
  std::vector<std::shared_ptr<UserRole>> links = co_await listing;
  // Every link returned is thus non-null and has a user, so callers may dereference both; the
  // remaining links keep their order.
  std::erase_if(links, [](const auto& link) { return !link || !link->user; });
  co_return links;
}

platform::Future<PropertyWriteOutcome> changeContactRole(std::shared_ptr<UserRole> link, Role role) {
  // The link must not be null. It is read here before it is moved into the request.
  if (link->role == role) co_return PropertyWriteOutcome{};
  platform::Future<PropertyWriteOutcome> changing =
      writeOutcome(PropertyApi::updatePropertyUserRole(std::move(link), role),
                   "Role updated to " + contactRoleLabel(role), "Error updating role: ");
  co_return co_await changing;
}

// The user is taken by value, so the caller may pass one taken from a link that the removal drops
// from the property.
platform::Future<PropertyWriteOutcome> removeContact(Property& property, User user) {
  return writeOutcome(PropertyApi::deleteUser(property, std::move(user)), kContactRemovedMessage,
                      "Error removing contact: ");
}

}  // namespace tessarel
