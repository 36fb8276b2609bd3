/*
 * Builds the navigation rail from a plain input struct and checks what it shows and what it
 * reports back. The rail gets addresses, counts, labels and callbacks at construction; the
 * fixture's callbacks write each pick into one list as text. Tests vary the input to see which
 * parts disappear, then click the parts and compare the list.
 */
#include "shared/src/mailbox/widgets/mailbox_nav_rail.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

class MailboxNavRailTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // Two addresses are the fewest that bring up the switcher. The second is the selected one, so
  // showing the first by default would be noticed.
  std::vector<EmailAliasView> two_{
      {.address = "enquiries@tessarel.example", .localPart = "enquiries", .ownerType = "COMPANY"},
      {.address = "accounts@tessarel.example", .localPart = "accounts", .target = EmailAliasTarget::invoice}};
  std::vector<std::string> picks_;

  // The callbacks capture the fixture and add a word for their kind, so that picks_ shows both
  // which callback ran and with what value. No settings callback is set here.
  MailboxNavRailInput input() {
    return {.aliases = two_,
            .selectedAlias = "accounts",
            .counts = MailboxCounts{.inboxUnread = 3, .drafts = 0, .scheduled = 1},
            .labels = {{.name = "Quotes", .count = 2}},
            .onCompose = [this] { picks_.push_back("compose"); },
            .onFolderSelected = [this](MailboxFolder folder) { picks_.push_back(std::string(folder.name())); },
            .onLabelSelected = [this](const std::string& label) { picks_.push_back("label " + label); },
            .onAliasChanged = [this](const std::string& localPart) { picks_.push_back("alias " + localPart); }};
  }
};

TEST_F(MailboxNavRailTest, TheSwitcherShowsOnlyForTwoAddressesAndCountsOnlyAboveZero) {
  MailboxNavRail rail(input(), test::lightTheme());
  Gtk::Window window;
  window.set_default_size(260, 640);
  window.add(rail);
  window.show_all();
  test::pumpEvents();
  auto* face = test::findWidgetAs<Gtk::Label>(rail, "mailbox_alias_switcher_text");
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->get_text(), "accounts@tessarel.example");
  auto* inbox = test::findWidgetAs<Gtk::Label>(rail, "mailbox_folder_count_inbox");
  ASSERT_NE(inbox, nullptr);
  EXPECT_EQ(inbox->get_text(), "3");
  EXPECT_NE(test::findWidgetByName(rail, "mailbox_folder_count_scheduled"), nullptr);
  // Drafts has a count of zero, so its label is left out instead of reading 0; the starred folder
  // is given no count at all.
  EXPECT_EQ(test::findWidgetByName(rail, "mailbox_folder_count_drafts"), nullptr);
  EXPECT_EQ(test::findWidgetByName(rail, "mailbox_folder_count_starred"), nullptr);
  EXPECT_EQ(test::findWidgetByName(rail, "mailbox_settings_button"), nullptr);
  static_cast<void>(test::saveScreenshot(rail, "mailbox_nav_rail"));

  // Strips the input down: one address leaves no switcher, and without counts even the inbox has
  // no number.
  MailboxNavRailInput single = input();
  single.aliases.resize(1);
  single.counts.reset();
  single.labels.clear();
  // An empty function body is enough, because the settings button depends on whether a callback is
  // present.
  single.onOpenSettings = [] {};
  // Never put in a window: the widgets exist as soon as the constructor returns.
  MailboxNavRail alone(single, test::lightTheme());
  EXPECT_EQ(test::findWidgetByName(alone, "mailbox_alias_switcher"), nullptr);
  EXPECT_EQ(test::findWidgetByName(alone, "mailbox_folder_count_inbox"), nullptr);
  EXPECT_NE(test::findWidgetByName(alone, "mailbox_settings_button"), nullptr);
}

TEST_F(MailboxNavRailTest, PicksGoBackToTheView) {
  MailboxNavRail rail(input(), test::lightTheme());
  for (const char* name :
       {"mailbox_compose_button", "mailbox_folder_trash", "mailbox_label_Quotes", "mailbox_alias_enquiries"}) {
    auto* button = test::findWidgetAs<Gtk::Button>(rail, name);
    if (button == nullptr) {
      // The switcher's entries live in its menu, outside the rail's tree.
      auto* switcher = test::findWidgetAs<Gtk::MenuButton>(rail, "mailbox_alias_switcher");
      ASSERT_NE(switcher, nullptr);
      button = test::findWidgetAs<Gtk::Button>(*switcher->get_popover(), name);
    }
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
  }
  // One list for all callbacks also proves the order, and that no click reported twice.
  EXPECT_EQ(picks_, (std::vector<std::string>{"compose", "trash", "label Quotes", "alias enquiries"}));
}

TEST_F(MailboxNavRailTest, AnUnknownAddressReadsSelectAddress) {
  MailboxNavRailInput unknown = input();
  // Both addresses are still there, so the switcher shows; only its text has no match to name.
  unknown.selectedAlias = "nobody";
  MailboxNavRail rail(unknown, test::lightTheme());
  auto* face = test::findWidgetAs<Gtk::Label>(rail, "mailbox_alias_switcher_text");
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->get_text(), "Select address");
}

}  // namespace
}  // namespace tessarel
