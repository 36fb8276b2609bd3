// The Notifications tab over the development backend's seven kinds of notification, as scripts/run shows it.

#include "app/screens/settings/tabs/notification_settings.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/switch.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::notification_settings_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// The limit itself counts as wide: 559 is compact, 560 is not.
TEST(NotificationSettingsRuleTest, TheMatrixIsCompactBelow560Pixels) {
  EXPECT_TRUE(NotificationSettings::isCompact(559));
  EXPECT_FALSE(NotificationSettings::isCompact(560));
}

// open() returns once the first row is shown, so tests can look up switches straight away.
// Switches are looked up anew for each check instead of being kept, since a saved or restored
// value may come with rebuilt widgets.
class NotificationSettingsTest : public test::SignedInWindowTest {
 protected:
  void open(int width) {
    show("/settings?tab=Notifications", false, width);
    shown("notification_row_ticket_created");
  }
  // The name is the source followed by the channel: "admin_manual_in_app" is the in-app switch of
  // admin_manual.
  Gtk::Switch* toggle(const std::string& name) { return findAs<Gtk::Switch>("notification_switch_" + name); }
  void screenshot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
};

TEST_F(NotificationSettingsTest, WideTheMatrixNamesTheChannelsAndASwitchIsSavedAtOnce) {
  open(1280);
  auto* inAppTitle = findAs<Gtk::Label>("notification_header_in_app");
  ASSERT_NE(inAppTitle, nullptr);
  EXPECT_EQ(inAppTitle->get_text(), "In-app");
  EXPECT_TRUE(laidOut("notification_description_ticket_created"));
  EXPECT_NE(find("notification_dash_admin_manual_push"), nullptr) << "a channel the source lacks is a dash";
  EXPECT_NE(find("notification_dash_admin_manual_email"), nullptr);
  ASSERT_NE(toggle("admin_manual_in_app"), nullptr);
  EXPECT_TRUE(toggle("admin_manual_in_app")->get_active());
  EXPECT_FALSE(toggle("admin_manual_in_app")->get_sensitive()) << "in-app is always on";
  // The switch has to start off, or finding it on after the click would prove nothing.
  ASSERT_FALSE(toggle("ticket_status_changed_email")->get_active());
  // An active switch isn't enough, because it may turn before the save is done; the saving notice
  // must be gone too. The null check covers a poll made while the switch is missing.
  ASSERT_TRUE(clickOnScreenUntil("notification_switch_ticket_status_changed_email", [this] {
    auto* email = toggle("ticket_status_changed_email");
    return email && email->get_active() && find("notification_settings_saving") == nullptr;
  }));
  // The saving notice also goes away after a failed save, so the absence of an error is what
  // proves success.
  EXPECT_EQ(find("notification_settings_save_error"), nullptr);
  screenshot("notification_settings_1280.png");
}

TEST_F(NotificationSettingsTest, NarrowTheHeaderShowsIconsAndNoRowADescription) {
  // At 599 pixels the window is wider than the limit of 560, yet the matrix is compact: the width
  // compared with the limit is smaller than the window's.
  open(599);
  ASSERT_TRUE(runLoopUntil([this] { return find("notification_settings_matrix_compact") != nullptr; }, kBound));
  shown("notification_row_ticket_created");
  EXPECT_EQ(find("notification_description_ticket_created"), nullptr);
  auto* inAppTitle = findAs<Gtk::Label>("notification_header_in_app");
  ASSERT_NE(inAppTitle, nullptr);
  // The header label still exists under the same name, but its text is no longer the channel's
  // name.
  EXPECT_NE(inAppTitle->get_text(), "In-app");
  screenshot("notification_settings_599.png");
}

TEST_F(NotificationSettingsTest, AFailedSavePutsTheSwitchBackAndSaysSo) {
  // Only the PUT fails, so the preferences load as usual and the switch can be clicked.
  backend_.rest().respond("PUT", "/go-api/notifications/preferences", 500, R"({"message":"storage down"})");
  open(1280);
  ASSERT_FALSE(toggle("ticket_status_changed_email")->get_active());
  // Waits for the error and not for the switch, which ends up where it started and so can't show
  // that anything happened.
  ASSERT_TRUE(clickOnScreenUntil("notification_switch_ticket_status_changed_email",
                                 [this] { return find("notification_settings_save_error") != nullptr; }));
  const std::string text = findAs<Gtk::Label>("notification_settings_save_error")->get_text();
  // The beginning and the end are checked, leaving the cause between them open.
  EXPECT_TRUE(text.starts_with("Could not save a change: ")) << text;
  EXPECT_TRUE(text.ends_with(". The previous value was restored.")) << text;
  ASSERT_NE(toggle("ticket_status_changed_email"), nullptr);
  EXPECT_FALSE(toggle("ticket_status_changed_email")->get_active()) << "the earlier value is back";
  EXPECT_EQ(find("notification_settings_saving"), nullptr);
  screenshot("notification_settings_save_error_1280.png");
}

TEST_F(NotificationSettingsTest, WhileThePreferencesLoadTheProgressIsACentredRowAtTheTopOfTheCard) {
  // Keeps the reply back, so the loading state lasts as long as the checks need.
  test::FakeHold hold;
  backend_.rest().on("GET", "/go-api/notifications/preferences", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"sources":[]})", .hold = hold};
  });
  show("/settings?tab=Notifications", false, 1280);
  shown("notification_settings_spinner");
  Gtk::Widget* spinner = find("notification_settings_spinner");
  const Gtk::Allocation at = spinner->get_allocation();
  const Gtk::Allocation around = spinner->get_parent()->get_allocation();
  // Compares the two centres. Dividing by 2.0 keeps half pixels: a width of 25 gives 12.5, where
  // whole numbers would give 12.
  EXPECT_NEAR(at.get_x() + at.get_width() / 2.0, around.get_x() + around.get_width() / 2.0, 1.0);
  // The spinner sits 24 pixels below its parent's top edge; centred in a tall area it would be
  // much lower.
  EXPECT_NEAR(at.get_y() - around.get_y(), 24, 1) << "the card keeps its own height";
  screenshot("notification_settings_loading_1280.png");
  hold.release();
  ASSERT_TRUE(runLoopUntil([this] { return find("notification_settings_spinner") == nullptr; }, kBound));
}

TEST_F(NotificationSettingsTest, AFailedLoadOffersRetryWhichBringsThePreferences) {
  // Shared between the test and the handler's copy, so clearing the flag later changes what the
  // handler answers from then on.
  auto failing = std::make_shared<bool>(true);
  // The two literals join into one JSON text with a single source that has all three channels.
  const std::string seeded = R"({"sources":[{"source":"ticket_created","label":"Ticket created","description":"",)"
                             R"("channels":["in_app","push","email"],"inApp":true,"push":true,"email":true}]})";
  backend_.rest().on("GET", "/go-api/notifications/preferences", [failing, seeded](const test::FakeRequest&) {
    if (*failing) return test::FakeResponse{.status = 500, .body = R"({"message":"down"})"};
    return test::FakeResponse{.status = 200, .body = seeded};
  });
  show("/settings?tab=Notifications", false, 599);
  shown("notification_settings_error");
  EXPECT_EQ(findAs<Gtk::Label>("notification_settings_error_title")->get_text(),
            "Could not load notification preferences.");
  EXPECT_EQ(find("notification_settings_spinner"), nullptr);
  screenshot("notification_settings_load_error_599.png");
  *failing = false;
  // The flag was cleared before this click, so the retry gets the 200 and the row appears in place
  // of the error.
  ASSERT_TRUE(
      clickOnScreenUntil("notification_settings_retry", [this] { return laidOut("notification_row_ticket_created"); }));
  EXPECT_EQ(find("notification_settings_error"), nullptr);
}

}  // namespace
}  // namespace tessarel::notification_settings_test
