#include "shared/src/crm/contacts_provider.h"

#include <exception>

#include "platform/async/cancellation.h"
#include "platform/state/provider_container.h"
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

platform::Future<Contact> creating(platform::Ref ref, Json payload) {
  std::exception_ptr failure;
  try {
    platform::Future<Api> reading = ref.future(contactsApiProvider);
    const Api api = co_await reading;
    platform::Future<Contact> writing = api->createContact(std::move(payload));
    Contact contact = co_await writing;
    invalidateAfterWrite(ref, std::nullopt);
    co_return contact;
  } catch (...) {
    failure = std::current_exception();
  }
  reportFailedWrite(failure, "Failed to create contact: ", "contactsController.create");
  std::rethrow_exception(failure);
}

platform::Future<Contact> updating(platform::Ref ref, std::string id, Json payload) {
  std::exception_ptr failure;
  try {
    platform::Future<Api> reading = ref.future(contactsApiProvider);
    const Api api = co_await reading;
    platform::Future<Contact> writing = api->updateContact(id, std::move(payload));
    Contact contact = co_await writing;
    invalidateAfterWrite(ref, id);
    co_return contact;
  } catch (...) {
    failure = std::current_exception();
  }
  reportFailedWrite(failure, "Failed to update contact: ", "contactsController.update");
  std::rethrow_exception(failure);
}

platform::Future<void> deleting(platform::Ref ref, std::string id) {
  std::exception_ptr failure;
  try {
    platform::Future<Api> reading = ref.future(contactsApiProvider);
    const Api api = co_await reading;
    platform::Future<void> writing = api->deleteContact(id);
    co_await writing;
    invalidateAfterWrite(ref, id);
    co_return;
  } catch (...) {
    failure = std::current_exception();
  }
  reportFailedWrite(failure, "Failed to delete contact: ", "contactsController.delete");
  std::rethrow_exception(failure);
}

platform::Future<Contact> loggingFollowUp(platform::Ref ref, std::string id, bool clearFollowUp,
                                          std::optional<DateTime> nextFollowUpAt, std::optional<std::string> note) {
  std::exception_ptr failure;
  try {
    platform::Future<Api> reading = ref.future(contactsApiProvider);
    const Api api = co_await reading;
    platform::Future<Contact> writing = api->logContactFollowUp(id, clearFollowUp, nextFollowUpAt, std::move(note));
    Contact contact = co_await writing;
    invalidateAfterWrite(ref, id);
    co_return contact;
  } catch (...) {
    failure = std::current_exception();
  }
  reportFailedWrite(failure, "Failed to log contact follow-up: ", "contactsController.logFollowUp");
  std::rethrow_exception(failure);
}

}  // namespace

platform::Future<std::shared_ptr<ContactsApi>> loadContactsApi(platform::Ref ref) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = ref.future(httpClientProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  co_return std::make_shared<ContactsApi>(std::move(client));
}

platform::Future<ContactPage> loadContactPage(platform::Ref ref, ContactsFilters filters) {
  (void)ref.watch(contactListsVersionProvider);
  platform::Future<Api> reading = ref.watchFuture(contactsApiProvider);
  const Api api = co_await reading;
  platform::Future<ContactPage> listing = api->listContacts(std::move(filters));
  ContactPage page = co_await listing;
  co_return page;
}

platform::Future<Contact> loadContactDetail(platform::Ref ref, std::string id) {
  platform::Future<Api> reading = ref.watchFuture(contactsApiProvider);
  const Api api = co_await reading;
  platform::Future<Contact> getting = api->getContact(std::move(id));
  Contact contact = co_await getting;
  co_return contact;
}

platform::Future<ContactFunnel> loadContactFunnel(platform::Ref ref) {
  platform::Future<Api> reading = ref.watchFuture(contactsApiProvider);
  const Api api = co_await reading;
  platform::Future<ContactFunnel> getting = api->getContactFunnel();
  ContactFunnel funnel = co_await getting;
  co_return funnel;
}

platform::Future<OwnerContactTags> loadOwnerContactTags(platform::Ref ref) {
  platform::Future<Api> reading = ref.watchFuture(contactsApiProvider);
  const Api api = co_await reading;
  platform::Future<OwnerContactTags> getting = api->getOwnerContactTags();
  OwnerContactTags tags = co_await getting;
  co_return tags;
}

platform::Future<Contact> ContactsController::create(Json payload) { return creating(ref(), std::move(payload)); }

platform::Future<Contact> ContactsController::update(std::string contactId, Json payload) {
  return updating(ref(), std::move(contactId), std::move(payload));
}

platform::Future<void> ContactsController::delete_(std::string contactId) {
  return deleting(ref(), std::move(contactId));
}

platform::Future<Contact> ContactsController::logFollowUp(std::string contactId, bool clearFollowUp,
                                                          std::optional<DateTime> nextFollowUpAt,
                                                          std::optional<std::string> note) {
  return loggingFollowUp(ref(), std::move(contactId), clearFollowUp, nextFollowUpAt, std::move(note));
}

void ContactsController::invalidateReads(const std::optional<std::string>& uid) {
  invalidateContactReads(ref().container(), uid);
}

}  // namespace tessarel
