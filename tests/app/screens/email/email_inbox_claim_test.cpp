// The inbox of a company without an inbound address: the framed claim card instead of the mailbox, and after a
// claim the mailbox on the new address.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "app/screens/email/email_inbox_screen.h"
#include "shared/src/mailbox/providers/email_aliases_notifier.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::runLoopUntil;

// Base classes are constructed before members, so GtkFirst has done its part before the window and
// overlay below are created. Naming it after the backend fixture keeps both ahead of the widgets.
class EmailInboxClaimTest : public test::MailboxBackendTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // An empty alias list together with a domain is the state that brings up the claim card. Both
    // answers have to be in place before the test creates the screen.
    answer("GET", "/go-api/email-aliases", R"({"aliases": [], "domain": "mail.example.com", "scope": "company"})");
    answer("GET", "/go-api/email/sending-identities", R"({"sendingIdentities": []})");
  }

  template <class T = Gtk::Widget>
  T* find(const std::string& name) {
    // The result is null both when no widget has the name and when the widget is of another type,
    // so a caller that needs a certain type finds out from the same check.
    return dynamic_cast<T*>(test::findWidgetByName(window_, name));
  }

  Gtk::Window window_;
  Gtk::Overlay overlay_;
};

TEST_F(EmailInboxClaimTest, TheClaimCardStandsInForTheMailboxUntilAnAddressIsClaimed) {
  auto* screen = Gtk::make_managed<EmailInboxScreen>(container_, std::nullopt);
  overlay_.add(*screen);
  window_.add(overlay_);
  window_.set_default_size(1280, 900);
  window_.show_all();
  // The aliases arrive through the run loop, so the card is not expected right after show_all();
  // looking it up before this wait could find nothing.
  ASSERT_TRUE(runLoopUntil([this] { return find("email_aliases_empty") != nullptr; }));
  Gtk::Widget* card = find("email_aliases_card");
  ASSERT_NE(card, nullptr);
  ASSERT_NE(find("mailbox_claim_state"), nullptr);
  // The allowance is 720 plus 16 on each side, 752 in all. In a window 1280 wide this shows that
  // the card does not simply stretch to fill the space.
  EXPECT_LE(card->get_allocated_width(), 720 + 2 * 16) << "the card is at most 720 wide";
  EXPECT_NE(find("content_card"), nullptr) << "framed";
  EXPECT_TRUE(test::saveScreenshot(window_, "mailbox_claim_state_1280"));
  window_.resize(767, 900);
  // A resize is only a request until the loop has run, so the width is awaited first and then a
  // painted frame. Otherwise the check and the screenshot below could still see the old layout.
  ASSERT_TRUE(runLoopUntil([this] { return window_.get_allocated_width() == 767; }));
  ASSERT_TRUE(test::waitForPaintedFrame(window_));
  EXPECT_LE(card->get_allocated_width(), 767);
  EXPECT_TRUE(test::saveScreenshot(window_, "mailbox_claim_state_767"));
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  ASSERT_TRUE(test::waitForPaintedFrame(window_));
  EXPECT_TRUE(test::saveScreenshot(window_, "mailbox_claim_state_767_dark"));
  (void)ThemeStyleProvider::applyToScreen({});

  // Both replies are set before the click, since the claim posts first and the mailbox then asks
  // for the messages of "jobs", the local part the reply names.
  answer("POST", "/go-api/email-aliases",
         R"({"localPart": "jobs", "address": "jobs@mail.example.com", "status": "active", "target": "assessment"})");
  answer("GET", "/go-api/email-aliases/jobs/messages", R"({"messages": [], "nextCursor": ""})");
  find<Gtk::Entry>("mailbox_local_part")->set_text("jobs");
  find<Gtk::Button>("mailbox_claim")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return find("mailbox_claim_state") == nullptr; }));
  EXPECT_NE(find("mailbox_view"), nullptr);
  EXPECT_TRUE(runLoopUntil([this] { return container_.read(mailboxProvider).localPart == "jobs"; }))
      << "the mailbox opens on the claimed address";
  // The list answered in SetUp() holds no alias, so the one counted here can only come from the
  // reply to the claim.
  ASSERT_TRUE(runLoopUntil([this] { return container_.read(emailAliasesProvider).value()->aliases.size() == 1; }));
}

}  // namespace
}  // namespace tessarel
