/*
 * Calls the customer quote form's plain functions directly: the field checks, the count texts and
 * the two e-mail prefills. No window or backend is needed, so there is no fixture. A field check
 * gives std::nullopt for a good value and otherwise the message to show. The customer quote
 * dialog's tests expect many of the same texts, so a change of wording has to be made in both
 * places.
 */
#include "app/widgets/shared/customer_quote_form.h"

#include <gtest/gtest.h>

namespace tessarel::customer_quote_form_test {
namespace {

TEST(CustomerQuoteFormTest, EachFieldNamesWhatIsMissingOrWrong) {
  // Spaces alone count as blank, while outer spaces around real text do no harm.
  EXPECT_EQ(customerQuoteTitleError("  "), "Title is required");
  EXPECT_EQ(customerQuoteTitleError(" Roof "), std::nullopt);
  EXPECT_EQ(customerQuoteNameError(""), "Customer name is required");
  EXPECT_EQ(customerQuoteEmailError(" \t"), "Customer email is required");
  EXPECT_EQ(customerQuoteEmailError("jo@firm"), "Enter a valid email address");
  EXPECT_EQ(customerQuoteEmailError("  jo@firm.com.au "), std::nullopt) << "checked trimmed";
}

TEST(CustomerQuoteFormTest, CountsTakeTheSingularForOne) {
  EXPECT_EQ(customerQuoteAttachmentsText(0), "No files attached");
  EXPECT_EQ(customerQuoteAttachmentsText(1), "1 file attached");
  EXPECT_EQ(customerQuoteAttachmentsText(3), "3 files attached");
  EXPECT_EQ(customerQuoteSelectionText(1), "1 line item selected");
  EXPECT_EQ(customerQuoteSelectionText(3), "3 line items selected");
  // The chosen number comes first, then the total.
  EXPECT_EQ(customerQuoteSelectionBadge(2, 10), "2 / 10");
}

TEST(CustomerQuoteFormTest, TheLinkEmailAndTheReminderCarryTheLinkAndItsThirtyDays) {
  const MailboxComposePrefill email = customerQuoteEmailPrefill(
      {.customerName = "Jo", .customerEmail = "jo@firm.com.au", .title = "Roof", .link = "https://q.example/1"});
  EXPECT_EQ(email.to, std::vector<std::string>{"jo@firm.com.au"});
  EXPECT_TRUE(email.cc.empty());
  EXPECT_TRUE(email.bcc.empty());
  EXPECT_EQ(email.subject, "Quote ready for your approval: Roof");
  EXPECT_EQ(email.body,
            "Hi Jo,\n\nA quote has been prepared for your review: Roof.\n\nView the quote and approve or decline "
            "it:\nhttps://q.example/1\n\nThis link is valid for 30 days.");
  // Four strings in a row: name, e-mail, title and link. A swapped pair would still compile, so
  // keep to this order.
  const MailboxComposePrefill reminder = customerQuoteReminderPrefill("Jo", "jo@x.com", "Roof", "https://q/1");
  EXPECT_EQ(reminder.subject, "Reminder: quote awaiting your approval: Roof");
  EXPECT_EQ(reminder.body,
            "Hi Jo,\n\nThis is a reminder to review your quote for Roof.\n\nView the quote and approve or decline "
            "it:\nhttps://q/1\n\nThis link is valid for 30 days.");
}

}  // namespace
}  // namespace tessarel::customer_quote_form_test
