/*
 * Checks the header above an opened message, first through the plain functions that word its
 * recipients, attachments and sender, then through real widgets. The widget tests share one
 * message, find parts of the header by widget name and click them. Opened addresses are collected
 * in a vector by the callback given to the header, while a handler in the config collects into
 * another, so the tests can tell which route a click took. The tests that click show the header in
 * a window and pump events first, since a pointer click needs a laid-out widget.
 */
#include "shared/src/mailbox/widgets/email_detail_header.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "shared/src/mailbox/state/mailbox_config.h"
#include "shared/src/mailbox/widgets/email_attachments_section.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

MailboxAttachment attachment(std::string name, std::int64_t size, std::string url) {
  return {.id = name, .name = name, .contentType = "application/pdf", .size = size, .downloadUrl = std::move(url)};
}

// A missing label gives a marker instead of an empty string, so it cannot pass for a label without
// text.
std::string labelText(Gtk::Widget& root, const std::string& name) {
  auto* label = test::findWidgetAs<Gtk::Label>(root, name);
  return label == nullptr ? "<missing>" : std::string(label->get_text());
}

TEST(EmailDetailHeaderTest, TheFoldedRecipientsNameTheFirstAndCountTheOthers) {
  const struct {
    std::vector<std::string> recipients;
    std::string line;
  } cases[] = {
      {{}, ""},
      {{"a@x"}, "To a@x"},
      {{"a@x", "b@y"}, "To a@x, 1 other"},
      {{"a@x", "b@y", "c@z"}, "To a@x, 2 others"},
  };
  for (const auto& c : cases) EXPECT_EQ(mailboxRecipientsLine(c.recipients), c.line) << c.recipients.size();
}

TEST(EmailDetailHeaderTest, TheSummaryCountsAndTotalsTheAttachments) {
  // Sizes are in units of 1024 bytes: 15360 / 1024 is 15 KB, and 1024 + 256 = 1280 bytes is 1.25,
  // shown as 1.3 KB. A total of zero drops the size altogether instead of showing 0.
  EXPECT_EQ(mailboxAttachmentSummary({attachment("quote.pdf", 15360, "u")}), "1 attachment (15 KB)");
  EXPECT_EQ(mailboxAttachmentSummary({attachment("a", 1024, "u"), attachment("b", 256, "u")}),
            "2 attachments (1.3 KB)");
  EXPECT_EQ(mailboxAttachmentSummary({attachment("a", 0, "u"), attachment("b", 0, "")}), "2 attachments");
}

TEST(EmailDetailHeaderTest, TheSenderIsTheNameWithTextElseTheAddress) {
  EXPECT_EQ(mailboxSenderDisplay({.fromAddress = "ops@harbor.example", .fromName = "Harbor Roofing"}),
            "Harbor Roofing");
  // A name made only of spaces counts as no name.
  EXPECT_EQ(mailboxSenderDisplay({.fromAddress = "ops@harbor.example", .fromName = "   "}), "ops@harbor.example");
}

class EmailDetailHeaderWindowTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // The first attachment has a size and an address, the second has neither, so one message covers
  // both an enabled and a disabled download and still totals 15 KB.
  MailboxMessage message_{
      .messageId = "m1",
      .fromAddress = "ops@harbor.example",
      .fromName = "Harbor Roofing",
      .toAddresses = {"enquiries@tessarel.example", "accounts@tessarel.example"},
      .subject = "Roof survey",
      .attachments = {attachment("Roof survey final report with photos.pdf", 15360, "https://files.example/survey.pdf"),
                      attachment("notes.txt", 0, "")}};
};

TEST_F(EmailDetailHeaderWindowTest, AnAttachmentWithoutAddressCannotBeOpenedOrDownloaded) {
  std::vector<std::string> opened;
  MailboxConfig config;
  EmailDetailHeader header(message_, config, test::lightTheme(), {},
                           [&opened](const std::string& url) { opened.push_back(url); });
  Gtk::Window window;
  window.set_default_size(640, 360);
  window.add(header);
  window.show_all();
  test::pumpEvents();

  EXPECT_EQ(labelText(header, "mailbox_attachments_summary"), "2 attachments (15 KB)");
  EXPECT_EQ(labelText(header, "mailbox_recipients_line"), "To enquiries@tessarel.example, 1 other");
  std::vector<Gtk::Widget*> buttons;
  std::vector<Gtk::Widget*> cards;
  // Walks the tree depth first and takes a parent before its children, so buttons[0] and cards[0]
  // belong to the first attachment. It is a std::function because the lambda has to call itself by
  // name.
  const std::function<void(Gtk::Widget&)> collect = [&](Gtk::Widget& widget) {
    if (widget.get_name() == "mailbox_attachment_download") buttons.push_back(&widget);
    if (widget.get_name() == "mailbox_attachment_card") cards.push_back(&widget);
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) collect(*child);
    }
  };
  collect(header);
  ASSERT_EQ(buttons.size(), 2U);
  ASSERT_EQ(cards.size(), 2U);
  EXPECT_TRUE(buttons[0]->get_sensitive());
  EXPECT_FALSE(buttons[1]->get_sensitive());

  // The card without an address is clicked first, while the list is still empty, so anything it
  // opened would show.
  test::clickAt(*cards[1], 10, 10);
  EXPECT_TRUE(opened.empty());
  test::clickAt(*cards[0], 10, 10);
  EXPECT_EQ(opened, std::vector<std::string>{"https://files.example/survey.pdf"});
  // Emits the button's signal directly, without a pointer event. The address is opened a second
  // time, which makes two entries in all.
  static_cast<Gtk::Button*>(buttons[0])->clicked();
  EXPECT_EQ(opened.size(), 2U);
  static_cast<void>(test::saveScreenshot(header, "mailbox_detail_header"));

  auto* toggle = test::findWidgetAs<Gtk::Button>(header, "mailbox_recipients_toggle");
  ASSERT_NE(toggle, nullptr);
  toggle->clicked();
  test::pumpEvents();
  // Unfolding the recipients removes the one-line form, so the lookup by name must find nothing.
  EXPECT_EQ(test::findWidgetByName(header, "mailbox_recipients_line"), nullptr);
}

TEST_F(EmailDetailHeaderWindowTest, TheHostOpensAttachmentsOnlyWhenItSaysHow) {
  std::vector<std::string> opened;
  std::vector<std::string> hosted;
  // With this handler set, a click on a card goes to the host with the message and the chosen
  // attachment, and the callback passed to the header must stay unused.
  MailboxConfig config{.onOpenAttachment = [&hosted](Gtk::Widget&, MailboxMessage message, MailboxAttachment chosen) {
    hosted.push_back(message.messageId + "/" + chosen.name);
    return platform::Future<void>::ready();
  }};
  EmailDetailHeader header(message_, config, test::lightTheme(), {},
                           [&opened](const std::string& url) { opened.push_back(url); });
  Gtk::Window window;
  window.add(header);
  window.show_all();
  test::pumpEvents();
  auto* card = test::findWidgetByName(header, "mailbox_attachment_card");
  ASSERT_NE(card, nullptr);
  test::clickAt(*card, 10, 10);
  EXPECT_EQ(hosted, std::vector<std::string>{"m1/Roof survey final report with photos.pdf"});
  EXPECT_TRUE(opened.empty());
}

TEST_F(EmailDetailHeaderWindowTest, CountedButUnlistedAttachmentsShowTheirCount) {
  MailboxMessage counted = message_;
  counted.attachments.clear();
  // The count is set although the list is empty, so the header can show only a number and no
  // attachments section. With a single recipient there is nothing to unfold, hence no toggle.
  counted.attachmentCount = 3;
  counted.toAddresses = {"a@x"};
  MailboxConfig config;
  // No window is shown and no events are pumped, so these parts must exist once the constructor
  // returns.
  EmailDetailHeader header(counted, config, test::lightTheme(), {}, [](const std::string&) {});
  EXPECT_EQ(labelText(header, "mailbox_detail_attachment_count"), "3 attachment(s)");
  EXPECT_EQ(labelText(header, "mailbox_recipients_line"), "To a@x");
  EXPECT_EQ(test::findWidgetByName(header, "mailbox_recipients_toggle"), nullptr);
  EXPECT_EQ(test::findWidgetByName(header, "mailbox_attachments_section"), nullptr);
}

}  // namespace
}  // namespace tessarel
