// The Users tab as scripts/run shows it: the demo account owns the development backend's company, so it manages
// the seeded members; then, made a manager, it only views them.

#include "app/screens/settings/tabs/user_settings.h"

#include <gtest/gtest.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <string>

#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::user_settings_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// The tests act in two ways: through window_, where a click is awaited by the widget or toast it
// brings, and through the backend's store, which changes data without the window taking part.
// Reading the store also shows what really arrived there.
class UserSettingsTest : public test::SignedInWindowTest {
 protected:
  // A widget that is there but is no label reads as empty text, so the comparison fails instead of
  // a null pointer being followed.
  std::string textOf(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(&shown(name));
    return label ? label->get_text().raw() : "";
  }
  void resizeTo(int width) {
    // GTK gives the window its new width in a later turn of the loop, so the layout is looked at
    // after the allocation has followed.
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
  }
  void openUsers() {
    shown("settings_tab_Users");
    // Waits for a member's row rather than the tab, so callers can read the list at once.
    ASSERT_TRUE(clickOnScreenUntil("settings_tab_Users", [this] { return laidOut("user_row_role-company-nadia"); }));
  }
  std::string toasts() {
    std::string all;
    // Joined for failure messages: two toasts read as "first; second; ".
    for (const std::string& toast : test::toastTexts(*window_)) all += toast + "; ";
    return all;
  }
  void screenshot(const std::string& name) {
    // Waits for a painted frame first, so the picture shows the state just reached.
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
};

TEST_F(UserSettingsTest, AnOwnerChangesARoleRemovesAMemberAndFindsAPersonToAddWhileAManagerOnlyViews) {
  show("/settings?tab=Invites", false, 1280);
  openUsers();
  shown("user_settings_table");
  EXPECT_EQ(textOf("user_settings_lead"), "Manage user accounts, permissions, and access levels.");
  EXPECT_EQ(find("user_settings_read_only"), nullptr);
  EXPECT_EQ(textOf("user_role_role-company-nadia"), "ADMIN");
  EXPECT_EQ(textOf("user_status_role-company-jess"), "Pending");
  EXPECT_EQ(textOf("user_status_role-company-omar"), "Declined");
  EXPECT_EQ(find("user_menu_role-company-owner"), nullptr) << "the owner's own row has no menu";
  shown("user_menu_role-company-omar");
  screenshot("settings_users_1280");

  // Nadia starts as ADMIN, so the card must open with that box ticked. Ticking MANAGER then
  // changes the one role her row shows.
  ASSERT_TRUE(clickOnScreenUntil("user_row_role-company-nadia", [this] { return laidOut("user_role_card"); }));
  EXPECT_EQ(textOf("user_role_explanation"), "Configure roles for Nadia Rahman.");
  EXPECT_FALSE(findAs<Gtk::CheckButton>("user_role_box_OWNER")->get_sensitive());
  EXPECT_TRUE(findAs<Gtk::CheckButton>("user_role_box_ADMIN")->get_active());
  scrollTo("user_role_box_MANAGER");
  ASSERT_TRUE(clickOnScreenUntil("user_role_box_MANAGER", [this] { return toasted("User role updated successfully"); }))
      << toasts();
  EXPECT_EQ(textOf("user_role_role-company-nadia"), "MANAGER");

  ASSERT_TRUE(
      clickOnScreenUntil("user_menu_role-company-omar", [this] { return laidOut("user_remove_role-company-omar"); }));
  ASSERT_TRUE(clickOnScreenUntil("user_remove_role-company-omar", [this] { return laidOut("remove_user_card"); }));
  EXPECT_EQ(textOf("remove_user_message"), "Are you sure you want to remove Omar Haddad from the organization?");
  screenshot("settings_users_remove_1280");
  ASSERT_TRUE(clickOnScreenUntil("remove_user_confirm", [this] { return toasted("User removed successfully"); }));
  // The toast and the rebuilt list need not come in the same turn, so the row's absence gets a
  // wait of its own.
  ASSERT_TRUE(runLoopUntil([this] { return find("user_row_role-company-omar") == nullptr; }, kBound));

  ASSERT_TRUE(clickOnScreenUntil("user_settings_add", [this] { return laidOut("add_user_email"); }));
  // The first search runs on the field as the dialog opens it, empty.
  ASSERT_TRUE(clickOnScreenUntil("add_user_search", [this] {
    return findAs<Gtk::Label>("add_user_error")->get_text() == "Please enter an email address";
  }));
  // An address that is no e-mail is refused at the field, which keeps it, before any search.
  for (const std::string refused : {"not-an-email", "priya@", "priya@harbourline"}) {
    findAs<Gtk::Entry>("add_user_email")->set_text(refused);
    ASSERT_TRUE(clickOnScreenUntil(
        "add_user_search",
        [this] { return findAs<Gtk::Label>("add_user_error")->get_text() == "Please enter a valid email address"; }))
        << refused << ": " << findAs<Gtk::Label>("add_user_error")->get_text();
    EXPECT_EQ(findAs<Gtk::Entry>("add_user_email")->get_text(), refused);
    // An empty search brings the other message back. Without it, "priya@" would find the error
    // left by "not-an-email" and its wait would end before its own search was judged.
    findAs<Gtk::Entry>("add_user_email")->set_text("");
    ASSERT_TRUE(clickOnScreenUntil("add_user_search", [this] {
      return findAs<Gtk::Label>("add_user_error")->get_text() == "Please enter an email address";
    }));
  }
  // This address and the next two pass the format check and end differently: a member already,
  // nobody known, and a person who can be added.
  findAs<Gtk::Entry>("add_user_email")->set_text("priya@harbourline.example.com");
  ASSERT_TRUE(clickOnScreenUntil("add_user_search", [this] {
    return findAs<Gtk::Label>("add_user_error")->get_text() == "This user already has access to this organisation";
  }));
  findAs<Gtk::Entry>("add_user_email")->set_text("nobody@nowhere.example");
  ASSERT_TRUE(clickOnScreenUntil("add_user_search", [this] {
    return findAs<Gtk::Label>("add_user_error")->get_text() == "No user found with this email";
  }));
  findAs<Gtk::Entry>("add_user_email")->set_text("alex.chen@coastal-roofing.example.com");
  ASSERT_TRUE(clickOnScreenUntil("add_user_search", [this] { return laidOut("add_user_confirm"); }));
  EXPECT_EQ(textOf("add_user_found_name"), "Alex Chen");
  screenshot("settings_users_add_1280");
  ASSERT_TRUE(clickOnScreenUntil("add_user_confirm", [this] { return toasted("User added successfully"); }))
      << toasts();
  ASSERT_TRUE(runLoopUntil([this] { return find("add_user_card") == nullptr; }, kBound));
  // The toast tells what the window believes; the store tells that exactly one membership was made
  // for the person added.
  EXPECT_EQ(backend_.store().select("userRoles", {{"user.id", "user-outside"}}).size(), 1U);

  // 767 is the narrow layout: the members come as cards and the table must be gone, not merely
  // hidden.
  resizeTo(767);
  shown("user_settings_cards");
  shown("user_you_role-company-owner");
  EXPECT_EQ(find("user_settings_table"), nullptr);
  screenshot("settings_users_767");

  // The role changes behind the window. The tab is then left until its widget is gone, because old
  // rows would end the wait in openUsers at once and the owner's view would be read as the
  // manager's.
  ASSERT_TRUE(backend_.store().update("userRoles", "role-company-owner", Json{{"role", "MANAGER"}}));
  ASSERT_TRUE(clickOnScreenUntil("settings_tab_Invites", [this] { return find("UserSettings") == nullptr; }));
  openUsers();
  shown("user_settings_read_only");
  EXPECT_EQ(textOf("user_settings_lead"), "View user accounts. Only owners and admins can manage users.");
  EXPECT_FALSE(findAs<Gtk::Widget>("user_settings_add")->get_sensitive());
  EXPECT_EQ(find("user_menu_role-company-nadia"), nullptr);
  // For a manager the row still opens the card, with its boxes turned off and another explanation.
  ASSERT_TRUE(clickOnScreenUntil("user_row_role-company-nadia", [this] { return laidOut("user_role_card"); }));
  EXPECT_EQ(textOf("user_role_explanation"), "View roles for Nadia Rahman. Only owners and admins can change roles.");
  EXPECT_FALSE(findAs<Gtk::CheckButton>("user_role_box_USER")->get_sensitive());
  screenshot("settings_users_read_only_767");
}

TEST_F(UserSettingsTest, AMembersAvatarShowsTheFirstLetterOfANameBeyondAscii) {
  // Set before the window opens, so the list loads with the new name. U+00E9 is two bytes in
  // UTF-8, C3 A9, and its capital U+00C9 is C3 89; the first byte alone, C3, would be no valid
  // text.
  ASSERT_TRUE(backend_.store().update("users", "user-nadia", Json{{"firstName", "\u00e9milie"}}));
  show("/settings?tab=Invites", false, 767);
  openUsers();
  shown("user_settings_cards");
  EXPECT_EQ(textOf("user_avatar_role-company-nadia"), "\u00c9") << "a whole letter, upper-cased, not its first byte";
}

}  // namespace
}  // namespace tessarel::user_settings_test
