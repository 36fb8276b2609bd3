// The notifications as the demo account meets them over the development backend: the dashboard's bars, the bell's
// count and its popover at a wide width, the drawer row and the dialog at a narrow one.
#include <gtkmm/label.h>

#include <string>

#include "tests/app/routes/signed_in_window_fixture.h"
#include "tools/dev_backend/system_notification_replies.h"

namespace tessarel {
namespace {

using test::kBound;
using test::runLoopUntil;

class SystemNotificationsWindowTest : public test::SignedInWindowTest {
 protected:
  SystemNotificationsWindowTest() {
    devbackend::serveSystemNotifications(backend_.rest(), [](const test::FakeRequest& request) {
      return !request.headers.get("Authorization").value_or("").empty();
    });
  }

  // The text of the count pill inside the named control, once it shows one.
  std::string pillIn(const std::string& owner) {
    Gtk::Label* pill = nullptr;
    runLoopUntil(
        [&] {
          Gtk::Widget* control = find(owner);
          pill = control ? test::findWidgetAs<Gtk::Label>(*control, "system_notification_count_pill") : nullptr;
          return pill && pill->get_visible() && !pill->get_text().empty();
        },
        kBound);
    return pill ? std::string(pill->get_text()) : std::string();
  }
};

TEST_F(SystemNotificationsWindowTest, TheDashboardShowsTheNoticesAndTheBellListsAndOpensTheQuestion) {
  show("/dashboard", false, 1280);
  for (const char* id : {"notice-welcome", "notice-maintenance", "notice-dashboard"}) {
    shown(std::string("system_notification_banner_") + id);
  }
  EXPECT_EQ(find("system_notification_banner_notice-timed"), nullptr) << "its window opens later";
  EXPECT_EQ(find("system_notification_banner_notice-draft"), nullptr);
  EXPECT_EQ(pillIn("system_notification_menu_button"), "4");
  EXPECT_TRUE(test::saveScreenshot(*window_, "system_notifications_banner_1280"));
  ASSERT_TRUE(
      clickOnScreenUntil("system_notification_menu_button", [&] { return laidOut("system_notification_popover"); }));
  shown("system_notification_open_pn-question");
  EXPECT_TRUE(laidOut("system_notification_clear_all"));
  EXPECT_TRUE(test::saveScreenshot(*window_, "system_notifications_popover_1280"));
  // By the pointer, at the item's centre: the list is as tall as its items, so the last one is whole on screen.
  ASSERT_TRUE(clickOnScreenUntil("system_notification_open_pn-question",
                                 [&] { return location().starts_with("/assessments/asm-1001"); }));
  EXPECT_EQ(location(), "/assessments/asm-1001?chat=1&question=question-1001-downpipe");
  EXPECT_EQ(pillIn("system_notification_menu_button"), "3") << "the question was marked read";
  EXPECT_TRUE(runLoopUntil([&] { return find("system_notification_popover") == nullptr; }, kBound));
}

TEST_F(SystemNotificationsWindowTest, NarrowWindowsOpenTheListFromTheDrawerAsADialogThatLeadsToThePreferences) {
  show("/dashboard", false, 700);
  shown("system_notification_banner_notice-welcome");
  ASSERT_TRUE(clickOnScreenUntil("app_bar_menu", [&] { return laidOut("drawer_notifications"); }));
  EXPECT_EQ(pillIn("drawer_notifications"), "4");
  EXPECT_TRUE(test::saveScreenshot(*window_, "system_notifications_drawer_700"));
  ASSERT_TRUE(clickOnScreenUntil("drawer_notifications", [&] { return laidOut("system_notification_dialog"); }));
  shown("system_notification_open_pn-ticket");
  EXPECT_TRUE(test::saveScreenshot(*window_, "system_notifications_dialog_700"));
  ASSERT_TRUE(clickOnScreenUntil("system_notification_preferences",
                                 [&] { return location() == "/settings?tab=Notifications"; }));
  EXPECT_TRUE(runLoopUntil([&] { return find("system_notification_dialog") == nullptr; }, kBound));
}

}  // namespace
}  // namespace tessarel
