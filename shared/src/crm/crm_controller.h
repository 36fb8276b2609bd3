#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_value.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/crm/contact_form_rules.h"
#include "shared/src/crm/crm_contact.h"
#include "shared/src/crm/crm_view_rules.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

// The host's parts of the CRM view: its other screens of a contact (empty where the host offers none) and its
// notices.
struct CrmCallbacks {
  std::function<void(const Contact&)> onOpenQuoteHistory;
  std::function<void(const Contact&)> onOpenRates;
  std::function<void(const std::string& text, bool isError)> onMessage;
};

// The create control a host shows in its own chrome.
struct CrmCreateContactAction {
  std::function<void()> onPressed;
  bool busy = false;
};
// The host's receiver of the create action; compared by identity, so a host that keeps its receiver keeps it.
using CrmCreateActionSink = std::shared_ptr<const std::function<void(std::optional<CrmCreateContactAction>)>>;

// The CRM screen's work without a toolkit: its data as the screen assembled it, the filters, the selection, and the
// list's writes (delete, follow-up, promote), one at a time, through the contacts controller. The contact form
// writes through its own controller. Provided per screen and disposed with its last view once no write runs, so a
// rebuilt view finds the filters, the selection and the write that runs; a write's outcome waits in takeNotices()
// for the view shown when it ends. Main loop only.
class CrmController final : public platform::ControllerNotifier {
 public:
  // New data keeps the filters and the selection, except that loaded data without the selected contact clears it.
  void setData(platform::AsyncValue<CrmData> data);

  [[nodiscard]] const platform::AsyncValue<CrmData>& data() const { return data_; }
  [[nodiscard]] const CrmData* loaded() const;
  [[nodiscard]] const CrmFilters& filters() const { return filters_; }
  [[nodiscard]] const std::optional<std::string>& selectedId() const { return selectedId_; }
  [[nodiscard]] bool busy() const { return busy_; }

  // Into the loaded data: valid until the next setData.
  [[nodiscard]] std::vector<const Contact*> filteredContacts() const;
  [[nodiscard]] std::vector<CrmContact> suggestions() const;
  [[nodiscard]] const Contact* selectedContact() const;

  void setQuery(std::string query);
  void setStage(std::optional<ContactStage> stage);
  void setStatus(std::optional<ContactStatus> status);
  void toggleTag(const std::string& tag);
  // True when the narrow layout should open the inspector sheet for that contact.
  [[nodiscard]] bool select(const std::string& id, bool wide);
  void clearSelection();

  // The writes, after the view asked what it asks: each is dropped while another runs, notes "Contact deleted",
  // "Follow-up logged" or "Added <name> to contacts", or the failure's text as an error.
  void remove(Contact contact);
  void logFollowUp(Contact contact, CrmFollowUpResult result);
  void promote(CrmContact suggestion);

  // The outcomes not shown yet, taken once by the view that shows them.
  [[nodiscard]] std::vector<ScreenNotice> takeNotices();

 private:
  // Runs `write` unless another runs, then notes `success` (after `onSuccess`) or the failure.
  void runWrite(platform::Future<void> write, std::string success, std::function<void(CrmController&)> onSuccess = {});
  [[nodiscard]] static platform::Future<void> writing(std::shared_ptr<CrmController> self, platform::Future<void> write,
                                                      std::string success,
                                                      std::function<void(CrmController&)> onSuccess);

  platform::AsyncValue<CrmData> data_ = platform::AsyncValue<CrmData>::loading();
  CrmFilters filters_;
  std::optional<std::string> selectedId_;
  bool busy_ = false;
  Notices<> notices_;
};

extern const platform::NotifierProvider<CrmController> crmControllerProvider;

}  // namespace tessarel
