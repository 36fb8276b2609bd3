#pragma once

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"
#include "shared/src/crm/contacts_api.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The contact reads of the container, each fetched through the contacts client and kept while something watches
// it, and the one controller every contact write goes through. A failed read stays in its provider's error state.

// The contacts client on the signed-in user's HTTP client, read once: a later client does not rebuild it while it is
// watched.
extern const platform::FutureProvider<std::shared_ptr<ContactsApi>> contactsApiProvider;

// Raised by ContactsController::invalidateReads: every member of contactsProvider watches it, so one raise reads
// every contact list again.
extern const platform::StateProvider<int> contactListsVersionProvider;

[[nodiscard]] platform::Future<ContactPage> loadContactPage(platform::Ref ref, ContactsFilters filters);
[[nodiscard]] platform::Future<Contact> loadContactDetail(platform::Ref ref, std::string id);
[[nodiscard]] platform::Future<ContactFunnel> loadContactFunnel(platform::Ref ref);
[[nodiscard]] platform::Future<OwnerContactTags> loadOwnerContactTags(platform::Ref ref);
[[nodiscard]] platform::Future<std::vector<ContactQuoteHistoryEntry>> loadContactQuoteHistory(platform::Ref ref,
                                                                                              std::string contactId);

// A contact page per filter value; equal filters, however built, share one member and one fetch.
extern const platform::FutureProviderFamily<ContactPage, ContactsFilters> contactsProvider;

// One contact by its id.
extern const platform::FutureProviderFamily<Contact, std::string> contactDetailProvider;

// The contractor quotes linked to one contact, by its id; gone when no screen watches it. A failure stays until the
// screen's Retry.
extern const platform::FutureProviderFamily<std::vector<ContactQuoteHistoryEntry>, std::string>
    contactQuoteHistoryProvider;

extern const platform::FutureProvider<ContactFunnel> contactFunnelProvider;

extern const platform::FutureProvider<OwnerContactTags> ownerContactTagsProvider;

// The contact writes: each calls the contacts client and, once it succeeds, reads again what it changed. A failed
// write is logged ("Failed to update contact: ..."), recorded by the CentralizedErrorHandler under its context
// ("contactsController.update") without being shown, and reaches the caller unchanged; nothing is read again then.
// Holds no data; lives as long as its container. Main loop only.
class ContactsController : public platform::Notifier<std::monostate> {
 public:
  [[nodiscard]] std::monostate build() override { return {}; }

  // The created contact; reads the lists, the funnel and the tags again.
  [[nodiscard]] platform::Future<Contact> create(Json payload);
  // The updated contact; reads the lists, the funnel, the tags and that contact again.
  [[nodiscard]] platform::Future<Contact> update(std::string contactId, Json payload);
  // Reads the lists, the funnel, the tags and that contact again.
  [[nodiscard]] platform::Future<void> delete_(std::string contactId);
  // The contact after its follow-up was logged; reads again as update does.
  [[nodiscard]] platform::Future<Contact> logFollowUp(std::string contactId, bool clearFollowUp = false,
                                                      std::optional<DateTime> nextFollowUpAt = std::nullopt,
                                                      std::optional<std::string> note = std::nullopt);

  // Invalidates every contact list, the funnel, the owner's tags and, with a uid, that contact's detail: watched
  // reads fetch again at once, others when next used. Calls nothing itself.
  void invalidateReads(const std::optional<std::string>& uid = std::nullopt);
};

// Not disposed automatically: the controller lives as long as its container.
extern const platform::NotifierProvider<ContactsController> contactsControllerProvider;

}  // namespace tessarel
