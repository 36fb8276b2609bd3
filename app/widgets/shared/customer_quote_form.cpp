/*
 * Holds the wording and the field checks of the quote forms as functions without state, apart from
 * any widget. The checks return a message or none, the count functions build short labels, and the
 * two prefill functions give their subject and body to linkEmail, which addresses the customer
 * alone.
 */
#include "app/widgets/shared/customer_quote_form.h"

#include "shared/src/utils/customer_email_pattern.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// Adds a plain "s" for counts other than 1, zero included: 0 gives "0 files" and 1 gives "1 file".
// Words with an irregular plural do not fit.
std::string plural(std::size_t count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

MailboxComposePrefill linkEmail(const std::string& email, std::string subject, std::string body) {
  return {.to = {email}, .cc = {}, .bcc = {}, .subject = std::move(subject), .body = std::move(body)};
}

}  // namespace

std::optional<std::string> customerQuoteTitleError(const std::string& text) {
  if (trimText(text).empty()) return "Title is required";
  return std::nullopt;
}

std::optional<std::string> customerQuoteNameError(const std::string& text) {
  if (trimText(text).empty()) return "Customer name is required";
  return std::nullopt;
}

std::optional<std::string> customerQuoteEmailError(const std::string& text) {
  const std::string_view trimmed = trimText(text);
  // Emptiness is tested first, so a blank field is told it is required and not that its address is
  // invalid.
  if (trimmed.empty()) return "Customer email is required";
  if (!isValidCustomerEmail(trimmed)) return "Enter a valid email address";
  return std::nullopt;
}

std::string customerQuoteAttachmentsText(std::size_t count) {
  // Zero has its own text here, whereas customerQuoteSelectionText lets it run through plural as
  // "0 line items selected".
  return count == 0 ? "No files attached" : plural(count, "file") + " attached";
}

std::string customerQuoteSelectionText(std::size_t count) { return plural(count, "line item") + " selected"; }

std::string customerQuoteSelectionBadge(std::size_t selected, std::size_t total) {
  return std::to_string(selected) + " / " + std::to_string(total);
}

MailboxComposePrefill customerQuoteEmailPrefill(const PreparedCustomerQuoteEmail& prepared) {
  // The 30 days are fixed wording, not read from the issued link, and the reminder below repeats
  // them; a change of the link's lifetime has to reach both texts.
  return linkEmail(prepared.customerEmail, "Quote ready for your approval: " + prepared.title,
                   "Hi " + prepared.customerName + ",\n\nA quote has been prepared for your review: " + prepared.title +
                       ".\n\nView the quote and approve or decline it:\n" + prepared.link +
                       "\n\nThis link is valid for 30 days.");
}

MailboxComposePrefill customerQuoteReminderPrefill(const std::string& customerName, const std::string& customerEmail,
                                                   const std::string& title, const std::string& link) {
  return linkEmail(customerEmail, "Reminder: quote awaiting your approval: " + title,
                   "Hi " + customerName + ",\n\nThis is a reminder to review your quote for " + title +
                       ".\n\nView the quote and approve or decline it:\n" + link +
                       "\n\nThis link is valid for 30 days.");
}

}  // namespace tessarel
