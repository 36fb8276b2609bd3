#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"
#include "shared/src/crm/contact.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// Raised by ContactsController::invalidateReads; every contact read watches it, so one raise re-reads them all.
inline const auto contactReadsVersionProvider =
    platform::StateProvider<int>("contactReadsVersionProvider", [](platform::Ref&) { return 0; });

// GET "/go-api/marketing/contacts" with the filter's query, operation "listContacts"; fails with the client's error
// or a JsonTypeError when the reply is no object of contacts.
[[nodiscard]] platform::Future<ContactPage> loadContacts(platform::Ref ref, ContactsFilters filters);

// The contact page of one filter: "contactsProvider(<query>)".
inline const auto contactsProvider = platform::FutureProviderFamily<ContactPage, ContactsFilters>(
    "contactsProvider", [](platform::Ref& ref, const ContactsFilters& filters) { return loadContacts(ref, filters); });

// Makes the contact reads current after another subsystem's backend created or changed a contact. Main loop only;
// `container` outlives it.
class ContactsController {
 public:
  explicit ContactsController(platform::ProviderContainer& container) : container_(container) {}

  // Re-reads every contact list. The contact's own detail, funnel and tag reads have no cache in this client yet,
  // so `contactId` is taken for them and changes nothing more today.
  void invalidateReads(const std::optional<std::string>& contactId = std::nullopt);

 private:
  platform::ProviderContainer& container_;
};

}  // namespace tessarel
