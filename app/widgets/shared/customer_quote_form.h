#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "app/widgets/email/mailbox_compose_dialog.h"

namespace tessarel {

// The checks of the customer quote form, on the field's text as typed; none when it passes.
[[nodiscard]] std::optional<std::string> customerQuoteTitleError(const std::string& text);
[[nodiscard]] std::optional<std::string> customerQuoteNameError(const std::string& text);
// "Customer email is required", else "Enter a valid email address" for a trimmed text isValidCustomerEmail refuses.
[[nodiscard]] std::optional<std::string> customerQuoteEmailError(const std::string& text);

// "No files attached", "1 file attached", "3 files attached".
[[nodiscard]] std::string customerQuoteAttachmentsText(std::size_t count);
// "1 line item selected", "3 line items selected".
[[nodiscard]] std::string customerQuoteSelectionText(std::size_t count);
// "2 / 10".
[[nodiscard]] std::string customerQuoteSelectionBadge(std::size_t selected, std::size_t total);

// What the dialog closes with once the quote was created and its link issued: the trimmed texts and the link.
struct PreparedCustomerQuoteEmail {
  std::string customerName;
  std::string customerEmail;
  std::string title;
  std::string link;
};

// The e-mail that hands the link over: to the customer alone, "Quote ready for your approval: <title>", and the
// greeting, the link and its 30 days.
[[nodiscard]] MailboxComposePrefill customerQuoteEmailPrefill(const PreparedCustomerQuoteEmail& prepared);
// The reminder for a sent quote: "Reminder: quote awaiting your approval: <title>".
[[nodiscard]] MailboxComposePrefill customerQuoteReminderPrefill(const std::string& customerName,
                                                                 const std::string& customerEmail,
                                                                 const std::string& title, const std::string& link);

}  // namespace tessarel
