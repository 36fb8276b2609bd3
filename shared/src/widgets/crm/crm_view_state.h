#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_value.h"
#include "shared/src/widgets/crm/contact_form_rules.h"
#include "shared/src/widgets/crm/crm_contact.h"
#include "shared/src/widgets/crm/crm_view_rules.h"

namespace tessarel {

// The host's operations. Each write completes when it is done and fails with the write's failure; the open
// callbacks are empty where the host offers no such screen.
struct CrmCallbacks {
  std::function<platform::Future<void>(Json fields)> onCreate;
  std::function<platform::Future<void>(std::string id, Json fields)> onUpdate;
  std::function<platform::Future<void>(std::string id)> onDelete;
  std::function<platform::Future<void>(std::string id, CrmFollowUpResult result)> onLogFollowUp;
  std::function<platform::Future<void>(CrmContact suggestion)> onPromote;
  std::function<void(const Contact&)> onOpenQuoteHistory;
  std::function<void(const Contact&)> onOpenRates;
  std::function<void(const std::string& text, bool isError)> onMessage;
};

// What the view asks the user before a write: the window gives dialogs, a test scripted answers. Each completes
// with none (or false) when cancelled.
struct CrmPrompts {
  std::function<platform::Future<std::optional<Json>>(std::optional<Contact> existing, std::set<std::string> knownTags)>
      openContactForm;
  std::function<platform::Future<std::optional<CrmFollowUpResult>>(Contact contact)> logFollowUp;
  std::function<platform::Future<bool>(Contact contact)> confirmDelete;
};

// The create control a host shows in its own chrome.
struct CrmCreateContactAction {
  std::function<void()> onPressed;
  bool busy = false;
};
// The host's receiver of the create action; compared by identity, so a host that keeps its receiver keeps it.
using CrmCreateActionSink = std::shared_ptr<const std::function<void(std::optional<CrmCreateContactAction>)>>;

// The CRM view's state and actions without a toolkit: the filters, the selection, the one write at a time, and
// the create action reported to the host. The view calls build() at the start of each of its builds, renders what
// this holds and dispatches to the intents below. `changed` is called after every change of state. Writes run in
// the owner's scope: after each await nothing is touched once this is gone. Main loop only.
class CrmViewState {
 public:
  CrmViewState(CrmCallbacks callbacks, CrmPrompts prompts, std::function<void()> changed);
  ~CrmViewState();
  CrmViewState(const CrmViewState&) = delete;
  CrmViewState& operator=(const CrmViewState&) = delete;

  // New inputs keep the filters and the selection, except that loaded data without the selected contact clears it.
  void setData(platform::AsyncValue<CrmData> data);
  void setCallbacks(CrmCallbacks callbacks);
  // A different receiver: the previous one is told "none" after the frame, and the new one informed at next build.
  void setCreateActionSink(CrmCreateActionSink sink);

  // At the start of each build: reports the create action to the host after the frame when what it shows changed.
  void build();

  [[nodiscard]] const platform::AsyncValue<CrmData>& data() const { return data_; }
  [[nodiscard]] const CrmData* loaded() const;
  [[nodiscard]] const CrmFilters& filters() const { return filters_; }
  [[nodiscard]] const std::optional<std::string>& selectedId() const { return selectedId_; }
  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] const CrmCallbacks& callbacks() const { return callbacks_; }
  [[nodiscard]] bool hostsCreateAction() const { return sink_ != nullptr; }

  [[nodiscard]] std::vector<Contact> filteredContacts() const;
  [[nodiscard]] std::vector<CrmContact> suggestions() const;
  [[nodiscard]] const Contact* selectedContact() const;

  void setQuery(std::string query);
  void setStage(std::optional<ContactStage> stage);
  void setStatus(std::optional<ContactStatus> status);
  void toggleTag(const std::string& tag);
  // True when the narrow layout should open the inspector sheet for that contact.
  [[nodiscard]] bool select(const std::string& id, bool wide);
  void clearSelection();

  // The actions; each completes when done, reports success through onMessage and a failed write through onMessage
  // as an error with the failure's text. Never fails but for cancellation.
  [[nodiscard]] platform::Future<void> create();
  [[nodiscard]] platform::Future<void> edit(Contact contact);
  [[nodiscard]] platform::Future<void> remove(Contact contact);
  [[nodiscard]] platform::Future<void> logFollowUp(Contact contact);
  [[nodiscard]] platform::Future<void> promote(CrmContact suggestion);

 private:
  // Runs `write` unless another runs; false when dropped. The failure reaches the caller.
  [[nodiscard]] platform::Future<bool> runWrite(std::function<platform::Future<void>()> write,
                                                platform::CancellationToken token);
  // The write's message: `success` (after `onSuccess`) once it ran, its failure's text as an error.
  [[nodiscard]] platform::Future<void> reportFailure(platform::Future<bool> write, std::string success,
                                                     platform::CancellationToken token,
                                                     std::function<void()> onSuccess = {});
  void message(const std::string& text, bool isError) const;
  void notify() const;

  CrmCallbacks callbacks_;
  CrmPrompts prompts_;
  std::function<void()> changed_;
  platform::AsyncValue<CrmData> data_ = platform::AsyncValue<CrmData>::loading();
  CrmFilters filters_;
  std::optional<std::string> selectedId_;
  bool busy_ = false;
  CrmCreateActionSink sink_;
  std::optional<bool> hostedHasData_;
  std::optional<bool> hostedBusy_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
