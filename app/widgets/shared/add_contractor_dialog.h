#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/quote_requests_provider.h"
#include "platform/async/future.h"
#include "shared/src/crm/contact.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// What one batch of added contractors came to.
struct AddContractorOutcome {
  std::int64_t added = 0;
  std::int64_t failed = 0;
  std::optional<std::string> error;  // of the first item not added
  std::int64_t emailFailed = 0;
  std::optional<std::string> emailError;  // of the first added item whose invitation failed
  std::optional<std::string> emailErrorCode;

  bool operator==(const AddContractorOutcome&) const = default;
};

// An item counts as added when its result has no error and a contractor quote id.
[[nodiscard]] AddContractorOutcome addContractorOutcome(const std::vector<BatchAddContractorResult>& results);
// The contacts whose name, e-mail, company and tags, joined by blanks, hold the trimmed query in any case.
[[nodiscard]] std::vector<Contact> filterContractorContacts(const std::vector<Contact>& contacts,
                                                            const std::string& query);
// One item per selected contact in selection order, then the manual entry (trimmed) when it has a name.
[[nodiscard]] std::vector<BatchAddContractorItem> addContractorItems(const std::vector<std::string>& selected,
                                                                     const std::string& name, const std::string& email);

// How the flow reports an outcome: the first toast, then whether the invitation failure goes on to the mailbox
// check and its warning.
struct AddContractorReport {
  enum class Kind { success, error, warning };
  Kind kind = Kind::success;
  std::string text;
  bool operator==(const AddContractorReport&) const = default;
};
[[nodiscard]] AddContractorReport addContractorReport(const AddContractorOutcome& outcome);
// "Invitation email not sent", then " — " and the error when there is one.
[[nodiscard]] std::string addContractorEmailWarning(const AddContractorOutcome& outcome);

// "Add contractor" over the window of `context` ("add_contractor_dialog"): the CRM contacts to tick, searchable,
// and one contractor typed by hand; "add-contractor-submit-btn" adds them in one batch and closes with its outcome.
// None when cancelled or when the calling view went. Main loop only; `container` outlives it.
class AddContractorDialog {
 public:
  [[nodiscard]] static platform::Future<std::optional<AddContractorOutcome>> show(
      Gtk::Widget& context, platform::ProviderContainer& container, std::string assessmentId,
      std::string quoteRequestId);
};

// Opens the dialog and reports its outcome in toasts; a missing mailbox opens its set-up dialog instead of a toast.
// Nothing is shown once `context` went.
[[nodiscard]] platform::Future<void> showAddContractorFlow(Gtk::Widget& context, platform::ProviderContainer& container,
                                                           std::string assessmentId, std::string quoteRequestId);

}  // namespace tessarel
