#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/models/contractor_quote.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// "Edit contractor" over the window of `context` ("edit_contractor_dialog"): the name ("edit-contractor-name") and
// e-mail ("edit-contractor-email") of the contact behind `quote`. "Save" ("edit-contractor-submit-btn"), on only
// with a name, sends updateContractor once, with "clearEmail" when an e-mail that was set is emptied; a failure
// stays in the dialog with the fields as typed. True once saved; none when closed or when the calling view went.
// Main loop only; `container` outlives it.
class EditContractorDialog {
 public:
  [[nodiscard]] static platform::Future<std::optional<bool>> show(Gtk::Widget& context,
                                                                  platform::ProviderContainer& container,
                                                                  std::string assessmentId, ContractorQuote quote,
                                                                  std::string quoteRequestId);
};

// What a save sends: the trimmed name, the trimmed e-mail when not empty, and whether an e-mail that was set has
// been emptied.
struct ContractorEdit {
  std::string name;
  std::optional<std::string> email;
  bool clearEmail = false;

  bool operator==(const ContractorEdit&) const = default;
};
// None when the trimmed name is empty.
[[nodiscard]] std::optional<ContractorEdit> contractorEdit(const std::string& name, const std::string& email,
                                                           const std::string& originalEmail);

}  // namespace tessarel
