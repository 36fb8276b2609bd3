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
// Every read follows the contact changes published to the change hub (record_kinds::contact): a list, the funnel
// and the tags read again after a change of any contact, a detail after a change of its own.

// The contacts client on the signed-in user's HTTP client, read once: a later client does not rebuild it while it is
// watched.
extern const platform::FutureProvider<std::shared_ptr<ContactsApi>> contactsApiProvider;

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

// The contact writes: each calls the contacts client and, once it succeeds, publishes the contact it changed to the
// change hub, which the reads above follow. A create, an update or a follow-up whose answer was lost reads whether
// it landed (ContactsApi::findWrittenContact, findLoggedFollowUp): it answers as done when it did, else fails with
// a NotConfirmedError saying so (write_outcome.h). A failed write is logged ("Failed to update contact: ..."),
// recorded by the CentralizedErrorHandler under its context ("contactsController.update") without being shown, and
// reaches the caller unchanged; nothing is published then. Holds no data; lives as long as its container. Main loop
// only.
class ContactsController : public platform::Notifier<std::monostate> {
 public:
  [[nodiscard]] std::monostate build() override { return {}; }

  [[nodiscard]] platform::Future<Contact> create(Json payload);
  [[nodiscard]] platform::Future<Contact> update(std::string contactId, Json payload);
  [[nodiscard]] platform::Future<void> delete_(std::string contactId);
  // The contact after its follow-up was logged.
  [[nodiscard]] platform::Future<Contact> logFollowUp(std::string contactId, bool clearFollowUp = false,
                                                      std::optional<DateTime> nextFollowUpAt = std::nullopt,
                                                      std::optional<std::string> note = std::nullopt);

  // For a write of another kind that changed contacts: publishes the change of that contact (of every contact
  // without a uid). Calls nothing itself.
  void invalidateReads(const std::optional<std::string>& uid = std::nullopt);
};

// Not disposed automatically: the controller lives as long as its container.
extern const platform::NotifierProvider<ContactsController> contactsControllerProvider;

}  // namespace tessarel
