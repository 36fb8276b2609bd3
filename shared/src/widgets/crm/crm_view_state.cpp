/*
 * Keeps the filters, selection and loaded data of a contact list and runs its writes one at a
 * time. Apart from promote, an action first asks through a prompt; it then hands the write to
 * runWrite, which owns the busy flag, and reportFailure turns the outcome into a message. Changes
 * to data, filters, selection or busy flag go out through notify, after which the view is expected
 * to call build, where the host's create control is brought up to date. Each action takes the
 * scope's token before its first await and tests it before touching members again.
 */
#include "shared/src/widgets/crm/crm_view_state.h"

#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/errors/api_error.h"

namespace tessarel {

using platform::CancellationToken;
using platform::Future;

CrmViewState::CrmViewState(CrmCallbacks callbacks, CrmPrompts prompts, std::function<void()> changed)
    : callbacks_(std::move(callbacks)), prompts_(std::move(prompts)), changed_(std::move(changed)) {}

CrmViewState::~CrmViewState() = default;

// Loading and error are tested first, so a value that might accompany either state is not used. Do
// not keep the pointer across setData, which replaces data_.
const CrmData* CrmViewState::loaded() const {
  if (data_.isLoading() || data_.hasError()) return nullptr;
  return data_.value();
}

void CrmViewState::setData(platform::AsyncValue<CrmData> data) {
  data_ = std::move(data);
  // While data is loading or failed, loaded() is null and the selection stays, so a reload does
  // not lose it. Only a loaded list that lacks the contact clears it.
  if (const CrmData* current = loaded(); current && !crmSelectedContact(current->contacts, selectedId_)) {
    selectedId_.reset();
  }
  notify();
}

void CrmViewState::setCallbacks(CrmCallbacks callbacks) { callbacks_ = std::move(callbacks); }

void CrmViewState::setCreateActionSink(CrmCreateActionSink sink) {
  if (sink == sink_) return;
  if (sink_) {
    // The capture shares ownership of the old receiver, which keeps it alive until it has been
    // told, even if the host has dropped it.
    platform::runAfterFrame(scope_, [previous = sink_] { (*previous)(std::nullopt); });
  }
  sink_ = std::move(sink);
  // Forgetting what was reported makes the next build report to the new receiver even if neither
  // value has changed.
  hostedHasData_.reset();
  hostedBusy_.reset();
}

void CrmViewState::build() {
  if (!sink_) {
    hostedHasData_.reset();
    hostedBusy_.reset();
    return;
  }
  const bool hasData = loaded() != nullptr;
  // An empty optional equals neither true nor false, so the first build with a receiver always
  // gets past this test.
  if (hostedHasData_ == hasData && hostedBusy_ == busy_) return;
  hostedHasData_ = hasData;
  hostedBusy_ = busy_;
  // Never during the build: the host rebuilds its chrome from what it receives.
  platform::runAfterFrame(scope_, [this, sink = sink_, hasData] {
    // The receiver may have been replaced since this was posted; the old one is told none
    // separately and must not get an action after that.
    if (sink != sink_) return;
    if (!hasData) {
      (*sink)(std::nullopt);
      return;
    }
    // The host may keep the action past this view.
    const auto onPressed = [this, token = scope_.token()] {
      // The token is a copy held by the callback, so it can be tested before scope_ and create()
      // are reached through this.
      if (!token.isCancelled()) platform::spawn(scope_, create());
    };
    (*sink)(CrmCreateContactAction{.onPressed = onPressed, .busy = busy_});
  });
}

std::vector<Contact> CrmViewState::filteredContacts() const {
  const CrmData* current = loaded();
  return current ? crmFilteredContacts(current->contacts, filters_) : std::vector<Contact>();
}

std::vector<CrmContact> CrmViewState::suggestions() const {
  const CrmData* current = loaded();
  return current ? crmSuggestions(current->contacts, current->projects) : std::vector<CrmContact>();
}

const Contact* CrmViewState::selectedContact() const {
  const CrmData* current = loaded();
  return current ? crmSelectedContact(current->contacts, selectedId_) : nullptr;
}

void CrmViewState::setQuery(std::string query) {
  filters_.query = std::move(query);
  notify();
}

void CrmViewState::setStage(std::optional<ContactStage> stage) {
  filters_.stage = stage;
  notify();
}

void CrmViewState::setStatus(std::optional<ContactStatus> status) {
  filters_.status = status;
  notify();
}

void CrmViewState::toggleTag(const std::string& tag) {
  // erase returns how many tags it removed; 0 means the tag was not set, so it is added.
  if (!filters_.tags.erase(tag)) filters_.tags.insert(tag);
  notify();
}

// An id that is not among the loaded contacts is still stored, but the result is then false and no
// sheet opens for it.
bool CrmViewState::select(const std::string& id, bool wide) {
  selectedId_ = id;
  notify();
  return !wide && selectedContact() != nullptr;
}

void CrmViewState::clearSelection() {
  if (!selectedId_) return;
  selectedId_.reset();
  notify();
}

// The failure is taken as a value rather than thrown by the await, so that busy_ is cleared and
// the view told before it goes on to the caller.
Future<bool> CrmViewState::runWrite(std::function<Future<void>()> write, CancellationToken token) {
  // The false lets reportFailure tell a dropped write from a finished one and stay silent about
  // it.
  if (busy_) co_return false;
  busy_ = true;
  notify();
  Future<void> running = write();
  std::exception_ptr failure = co_await platform::failureOf(running);
  // After cancellation the members may be gone, so this leaves before busy_ is touched.
  if (token.isCancelled()) throw platform::CancelledError();
  busy_ = false;
  notify();
  if (failure) std::rethrow_exception(failure);
  co_return true;
}

Future<void> CrmViewState::reportFailure(Future<bool> write, std::string success, CancellationToken token,
                                         std::function<void()> onSuccess) {
  // A failed write has been logged below; the user hears of it here, as the form that asked has closed.
  bool ran = false;
  // The lambda captures nothing: the write is a parameter and lives in the coroutine's frame,
  // whereas a capture would end with the temporary closure.
  Future<bool> attempt = [](Future<bool> write) -> Future<bool> { co_return co_await write; }(std::move(write));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) ran = attempt.get();
  // Comes before either message, so a cancelled write shows no error and callbacks_ is not
  // reached.
  if (token.isCancelled()) co_return;
  if (failure) {
    message(apiErrorMessageOr(failure), true);
  } else if (ran) {
    if (onSuccess) onSuccess();
    message(success, false);
  }
}

Future<void> CrmViewState::create() {
  const CancellationToken token = scope_.token();
  // Tested before the form opens and again in runWrite, as another write may start while the form
  // is up.
  if (busy_ || !prompts_.openContactForm) co_return;
  Future<std::optional<Json>> asking = prompts_.openContactForm(std::nullopt, crmKnownTags(loaded()));
  std::optional<Json> fields = co_await asking;
  if (token.isCancelled() || !fields) co_return;
  Future<bool> writing = runWrite([this, body = *fields] { return callbacks_.onCreate(body); }, token);
  co_await reportFailure(std::move(writing), "Contact added", token);
}

// The contact is held by value, so its uid outlasts the wait for the form even if setData replaces
// the list meanwhile.
Future<void> CrmViewState::edit(Contact contact) {
  const CancellationToken token = scope_.token();
  if (busy_ || !prompts_.openContactForm) co_return;
  Future<std::optional<Json>> asking = prompts_.openContactForm(contact, crmKnownTags(loaded()));
  std::optional<Json> fields = co_await asking;
  if (token.isCancelled() || !fields) co_return;
  Future<bool> writing =
      runWrite([this, id = contact.uid, body = *fields] { return callbacks_.onUpdate(id, body); }, token);
  co_await reportFailure(std::move(writing), "Contact updated", token);
}

Future<void> CrmViewState::remove(Contact contact) {
  const CancellationToken token = scope_.token();
  if (busy_ || !prompts_.confirmDelete) co_return;
  Future<bool> asking = prompts_.confirmDelete(contact);
  const bool confirmed = co_await asking;
  if (token.isCancelled() || !confirmed) co_return;
  Future<bool> writing = runWrite([this, id = contact.uid] { return callbacks_.onDelete(id); }, token);
  Future<void> reporting = reportFailure(std::move(writing), "Contact deleted", token, [this, id = contact.uid] {
    // Compared when the deletion has finished, as the user may have selected another contact by
    // then; that selection stays.
    if (selectedId_ == id) clearSelection();
  });
  co_await reporting;
}

Future<void> CrmViewState::logFollowUp(Contact contact) {
  const CancellationToken token = scope_.token();
  if (busy_ || !prompts_.logFollowUp) co_return;
  Future<std::optional<CrmFollowUpResult>> asking = prompts_.logFollowUp(contact);
  std::optional<CrmFollowUpResult> result = co_await asking;
  if (token.isCancelled() || !result) co_return;
  Future<bool> writing =
      runWrite([this, id = contact.uid, answer = *result] { return callbacks_.onLogFollowUp(id, answer); }, token);
  co_await reportFailure(std::move(writing), "Follow-up logged", token);
}

// With nothing to ask, this relies on the busy test in runWrite alone.
Future<void> CrmViewState::promote(CrmContact suggestion) {
  const CancellationToken token = scope_.token();
  Future<bool> writing = runWrite([this, suggestion] { return callbacks_.onPromote(suggestion); }, token);
  co_await reportFailure(std::move(writing), "Added " + suggestion.displayName + " to contacts", token);
}

void CrmViewState::message(const std::string& text, bool isError) const {
  // Calling an empty std::function throws, so a host without a message callback simply gets none.
  if (callbacks_.onMessage) callbacks_.onMessage(text, isError);
}

void CrmViewState::notify() const {
  if (changed_) changed_();
}

}  // namespace tessarel
