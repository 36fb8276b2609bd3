/*
 * Holds the state of the CRM list and runs its writes one at a time. The setters change a field
 * and then call changed(), while the filtered contacts, suggestions and selected contact are
 * worked out from the loaded data on each call. A write passes from remove, logFollowUp or promote
 * to runWrite, which marks the controller busy, and on to the coroutine writing, which awaits it,
 * clears the mark and leaves a notice for takeNotices.
 */
#include "shared/src/crm/crm_controller.h"

#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/errors/api_error.h"

namespace tessarel {
namespace {

// Drops the contact a write returns so that it fits runWrite; a failure still passes through the
// co_await.
template <class T>
platform::Future<void> completion(platform::Future<T> write) {
  static_cast<void>(co_await write);
}

}  // namespace

const CrmData* CrmController::loaded() const {
  // Loading and failed data count as no data, which makes the lists empty and the selected contact
  // null.
  if (data_.isLoading() || data_.hasError()) return nullptr;
  return data_.value();
}

void CrmController::setData(platform::AsyncValue<CrmData> data) {
  data_ = std::move(data);
  // Only loaded data can clear the selection, so it survives a reload that passes through the
  // loading state.
  if (const CrmData* current = loaded(); current && !crmSelectedContact(current->contacts, selectedId_)) {
    selectedId_.reset();
  }
  changed();
}

std::vector<const Contact*> CrmController::filteredContacts() const {
  const CrmData* current = loaded();
  return current ? crmFilteredContacts(current->contacts, filters_) : std::vector<const Contact*>();
}

std::vector<CrmContact> CrmController::suggestions() const {
  const CrmData* current = loaded();
  return current ? crmSuggestions(current->contacts, current->projects) : std::vector<CrmContact>();
}

const Contact* CrmController::selectedContact() const {
  const CrmData* current = loaded();
  return current ? crmSelectedContact(current->contacts, selectedId_) : nullptr;
}

void CrmController::setQuery(std::string query) {
  filters_.query = std::move(query);
  changed();
}

void CrmController::setStage(std::optional<ContactStage> stage) {
  filters_.stage = stage;
  changed();
}

void CrmController::setStatus(std::optional<ContactStatus> status) {
  filters_.status = status;
  changed();
}

void CrmController::toggleTag(const std::string& tag) {
  // erase returns how many tags it removed; zero means the tag was not chosen yet, so it is added.
  if (!filters_.tags.erase(tag)) filters_.tags.insert(tag);
  changed();
}

bool CrmController::select(const std::string& id, bool wide) {
  // The id is stored even if no loaded contact has it; the result is then false and no sheet
  // opens.
  selectedId_ = id;
  changed();
  return !wide && selectedContact() != nullptr;
}

void CrmController::clearSelection() {
  if (!selectedId_) return;
  selectedId_.reset();
  changed();
}

void CrmController::remove(Contact contact) {
  // Checked before the contacts controller is called, so a dropped request starts no write.
  if (busy_) return;
  runWrite(container().notifier(contactsControllerProvider).delete_(contact.uid), "Contact deleted",
           [id = contact.uid](CrmController& self) {
             // The user may have selected another contact while the delete ran, and that selection
             // stays.
             if (self.selectedId_ == id) self.selectedId_.reset();
           });
}

void CrmController::logFollowUp(Contact contact, CrmFollowUpResult result) {
  if (busy_) return;
  runWrite(completion(container()
                          .notifier(contactsControllerProvider)
                          .logFollowUp(contact.uid, result.clearFollowUp, result.nextFollowUpAt, result.note)),
           "Follow-up logged");
}

void CrmController::promote(CrmContact suggestion) {
  if (busy_) return;
  runWrite(completion(container().notifier(contactsControllerProvider).create(crmSuggestionCreatePayload(suggestion))),
           "Added " + suggestion.displayName + " to contacts");
}

void CrmController::runWrite(platform::Future<void> write, std::string success,
                             std::function<void(CrmController&)> onSuccess) {
  // Set before changed(), so listeners see the busy state and a write they try to start is
  // dropped.
  busy_ = true;
  changed();
  // The coroutine holds a shared pointer to the controller, which keeps it alive until the write
  // ends, even after its views are gone.
  spawnHeld(writing(self<CrmController>(), std::move(write), std::move(success), std::move(onSuccess)));
}

platform::Future<void> CrmController::writing(std::shared_ptr<CrmController> self, platform::Future<void> write,
                                              std::string success, std::function<void(CrmController&)> onSuccess) {
  // A failed write has been logged below; the user hears of it from the view shown now.
  const std::exception_ptr failure = co_await platform::failureOf(write);
  // failureOf hands the failure over as a value instead of throwing, so this line runs after a
  // failed write too. If it were skipped, every later write would be dropped.
  self->busy_ = false;
  if (failure) {
    self->notices_.post(UserNotificationSeverity::error, apiErrorMessageOr(failure));
  } else {
    // Runs before changed(), so views learn of the cleared selection and the notice in one update.
    if (onSuccess) onSuccess(*self);
    self->notices_.post(UserNotificationSeverity::success, std::move(success));
  }
  self->changed();
}

std::vector<ScreenNotice> CrmController::takeNotices() { return notices_.take(); }

const platform::NotifierProvider<CrmController> crmControllerProvider =
    platform::NotifierProvider<CrmController>("crmControllerProvider").autoDispose();

}  // namespace tessarel
