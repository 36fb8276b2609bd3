// The e-mail settings over the development backend's demo company: the tabs by the route's value, a blocked sender
// saved for one of two addresses, an SMTP mailbox that fails its test and then passes, an address claimed after its
// availability showed, the narrow window and the dark theme.

#include "tests/app/routes/signed_in_window_fixture.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <string>

#include "shared/src/mailbox/providers/email_aliases_notifier.h"
#include "shared/src/mailbox/providers/mailbox_notifier.h"
#include "shared/src/theme/theme_style_provider.h"

namespace tessarel {
namespace {

using test::runLoopUntil;
using EmailSettingsRouteTest = test::SignedInWindowTest;

// The page at a window's width: the wide one and the narrowest above the phone layout.
class EmailSettingsAtWidthTest : public test::SignedInWindowTest, public testing::WithParamInterface<int> {
 protected:
  // The width in the file name keeps the runs apart: "blocked" gives email_settings_blocked_1280
  // and email_settings_blocked_767. The frame is awaited first so that the picture shows the state
  // just reached. A failed ASSERT returns from this helper only, so the calling test goes on.
  void screenshot(const std::string& what) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, "email_settings_" + what + "_" + std::to_string(GetParam())));
  }
};

// Each width is a test run of its own with a fresh fixture, so what one run blocks, saves or
// claims has to be done again by the other.
INSTANTIATE_TEST_SUITE_P(Widths, EmailSettingsAtWidthTest, testing::Values(1280, 767));

// The steps form one sequence on one open page: only the first tab comes from the route, the
// others from clicks, and the dark pictures reuse the mailbox claimed before them. A step moved or
// removed changes what the later ones find.
TEST_P(EmailSettingsAtWidthTest, EachTabOpensByItsValueAndItsChangesReachTheBackend) {
  show("/settings/email/preferences?tab=BLOCKED", true, GetParam());
  shown("blocked_senders_tab");
  EXPECT_EQ(findAs<Gtk::Label>("email_settings_title")->get_text(), "Email settings");
  shown("blocked_senders_address_enquiries");
  shown("blocked_senders_address_accounts");
  EXPECT_EQ(find("blocked_senders_address_general"), nullptr) << "a revoked address has no list";
  findAs<Gtk::Entry>("blocked_sender_input")->set_text("Spam.example");
  // Polled until the block shows in the provider's state. A state without a value counts as not
  // yet. Only the first address is looked at, which must be the enquiries one, as its row is
  // expected next. The typed "Spam.example" has to arrive as "@spam.example": lower case, with an
  // @ in front for a whole domain.
  const auto blocked = [this] {
    const EmailAliasesState* state = container_.read(emailAliasesProvider).value();
    if (state == nullptr) return false;
    const std::vector<std::string>& list = state->aliases.front().blockedSenders;
    return std::ranges::find(list, "@spam.example") != list.end();
  };
  ASSERT_TRUE(clickOnScreenUntil("blocked_sender_block", blocked));
  shown("blocked_sender_row_enquiries/@spam.example");
  screenshot("blocked");

  ASSERT_TRUE(clickOnScreenUntil("email_settings_tab_send_from", [this] { return laidOut("add_smtp_mailbox"); }));
  screenshot("send_from");
  ASSERT_TRUE(clickOnScreenUntil("add_smtp_mailbox", [this] { return laidOut("smtp_from"); }));
  findAs<Gtk::Entry>("smtp_from")->set_text("office@harbourline.example.com");
  findAs<Gtk::Entry>("smtp_host")->set_text("smtp.invalid.example");
  findAs<Gtk::Entry>("smtp_port")->set_text("465");
  findAs<Gtk::Entry>("smtp_password")->set_text("app-password");
  ASSERT_TRUE(clickOnScreenUntil("smtp_save", [this] { return laidOut("smtp_failure"); }));
  // Waited for separately, since the failure text may be laid out before the button takes its new
  // label.
  ASSERT_TRUE(runLoopUntil([this] { return findAs<Gtk::Button>("smtp_save")->get_label() == "Test again"; }));
  EXPECT_EQ(findAs<Gtk::Label>("smtp_failure")->get_text(), "Could not connect to smtp.invalid.example.");
  EXPECT_EQ(findAs<Gtk::Button>("smtp_cancel")->get_label(), "Close") << "the mailbox is kept";
  screenshot("smtp_failure");
  // Only the host changes. The dialog is still open with its sender, port and password, so the
  // second test runs with those, and the dialog closing is the sign that it passed.
  findAs<Gtk::Entry>("smtp_host")->set_text("smtp.harbourline.example.com");
  ASSERT_TRUE(clickOnScreenUntil("smtp_save", [this] { return find("smtp_dialog") == nullptr; }));

  ASSERT_TRUE(clickOnScreenUntil("email_settings_tab_mailboxes", [this] { return laidOut("mailbox_local_part"); }));
  findAs<Gtk::Entry>("mailbox_local_part")->set_text("Jobs");
  // Read back with no turn of the main loop in between, so the field must lower the case while the
  // text is being set, not in a later update.
  EXPECT_EQ(findAs<Gtk::Entry>("mailbox_local_part")->get_text(), "jobs");
  ASSERT_TRUE(runLoopUntil([this] {
    // Looked up anew on each pass, and null until the hint exists, because the availability comes
    // some time after the edit.
    auto* hint = findAs<Gtk::Label>("mailbox_availability_text");
    return hint != nullptr && hint->get_text() == "Available";
  }));
  EXPECT_EQ(findAs<Gtk::Label>("mailbox_local_part_suffix")->get_text(), "@mail.harbourline.example.com");
  screenshot("availability");
  ASSERT_TRUE(clickOnScreenUntil("mailbox_claim", [this] { return find("email_alias_row_jobs") != nullptr; }));
  // One claim is enough to reach this state: the seed leaves just the general purpose free, so
  // "jobs" takes the last one and the form gives way to the "all taken" note.
  EXPECT_EQ(findAs<Gtk::Entry>("mailbox_local_part"), nullptr) << "every purpose now has its mailbox";
  shown("email_aliases_all_taken");

  screenshot("mailboxes");
  // The theme changes under the open page, which follows it without being built again.
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  screenshot("mailboxes_dark");
  ASSERT_TRUE(clickOnScreenUntil("email_settings_tab_send_from", [this] { return laidOut("add_smtp_mailbox"); }));
  screenshot("send_from_dark");
  (void)ThemeStyleProvider::applyToScreen({});

  ASSERT_TRUE(clickOnScreenUntil("email-settings-back", [this] { return location() == "/settings/email"; }))
      << location();
}

TEST_F(EmailSettingsRouteTest, TheBlockedSendersFieldKeepsTheKeyboardPastAnErrorUnderItsOwnAddress) {
  show("/settings/email/preferences?tab=BLOCKED", true, 1280);
  shown("blocked_senders_address_accounts");
  // The widget named `name` in the block of the address, as the view shows it now.
  const auto in = [this](const std::string& localPart, const std::string& name) -> Gtk::Widget* {
    // The field, button and error carry the same names under each address, so a search of the
    // whole window could return another address's widget. Searching inside the block avoids that;
    // a block that is not there gives null.
    Gtk::Widget* block = find("blocked_senders_" + localPart);
    return block ? test::firstWidget(*block, [&](Gtk::Widget& each) { return each.get_name() == name; }) : nullptr;
  };
  const auto field = [&](const std::string& localPart) {
    return dynamic_cast<Gtk::Entry*>(in(localPart, "blocked_sender_input"));
  };
  // The entry is found again at each use instead of being held, so a rebuilt view leaves no stale
  // pointer. Focus must be there before typing, because the keys below are sent to the window and
  // not to a widget.
  ASSERT_TRUE(clickOnScreenUntil([&]() -> Gtk::Widget& { return *field("accounts"); },
                                 [&] { return field("accounts")->has_focus(); }));
  test::typeText(*window_, "not an address");
  test::pressKeyInWindow(*window_, GDK_KEY_Return);
  ASSERT_TRUE(runLoopUntil([&] { return in("accounts", "blocked_sender_error") != nullptr; }));
  EXPECT_EQ(in("enquiries", "blocked_sender_error"), nullptr) << "the message is under the field it is about";
  EXPECT_EQ(field("enquiries")->get_text(), "not an address") << "one text, which every address's field shows";
  EXPECT_TRUE(field("accounts")->has_focus()) << "the field keeps the keyboard past its message";
  test::typeText(*window_, "!");
  // The full text shows that the caret stayed at the end. Had the field taken focus again with its
  // text selected, as GTK entries do by default, the "!" would have replaced it all.
  EXPECT_EQ(field("accounts")->get_text(), "not an address!");
  EXPECT_TRUE(runLoopUntil([&] { return in("accounts", "blocked_sender_error") == nullptr; }))
      << "the next edit clears the message";

  // A press of Block with a bad entry gives the keyboard to its field.
  field("enquiries")->set_text("bad entry");
  ASSERT_TRUE(clickOnScreenUntil([&]() -> Gtk::Widget& { return *in("enquiries", "blocked_sender_block"); },
                                 [&] { return in("enquiries", "blocked_sender_error") != nullptr; }));
  // The error can appear before the focus moves, so the focus has its own wait. The keyboard was
  // last in the accounts field, so it has to move across to pass.
  EXPECT_TRUE(runLoopUntil([&] { return field("enquiries")->has_focus(); }));
  EXPECT_EQ(field("accounts")->get_text(), "bad entry");
}

TEST_F(EmailSettingsRouteTest, AnyOtherTabValueOpensTheMailboxes) {
  show("/settings/email/preferences?tab=x", true, 1280);
  Gtk::Widget& card = shown("email_aliases_card");
  // Both bounds are needed: 900 alone would also accept a collapsed card, while 880 leaves 20 px
  // for spacing in the 1280 window.
  EXPECT_LE(card.get_allocated_width(), 900) << "the tab's body is at most 900 wide";
  EXPECT_GE(card.get_allocated_width(), 880) << "and takes that width in a wide window";
  shown("email_alias_row_accounts");
  shown("mailbox_purpose_selector");
  // The seed's enquiries and invoices addresses are active; only the general purpose is free.
  EXPECT_NE(find("mailbox_purpose_general"), nullptr);
  EXPECT_EQ(find("mailbox_purpose_enquiries"), nullptr);
  EXPECT_EQ(find("mailbox_purpose_invoices"), nullptr);
  // Stops the test here if the label is missing, as the next line dereferences it.
  ASSERT_NE(findAs<Gtk::Label>("email_alias_last_used_accounts"), nullptr);
  EXPECT_EQ(findAs<Gtk::Label>("email_alias_last_used_accounts")->get_text(), "Never used");
  shown("email_alias_edit_enquiries");
  EXPECT_EQ(find("email_alias_edit_general"), nullptr) << "a revoked address keeps its name";
  shown("email_alias_copy_general");
  ASSERT_TRUE(clickOnScreenUntil("email_alias_open_accounts", [this] {
    return location() == "/settings/email?alias=accounts";
  })) << location();
  shown("mailbox_row_msg-054");
  // The address in the route is not enough: the mailbox's own state must have switched to accounts
  // too.
  EXPECT_EQ(container_.read(mailboxProvider).localPart, "accounts") << "the inbox opens on that address";
}

}  // namespace
}  // namespace tessarel
