#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/email/mailbox_compose_dialog.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class LineItem;

// What the dialog reports once a quote was created and its link issued: how the e-mail's compose view ended, none
// when it closed without a result. Not the backend's send result (CustomerQuoteSendResult).
struct CustomerQuoteDialogResult {
  std::optional<MailboxComposeResult> composeResult;
};

// "Send Quote to Customer" over the window of `context` ("create_customer_quote_dialog"): the title, the customer's
// name and e-mail, notes, the shared files and images, and the line items (a fixed count when some are preselected,
// else tick rows over `lineItems`). "Continue to Email" checks the form, creates the quote, has the backend issue
// its link without e-mailing it, closes, and opens the compose view with the link e-mail. While it sends, nothing
// closes the dialog; the create and the send are the application's flow (createAndIssueCustomerQuote), which ends on
// the server also when the dialog or its window went. Creates and sends are not repeated; a failure shows its text in
// the dialog with the form kept. None when the dialog was closed or the calling view went first. The compose view
// offers "Attach from my files" with `pickLibraryFiles`. Main loop only; `container` outlives it.
class CreateCustomerQuoteDialog {
 public:
  [[nodiscard]] static platform::Future<std::optional<CustomerQuoteDialogResult>> show(
      Gtk::Widget& context, platform::ProviderContainer& container, std::vector<std::shared_ptr<LineItem>> lineItems,
      std::string assessmentId, std::vector<std::string> preselectedIds,
      MailboxLibraryFilePicker pickLibraryFiles = {});
};

}  // namespace tessarel
