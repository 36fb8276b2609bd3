/*
 * Connects ContactsApi to the provider container. A read watches the client provider, makes one
 * call and returns its reply; a write asks for the client, sends, and then publishes the changed
 * contact's uid to the change hub. The page, detail, funnel and tag reads register with that hub
 * before they fetch, which is how a write reaches them without the controller naming them. Failed
 * writes are logged, recorded and rethrown in one place, whereas a failed read goes straight to
 * whoever awaits its provider.
 */
#include "shared/src/crm/contacts_provider.h"

#include <exception>
#include <functional>
#include <type_traits>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

namespace {

using Api = std::shared_ptr<ContactsApi>;

// What a write changed, told to every read of contacts: a list follows every contact, a detail its own.
void publishContactChange(const platform::Ref& ref, const std::optional<std::string>& uid, bool removed = false) {
  // A write calls this after awaiting the server, by which time the container may be gone, so
  // mounted is checked before the container is touched. A missing uid is published as empty text.
  if (ref.mounted()) platform::publishChange(ref.container(), {record_kinds::contact, uid.value_or(""), removed});
}

// A cancelled write (the container went) is no failure and is neither logged nor recorded.
void reportFailedWrite(const std::exception_ptr& failure, std::string_view what, std::string_view context) {
  if (platform::isCancellation(failure)) return;
  // The description is appended directly, which is why each text passed in ends with a colon and a
  // space.
  logError(std::string(what) + describeException(failure).text);
  CentralizedErrorHandler::instance().handleException(failure, context);
}

// The one call a read or a write makes of the client once it has it.
template <class T>
using ApiCall = std::function<platform::Future<T>(const ContactsApi&)>;

// How a write names what it changed: the contact's uid, or none for a create, whose result names it.
struct WriteTarget {
  std::optional<std::string> uid;
  bool removed = false;
};

// The write of `write` through the container's client; once it is done, what it changed is published to the change
// hub, where the contact reads follow it. When its answer was lost, `findOut` (if any) reads whether it landed. A
// failure is logged as `failureText` and the error, recorded under `context`, and passed on.
template <class T>
platform::Future<T> written(platform::Ref ref, ApiCall<T> write, WriteTarget target, std::string failureText,
                            std::string context, ApiCall<FoundOut<T>> findOut = {}) {
  // The lambda is a coroutine, so it captures nothing and takes all it needs as parameters. Those
  // are copied into the coroutine frame, while captures would die with the temporary lambda at the
  // end of this statement, before the first reply. Fetching the client happens inside it too, so a
  // failure there is reported like a failed write.
  platform::Future<T> attempt = [](platform::Ref ref, ApiCall<T> write, WriteTarget target,
                                   ApiCall<FoundOut<T>> findOut) -> platform::Future<T> {
    platform::Future<Api> reading = ref.future(contactsApiProvider);
    // Holding the shared pointer in the frame keeps the client object alive until the call is
    // done, even if its auto-disposed provider lets go of it meanwhile.
    const Api api = co_await reading;
    // The find-out lambda takes its own copy of the pointer, so it can still use the client
    // whenever it runs. Without a findOut the future of the write is awaited as it is.
    platform::Future<T> writing =
        findOut ? foundOutIfLost<T>(write(*api), [api, findOut] { return findOut(*api); }) : write(*api);
    // A void write has no result to take a uid from, so its target must carry one. In both
    // branches the publishing comes after the await, so a write that throws announces nothing.
    if constexpr (std::is_void_v<T>) {
      co_await writing;
      publishContactChange(ref, target.uid, target.removed);
    } else {
      T result = co_await writing;
      // An update announces the id it was called with; a create has none beforehand and announces
      // the uid the server gave the new contact.
      publishContactChange(ref, target.uid ? target.uid : std::optional(result.uid), target.removed);
      co_return result;
    }
  }(ref, std::move(write), std::move(target), std::move(findOut));
  // Cancellation is asked for as a returned failure, so it takes this path as well:
  // reportFailedWrite skips it, and the rethrow still passes it to the caller.
  if (const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned)) {
    reportFailedWrite(failure, failureText, context);
    std::rethrow_exception(failure);
  }
  // The attempt has finished without failure here, so get hands over its result without waiting.
  if constexpr (!std::is_void_v<T>) co_return attempt.get();
}

// The read of `read` through the client, which the reader watches.
template <class T>
platform::Future<T> readThroughClient(platform::Ref ref, ApiCall<T> read) {
  // Watching, where a write merely asks once, ties the read to the client provider, so a replaced
  // client makes the read run again.
  platform::Future<Api> reading = ref.watchFuture(contactsApiProvider);
  const Api api = co_await reading;
  platform::Future<T> fetching = read(*api);
  T value = co_await fetching;
  co_return value;
}

}  // namespace

platform::Future<ContactPage> loadContactPage(platform::Ref ref, ContactsFilters filters) {
  // No id is given because any contact may enter, leave or move within a filtered page. This
  // function is no coroutine, so the registration is made at once, before the fetch starts.
  platform::rebuildOnChange(ref, record_kinds::contact);
  return readThroughClient<ContactPage>(ref, [filters](const ContactsApi& api) { return api.listContacts(filters); });
}

platform::Future<Contact> loadContactDetail(platform::Ref ref, std::string id) {
  // With the id, only notices for this contact count: an update of "c7" reruns the detail of "c7"
  // and leaves that of "c9" alone.
  platform::rebuildOnChange(ref, record_kinds::contact, id);
  return readThroughClient<Contact>(ref, [id](const ContactsApi& api) { return api.getContact(id); });
}

platform::Future<std::vector<ContactQuoteHistoryEntry>> loadContactQuoteHistory(platform::Ref ref,
                                                                                std::string contactId) {
  return readThroughClient<std::vector<ContactQuoteHistoryEntry>>(
      ref, [contactId](const ContactsApi& api) { return api.getContactContractorQuotes(contactId); });
}

platform::Future<ContactFunnel> loadContactFunnel(platform::Ref ref) {
  // The funnel covers the contacts as a whole, so it follows a change to any of them.
  platform::rebuildOnChange(ref, record_kinds::contact);
  return readThroughClient<ContactFunnel>(ref, [](const ContactsApi& api) { return api.getContactFunnel(); });
}

platform::Future<OwnerContactTags> loadOwnerContactTags(platform::Ref ref) {
  platform::rebuildOnChange(ref, record_kinds::contact);
  return readThroughClient<OwnerContactTags>(ref, [](const ContactsApi& api) { return api.getOwnerContactTags(); });
}

platform::Future<Contact> ContactsController::create(Json payload) {
  // The empty target makes written take the uid from the created contact. With no id to read back,
  // the find-out searches by the payload, so both lambdas keep a copy of it.
  return written<Contact>(
      ref(), [payload](const ContactsApi& api) { return api.createContact(payload); }, {},
      "Failed to create contact: ", "contactsController.create",
      [payload](const ContactsApi& api) { return api.findWrittenContact(std::nullopt, payload); });
}

platform::Future<Contact> ContactsController::update(std::string contactId, Json payload) {
  // The same id serves three ends: the path of the request, the uid that is published, and the
  // contact read back when the answer was lost.
  return written<Contact>(
      ref(), [contactId, payload](const ContactsApi& api) { return api.updateContact(contactId, payload); },
      {.uid = contactId}, "Failed to update contact: ", "contactsController.update",
      [contactId, payload](const ContactsApi& api) { return api.findWrittenContact(contactId, payload); });
}

platform::Future<void> ContactsController::delete_(std::string contactId) {
  // No findOut is passed, so any failure of the delete goes to the caller as it is and nothing is
  // published. On success the removed flag tells the reads that the contact is gone rather than
  // changed.
  return written<void>(
      ref(), [contactId](const ContactsApi& api) { return api.deleteContact(contactId); },
      {.uid = contactId, .removed = true}, "Failed to delete contact: ", "contactsController.delete");
}

platform::Future<Contact> ContactsController::logFollowUp(std::string contactId, bool clearFollowUp,
                                                          std::optional<DateTime> nextFollowUpAt,
                                                          std::optional<std::string> note) {
  // The note goes into the request only. Whether a lost follow-up landed is judged by the next
  // follow-up date alone, since findLoggedFollowUp takes no note.
  return written<Contact>(
      ref(),
      [contactId, clearFollowUp, nextFollowUpAt, note](const ContactsApi& api) {
        return api.logContactFollowUp(contactId, clearFollowUp, nextFollowUpAt, note);
      },
      {.uid = contactId}, "Failed to log contact follow-up: ", "contactsController.logFollowUp",
      [contactId, clearFollowUp, nextFollowUpAt](const ContactsApi& api) {
        return api.findLoggedFollowUp(contactId, clearFollowUp, nextFollowUpAt);
      });
}

// Sends the notice a successful write would send, with no request of its own; the registered reads
// then fetch again by themselves.
void ContactsController::invalidateReads(const std::optional<std::string>& uid) { publishContactChange(ref(), uid); }

const platform::FutureProvider<std::shared_ptr<ContactsApi>> contactsApiProvider =
    platform::FutureProvider<std::shared_ptr<ContactsApi>>("contactsApiProvider", [](platform::Ref& ref) {
      return readApiOverClient<std::shared_ptr<ContactsApi>>(ref);
    }).autoDispose();

// The whole filter is the key, through its equality and hash: offsets 0 and 100 are separate
// members, and so are the tags [a, b] and [b, a].
const platform::FutureProviderFamily<ContactPage, ContactsFilters> contactsProvider =
    platform::FutureProviderFamily<ContactPage, ContactsFilters>(
        "contactsProvider",
        [](platform::Ref& ref, const ContactsFilters& filters) { return loadContactPage(ref, filters); });

const platform::FutureProviderFamily<Contact, std::string> contactDetailProvider =
    platform::FutureProviderFamily<Contact, std::string>(
        "contactDetailProvider", [](platform::Ref& ref, const std::string& id) { return loadContactDetail(ref, id); });

// The switched-off retry is the provider's own; the HTTP client's default retries still apply to
// the request beneath it.
const platform::FutureProviderFamily<std::vector<ContactQuoteHistoryEntry>, std::string> contactQuoteHistoryProvider =
    platform::FutureProviderFamily<std::vector<ContactQuoteHistoryEntry>, std::string>(
        "contactQuoteHistoryProvider",
        [](platform::Ref& ref, const std::string& id) { return loadContactQuoteHistory(ref, id); })
        .noRetry();

const platform::FutureProvider<ContactFunnel> contactFunnelProvider =
    platform::FutureProvider<ContactFunnel>("contactFunnelProvider", [](platform::Ref& ref) {
      return loadContactFunnel(ref);
    }).autoDispose();

const platform::FutureProvider<OwnerContactTags> ownerContactTagsProvider =
    platform::FutureProvider<OwnerContactTags>("ownerContactTagsProvider", [](platform::Ref& ref) {
      return loadOwnerContactTags(ref);
    }).autoDispose();

const platform::NotifierProvider<ContactsController> contactsControllerProvider =
    platform::NotifierProvider<ContactsController>("contactsControllerProvider");

}  // namespace tessarel
