#include "shared/src/crm/contacts_provider.h"

#include <exception>
#include <functional>
#include <type_traits>

#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

namespace {

using Api = std::shared_ptr<ContactsApi>;

// Every read a write may have changed: all lists, the funnel, the tags and, with a uid, that contact.
void invalidateContactReads(platform::ProviderContainer& container, const std::optional<std::string>& uid) {
  auto& lists = container.notifier(contactListsVersionProvider);
  lists.set(lists.state() + 1);
  container.invalidate(contactFunnelProvider);
  container.invalidate(ownerContactTagsProvider);
  if (uid) container.invalidate(contactDetailProvider(*uid));
}

// After a write succeeded; the container may have gone while it ran.
void invalidateAfterWrite(const platform::Ref& ref, const std::optional<std::string>& uid) {
  if (ref.mounted()) invalidateContactReads(ref.container(), uid);
}

// A cancelled write (the container went) is no failure and is neither logged nor recorded.
void reportFailedWrite(const std::exception_ptr& failure, std::string_view what, std::string_view context) {
  if (platform::isCancellation(failure)) return;
  logError(std::string(what) + describeException(failure).text);
  CentralizedErrorHandler::instance().handleException(failure, context);
}

// The one call a read or a write makes of the client once it has it.
template <class T>
using ApiCall = std::function<platform::Future<T>(const ContactsApi&)>;

// The write of `write` through the container's client; after it succeeded, the reads it changed (those of `uid`
// too when given) are read again; a failure is logged as `failureText` and the error, recorded under `context`, and
// passed on.
template <class T>
platform::Future<T> written(platform::Ref ref, ApiCall<T> write, std::optional<std::string> uid,
                            std::string failureText, std::string context) {
  platform::Future<T> attempt = [](platform::Ref ref, ApiCall<T> write,
                                   std::optional<std::string> uid) -> platform::Future<T> {
    platform::Future<Api> reading = ref.future(contactsApiProvider);
    const Api api = co_await reading;
    platform::Future<T> writing = write(*api);
    if constexpr (std::is_void_v<T>) {
      co_await writing;
      invalidateAfterWrite(ref, uid);
    } else {
      T result = co_await writing;
      invalidateAfterWrite(ref, uid);
      co_return result;
    }
  }(ref, std::move(write), std::move(uid));
  if (const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned)) {
    reportFailedWrite(failure, failureText, context);
    std::rethrow_exception(failure);
  }
  if constexpr (!std::is_void_v<T>) co_return attempt.get();
}

// The read of `read` through the client, which the reader watches.
template <class T>
platform::Future<T> readThroughClient(platform::Ref ref, ApiCall<T> read) {
  platform::Future<Api> reading = ref.watchFuture(contactsApiProvider);
  const Api api = co_await reading;
  platform::Future<T> fetching = read(*api);
  T value = co_await fetching;
  co_return value;
}

}  // namespace

platform::Future<ContactPage> loadContactPage(platform::Ref ref, ContactsFilters filters) {
  (void)ref.watch(contactListsVersionProvider);
  return readThroughClient<ContactPage>(ref, [filters](const ContactsApi& api) { return api.listContacts(filters); });
}

platform::Future<Contact> loadContactDetail(platform::Ref ref, std::string id) {
  return readThroughClient<Contact>(ref, [id](const ContactsApi& api) { return api.getContact(id); });
}

platform::Future<std::vector<ContactQuoteHistoryEntry>> loadContactQuoteHistory(platform::Ref ref,
                                                                                std::string contactId) {
  return readThroughClient<std::vector<ContactQuoteHistoryEntry>>(
      ref, [contactId](const ContactsApi& api) { return api.getContactContractorQuotes(contactId); });
}

platform::Future<ContactFunnel> loadContactFunnel(platform::Ref ref) {
  return readThroughClient<ContactFunnel>(ref, [](const ContactsApi& api) { return api.getContactFunnel(); });
}

platform::Future<OwnerContactTags> loadOwnerContactTags(platform::Ref ref) {
  return readThroughClient<OwnerContactTags>(ref, [](const ContactsApi& api) { return api.getOwnerContactTags(); });
}

platform::Future<Contact> ContactsController::create(Json payload) {
  return written<Contact>(
      ref(), [payload](const ContactsApi& api) { return api.createContact(payload); }, std::nullopt,
      "Failed to create contact: ", "contactsController.create");
}

platform::Future<Contact> ContactsController::update(std::string contactId, Json payload) {
  return written<Contact>(
      ref(), [contactId, payload](const ContactsApi& api) { return api.updateContact(contactId, payload); }, contactId,
      "Failed to update contact: ", "contactsController.update");
}

platform::Future<void> ContactsController::delete_(std::string contactId) {
  return written<void>(
      ref(), [contactId](const ContactsApi& api) { return api.deleteContact(contactId); }, contactId,
      "Failed to delete contact: ", "contactsController.delete");
}

platform::Future<Contact> ContactsController::logFollowUp(std::string contactId, bool clearFollowUp,
                                                          std::optional<DateTime> nextFollowUpAt,
                                                          std::optional<std::string> note) {
  return written<Contact>(
      ref(),
      [contactId, clearFollowUp, nextFollowUpAt, note](const ContactsApi& api) {
        return api.logContactFollowUp(contactId, clearFollowUp, nextFollowUpAt, note);
      },
      contactId, "Failed to log contact follow-up: ", "contactsController.logFollowUp");
}

void ContactsController::invalidateReads(const std::optional<std::string>& uid) {
  invalidateContactReads(ref().container(), uid);
}

const platform::FutureProvider<std::shared_ptr<ContactsApi>> contactsApiProvider =
    platform::FutureProvider<std::shared_ptr<ContactsApi>>("contactsApiProvider", [](platform::Ref& ref) {
      return readApiOverClient<std::shared_ptr<ContactsApi>>(ref);
    }).autoDispose();

const platform::StateProvider<int> contactListsVersionProvider =
    platform::StateProvider<int>("contactListsVersionProvider", [](platform::Ref&) { return 0; });

const platform::FutureProviderFamily<ContactPage, ContactsFilters> contactsProvider =
    platform::FutureProviderFamily<ContactPage, ContactsFilters>(
        "contactsProvider",
        [](platform::Ref& ref, const ContactsFilters& filters) { return loadContactPage(ref, filters); });

const platform::FutureProviderFamily<Contact, std::string> contactDetailProvider =
    platform::FutureProviderFamily<Contact, std::string>(
        "contactDetailProvider", [](platform::Ref& ref, const std::string& id) { return loadContactDetail(ref, id); });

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
