/*
 * Checks the pure helpers of the notification bar (accent, age label, count text) with tables of
 * cases, then builds real bars to check their look and their input. The input test needs a painted
 * window, since it clicks at screen positions: a press on a link in the message must open the link
 * alone, and a press elsewhere, or Return or Space, must count as a tap on the bar.
 */
#include "app/widgets/system_notifications/system_notification_item_banner.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <string>

#include "app/widgets/navigation/system_notification_count_pill.h"
#include "tests/support/fake_browser.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/screen_pointer.h"

namespace tessarel::system_notification_item_banner_test {
namespace {

// The first row pairs critical with maintenance, so it shows that severity wins over type. The
// type decides only in the two info rows.
TEST(SystemNotificationItemBannerTest, TheAccentFollowsSeverityThenMaintenanceThenPrimary) {
  const struct {
    SystemNotificationSeverity severity;
    SystemNotificationType type;
    const char* accent;
  } cases[] = {
      {SystemNotificationSeverity::critical, SystemNotificationType::maintenance, "accent-critical"},
      {SystemNotificationSeverity::warning, SystemNotificationType::announcement, "accent-warning"},
      {SystemNotificationSeverity::info, SystemNotificationType::maintenance, "accent-maintenance"},
      {SystemNotificationSeverity::info, SystemNotificationType::dashboard, "accent-primary"},
  };
  for (const auto& row : cases) {
    SystemNotification n;
    n.severity = row.severity;
    n.type = row.type;
    EXPECT_EQ(systemNotificationAccentClass(n), row.accent) << row.accent;
  }
}

TEST(SystemNotificationItemBannerTest, TheAgeReadsInMinutesHoursDaysThenAsTheLocalDate) {
  const DateTime now = DateTime::utc(2025, 3, 20, 12);
  // Gives the moment so many seconds before now. A negative count lies in the future: before(-30)
  // is 30 seconds after now and must still read "Just now".
  const auto before = [&now](std::int64_t seconds) {
    return DateTime::fromMicrosecondsSinceEpoch(now.microsecondsSinceEpoch() - seconds * 1'000'000, true);
  };
  // Built in local time because the label shows the local date, so the expected 5/3/2025, day
  // first, holds in any time zone. It lies about 15 days before now, past the range of "3d ago".
  const DateTime created = DateTime::local(2025, 3, 5, 12);
  const struct {
    std::optional<DateTime> createdAt;
    std::optional<std::string> label;
  } cases[] = {
      {std::nullopt, std::nullopt}, {before(-30), "Just now"},  {before(59), "Just now"},
      {before(61 * 60), "1h ago"},  {before(5 * 60), "5m ago"}, {before(3 * 86400), "3d ago"},
      {created, "5/3/2025"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(systemNotificationTimestampLabel(row.createdAt, now), row.label) << row.label.value_or("(none)");
  }
}

TEST(SystemNotificationItemBannerTest, EachSizeHasItsInsetsAndTypeAndAnUnknownSizeIsSmall) {
  TESSAREL_REQUIRE_DISPLAY();
  const struct {
    SystemNotificationBarSize size;
    int inset;
    const char* type;
  } cases[] = {
      {SystemNotificationBarSize::small, 12, "body-small"},
      {SystemNotificationBarSize::medium, 16, "title-small"},
      {SystemNotificationBarSize::large, 24, "title-medium"},
      {SystemNotificationBarSize::unknown, 12, "body-small"},
  };
  for (const auto& row : cases) {
    SystemNotification notification;
    notification.id = "n1";
    notification.title = "Title";
    notification.message = "Message";
    notification.barSize = row.size;
    SystemNotificationItemBanner bar(notification);
    auto* message = test::findWidgetAs<Gtk::Label>(bar, "system_notification_message");
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->get_style_context()->has_class(row.type)) << row.type;
    // The inset is a margin on the label's grandparent, so this line depends on how the bar nests
    // its boxes. Another container around the label would break it without any change on screen.
    EXPECT_EQ(message->get_parent()->get_parent()->get_margin_start(), row.inset) << row.type;
  }
}

TEST(SystemNotificationItemBannerTest, ALinkInATappableBarOpensItsTargetAndAPressBesideItTapsTheBar) {
  TESSAREL_REQUIRE_DISPLAY();
  const test::FakeBrowser browser;
  SystemNotification notification;
  notification.id = "n1";
  notification.title = "Support replied";
  notification.message = "Read [the answer](https://support.example.com/tickets/42) when you can.";
  // Declared before the window, so the counter outlives the bar whose onTap holds a reference to
  // it.
  int taps = 0;
  Gtk::Window window;
  window.set_default_size(520, 160);
  auto* bar = Gtk::make_managed<SystemNotificationItemBanner>(
      notification, SystemNotificationItemOptions{.onTap = [&taps] { ++taps; }, .showTimestamp = true});
  window.add(*bar);
  window.show_all();
  auto* message = test::findWidgetAs<Gtk::Label>(*bar, "system_notification_message");
  Gtk::Widget* tap = test::findWidgetByName(*bar, "system_notification_open_n1");
  ASSERT_NE(message, nullptr);
  ASSERT_NE(tap, nullptr);
  // The clicks below are aimed by the label's text and the bar's allocated size, which are not
  // settled until a frame has been drawn.
  ASSERT_TRUE(test::waitForPaintedFrame(*message));

  ASSERT_TRUE(test::clickOnLabelText(*message, "the answer"));
  EXPECT_TRUE(test::runLoopUntil([&] { return browser.opened() == "https://support.example.com/tickets/42\n"; }))
      << "opened: " << browser.opened();
  // Lets a tap that is still queued arrive, since a zero read too early would prove nothing.
  test::pumpEvents();
  EXPECT_EQ(taps, 0) << "the link's press is the link's";

  // Six pixels in from the right edge at half height, clear of the message text.
  ASSERT_TRUE(test::clickOnScreen(*tap, tap->get_allocated_width() - 6, tap->get_allocated_height() / 2));
  EXPECT_TRUE(test::runLoopUntil([&] { return taps == 1; })) << "beside the text the bar takes the press";
  // The whole record is compared, so a further opening added to it would fail here.
  EXPECT_EQ(browser.opened(), "https://support.example.com/tickets/42\n") << "and opens nothing more";

  // From the keyboard, as a button is.
  EXPECT_TRUE(tap->get_can_focus());
  for (const guint key : {GDK_KEY_Return, GDK_KEY_space}) {
    GdkEventKey press{.type = GDK_KEY_PRESS, .keyval = key};
    // The signal is emitted on the tap widget itself, so no keyboard focus is needed, and handled
    // tells whether the widget took the key. The two keys raise the count from 1 to 3.
    gboolean handled = FALSE;
    g_signal_emit_by_name(tap->gobj(), "key-press-event", &press, &handled);
    EXPECT_TRUE(handled);
  }
  EXPECT_EQ(taps, 3);
}

// 99 is the last number shown as it is, and 100 is the first to be cut to "99+".
TEST(SystemNotificationItemBannerTest, TheCountShowsUpTo99) {
  EXPECT_EQ(systemNotificationCountText(7), "7");
  EXPECT_EQ(systemNotificationCountText(99), "99");
  EXPECT_EQ(systemNotificationCountText(100), "99+");
}

}  // namespace
}  // namespace tessarel::system_notification_item_banner_test
