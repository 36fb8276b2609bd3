// The notifications as the demo account meets them over the development backend: the dashboard's bars, the bell's
// count and its popover at a wide width, the drawer row and the dialog at a narrow one.
#include <gtkmm/label.h>

#include <string>

#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/fake_browser.h"
#include "tests/support/screen_pointer.h"
#include "tools/dev_backend/system_notification_replies.h"

namespace tessarel {
namespace {

using test::kBound;
using test::runLoopUntil;

// Drives the notification widgets of a signed-in window with real pointer clicks and checks what
// they show, where they lead and what the backend's replies change. The constructor sets up the
// backend's notification replies before the base's SetUp signs in, and each test then opens its
// own window with show. From there a test waits with shown, pillIn or clickOnScreenUntil before it
// asks find or laidOut, which look once and do not wait. The width given to show picks the way in:
// the bell at 1280, the drawer at 700.
class SystemNotificationsWindowTest : public test::SignedInWindowTest {
 protected:
  // The base fixture builds its backend with system notifications off, so they are added here.
  // backend_ is a base member and already exists at this point. The predicate accepts a request
  // only when its Authorization header is present and not empty.
  SystemNotificationsWindowTest() {
    devbackend::serveSystemNotifications(backend_.rest(), backend_.store(), [](const test::FakeRequest& request) {
      return !request.headers.get("Authorization").value_or("").empty();
    });
  }

  // The text of the count pill inside the named control, once it shows one.
  std::string pillIn(const std::string& owner) {
    // Looked up anew on each pass, as the control or its pill may be built again meanwhile. The
    // result of the wait is not checked here: with no pill after kBound the caller gets "" and its
    // own comparison fails.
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
  // Asked only after the three expected bars are on screen: find does not wait, so a null before
  // then would prove nothing.
  EXPECT_EQ(find("system_notification_banner_notice-timed"), nullptr) << "its window opens later";
  EXPECT_EQ(find("system_notification_banner_notice-draft"), nullptr);
  // One more than the three bars: the count follows the unread items of the bell's list, the
  // question among them, so opening it below leaves 3.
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
  // The wait above accepts any query after the path; the exact one is compared here, so a wrong
  // query fails at once with both texts printed.
  EXPECT_EQ(location(), "/assessments/asm-1001?chat=1&question=question-1001-downpipe");
  EXPECT_EQ(pillIn("system_notification_menu_button"), "3") << "the question was marked read";
  EXPECT_TRUE(runLoopUntil([&] { return find("system_notification_popover") == nullptr; }, kBound));
}

TEST_F(SystemNotificationsWindowTest, UnreadItemsHaveDotsAFailedClearAllSaysSoAndAClearedListIsEmptyWithoutAPill) {
  show("/dashboard", false, 1280);
  EXPECT_EQ(pillIn("system_notification_menu_button"), "4");
  ASSERT_TRUE(
      clickOnScreenUntil("system_notification_menu_button", [&] { return laidOut("system_notification_popover"); }));
  Gtk::Widget& welcome = shown("system_notification_item_notice-welcome");
  EXPECT_NE(test::findWidgetByName(welcome, "system_notification_unread_dot"), nullptr);
  // A null counts here because the item itself is already shown, so its row has been built.
  EXPECT_EQ(find("system_notification_open_notice-welcome"), nullptr) << "it leads nowhere, so it takes no tap";
  EXPECT_NE(find("system_notification_open_pn-ticket"), nullptr) << "its action URL";
  EXPECT_EQ(find("system_notification_popover")->get_allocated_width(), 360);

  // Only this route is made to fail, so the list still loads. The reply has to take the place of
  // the one the constructor registered, and serving the notifications again further down puts the
  // working one back.
  backend_.rest().on("POST", "/go-api/notifications/me/dismiss-all",
                     [](const test::FakeRequest&) { return test::FakeResponse{.status = 500, .body = "{}"}; });
  ASSERT_TRUE(
      clickOnScreenUntil("system_notification_clear_all", [&] { return toasted("Could not clear notifications."); }));
  // The failed request leaves the deliveries in the list, while the notices go without the
  // backend's agreement.
  shown("system_notification_item_pn-question");
  EXPECT_EQ(find("system_notification_item_notice-welcome"), nullptr) << "the notices stay dismissed on the device";
  EXPECT_TRUE(laidOut("system_notification_banner_notice-welcome"))
      << "clearing dismisses from the list: the dashboard's bars show what applies now, dismissed or not";

  // A backend that works again, with the deliveries as they were.
  devbackend::serveSystemNotifications(backend_.rest(), backend_.store(),
                                       [](const test::FakeRequest&) { return true; });
  ASSERT_TRUE(
      clickOnScreenUntil("system_notification_clear_all", [&] { return laidOut("system_notification_empty"); }));
  EXPECT_EQ(findAs<Gtk::Label>("system_notification_empty")->get_text(), "No active notifications.");
  EXPECT_FALSE(laidOut("system_notification_clear_all"));
  // pillIn would not do here: it waits for a visible pill and would use up the whole bound. The
  // label stays in the button and is only hidden, so the check wants it found and not visible.
  EXPECT_TRUE(runLoopUntil(
      [&] {
        auto* pill =
            test::findWidgetAs<Gtk::Label>(*find("system_notification_menu_button"), "system_notification_count_pill");
        return pill && !pill->get_visible();
      },
      kBound))
      << "no pill at 0";
}

TEST_F(SystemNotificationsWindowTest, NarrowWindowsOpenTheListFromTheDrawerAsADialogThatLeadsToThePreferences) {
  show("/dashboard", false, 700);
  shown("system_notification_banner_notice-welcome");
  ASSERT_TRUE(clickOnScreenUntil("app_bar_menu", [&] { return laidOut("drawer_notifications"); }));
  // The pill is searched for inside the drawer's row, so one of the same name elsewhere in the
  // window is not taken for it.
  EXPECT_EQ(pillIn("drawer_notifications"), "4");
  EXPECT_TRUE(test::saveScreenshot(*window_, "system_notifications_drawer_700"));
  ASSERT_TRUE(clickOnScreenUntil("drawer_notifications", [&] { return laidOut("system_notification_dialog"); }));
  shown("system_notification_open_pn-ticket");
  EXPECT_TRUE(test::saveScreenshot(*window_, "system_notifications_dialog_700"));
  ASSERT_TRUE(clickOnScreenUntil("system_notification_preferences",
                                 [&] { return location() == "/settings?tab=Notifications"; }));
  EXPECT_TRUE(runLoopUntil([&] { return find("system_notification_dialog") == nullptr; }, kBound));
}

// Where a notification leads outside the application, the desktop's browser opens it: a link in a dashboard bar, a
// link in a list item (the item itself leads elsewhere), and the support reply's page from the popover and from the
// narrow window's dialog.
TEST_F(SystemNotificationsWindowTest, LinksAndOutsideTargetsOpenInTheBrowserFromTheBarsThePopoverAndTheDialog) {
  const test::FakeBrowser browser;
  show("/dashboard", false, 1280);
  Gtk::Widget& note = shown("system_notification_banner_notice-dashboard");
  auto* message = test::findWidgetAs<Gtk::Label>(note, "system_notification_message");
  ASSERT_NE(message, nullptr);
  ASSERT_TRUE(test::waitForPaintedFrame(*message));
  ASSERT_TRUE(test::clickOnLabelText(*message, "what changed"));
  // The fake browser's record grows by one line for each address opened. Equality with a single
  // line shows that the click opened the link once and nothing else.
  ASSERT_TRUE(runLoopUntil([&] { return browser.opened() == "https://www.example.com/rates\n"; }, kBound))
      << browser.opened();

  ASSERT_TRUE(
      clickOnScreenUntil("system_notification_menu_button", [&] { return laidOut("system_notification_popover"); }));
  // The record already holds the bar's link, so only its end is compared. The item goes away with
  // the popover, and clickOnScreenUntil then waits instead of clicking again.
  ASSERT_TRUE(clickOnScreenUntil("system_notification_open_pn-ticket", [&] {
    return browser.opened().ends_with("https://support.example.com/tickets/42\n");
  })) << browser.opened();
  EXPECT_EQ(location(), "/dashboard");
  EXPECT_TRUE(runLoopUntil([&] { return find("system_notification_popover") == nullptr; }, kBound));

  // The same window is narrowed, so the browser's record carries on. No wait for the width is
  // needed: the next click first waits for the menu button to be drawn.
  window_->resize(700, 900);
  ASSERT_TRUE(clickOnScreenUntil("app_bar_menu", [&] { return laidOut("drawer_notifications"); }));
  ASSERT_TRUE(clickOnScreenUntil("drawer_notifications", [&] { return laidOut("system_notification_dialog"); }));
  // The whole record is compared, as its end already matched after the popover's click. The bar's
  // link once and the ticket twice make three lines; a further opening would fail the test.
  ASSERT_TRUE(clickOnScreenUntil("system_notification_open_pn-ticket", [&] {
    return browser.opened() ==
           "https://www.example.com/rates\nhttps://support.example.com/tickets/42\n"
           "https://support.example.com/tickets/42\n";
  })) << browser.opened();
}

}  // namespace
}  // namespace tessarel
