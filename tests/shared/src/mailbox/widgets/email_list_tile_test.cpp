/*
 * Checks one row of the mail list: its chips and markers, the cutting of very long text, the date
 * it shows and the callbacks it fires. Each test copies or uses the shared message and builds
 * tiles straight from it. Only the test of taps and ticks places tiles in a window, because a
 * click needs a laid-out widget; the others read the tile as constructed.
 */
#include "shared/src/mailbox/widgets/email_list_tile.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shared/src/mailbox/widgets/mailbox_dates.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

class EmailListTileTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  MailboxMessage message_{.messageId = "m1",
                          .fromAddress = "ops@harbor.example",
                          .fromName = "Harbor Roofing",
                          .subject = "Roof survey",
                          .snippet = "Photos attached",
                          .attachmentCount = 1,
                          .status = "UNREAD",
                          .receivedAt = DateTime::local(2024, 3, 1, 9, 30),
                          .labels = {"Quotes", "Urgent", "Roofing", "Harbor", "2024"}};
};

TEST_F(EmailListTileTest, FiveLabelsShowThreeChips) {
  EmailListTile tile(message_, test::lightTheme(), {});
  EXPECT_EQ(tile.labelChipCount(), 3);
  EXPECT_NE(test::findWidgetByName(tile, "mailbox_row_unread_dot"), nullptr);
  EXPECT_NE(test::findWidgetByName(tile, "mailbox_row_attachment"), nullptr);
}

// The longest text of a label in `widget`, in bytes.
std::size_t longestLabel(Gtk::Widget& widget) {
  // Descends through every container and keeps the maximum, so one oversized label anywhere in the
  // row is enough to raise the result.
  std::size_t longest = 0;
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) longest = label->get_text().bytes();
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) longest = std::max(longest, longestLabel(*child));
  }
  return longest;
}

TEST_F(EmailListTileTest, ASubjectAndASnippetOfTenMegabytesShowCut) {
  MailboxMessage huge = message_;
  huge.subject = std::string(10 * 1024 * 1024, 's');
  huge.snippet = std::string(10 * 1024 * 1024, 'n');
  huge.fromName = std::string(10 * 1024 * 1024, 'f');
  EmailListTile tile(huge, test::lightTheme(), {});
  // get_text returns the whole stored text even where the screen would show an ellipsis, so this
  // holds only if the text is cut before it reaches the label. The limit applies to subject,
  // snippet and sender name alike.
  EXPECT_LE(longestLabel(tile), 1'100u);
}

TEST_F(EmailListTileTest, AScheduledRowShowsItsScheduledTime) {
  MailboxMessage scheduled = message_;
  scheduled.status = "SCHEDULED";
  scheduled.scheduledAt = DateTime::local(2031, 7, 4, 8, 0);
  EXPECT_EQ(EmailListTile(scheduled, test::lightTheme(), {}).dateText(), formatMailboxListDate(*scheduled.scheduledAt));
  EXPECT_EQ(EmailListTile(message_, test::lightTheme(), {}).dateText(), formatMailboxListDate(message_.receivedAt));
  // A scheduled time alone changes nothing: the status is still UNREAD, so the row keeps the
  // received date.
  MailboxMessage unscheduled = message_;
  unscheduled.scheduledAt = DateTime::local(2031, 7, 4, 8, 0);
  EXPECT_EQ(EmailListTile(unscheduled, test::lightTheme(), {}).dateText(), formatMailboxListDate(message_.receivedAt));
}

TEST_F(EmailListTileTest, ATapOpensAndTheStarAndTickReportThemselves) {
  int taps = 0;
  int stars = 0;
  std::vector<bool> ticks;
  EmailListTile browsing(message_, test::lightTheme(),
                         {.onTap = [&taps] { ++taps; }, .onToggleStar = [&stars] { ++stars; }});
  EmailListTile selecting(message_, test::lightTheme(),
                          {.selectionMode = true, .isSelected = false, .onSelectedChanged = [&ticks](bool selected) {
                             ticks.push_back(selected);
                           }});
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL);
  column.pack_start(browsing, Gtk::PACK_SHRINK);
  column.pack_start(selecting, Gtk::PACK_SHRINK);
  Gtk::Window window;
  window.set_default_size(380, 300);
  window.add(column);
  window.show_all();
  test::pumpEvents();

  test::clickAt(browsing, 200, 30);
  EXPECT_EQ(taps, 1);
  auto* star = test::findWidgetAs<Gtk::Button>(browsing, "mailbox_row_star");
  ASSERT_NE(star, nullptr);
  star->clicked();
  EXPECT_EQ(stars, 1);
  // The star must not count as a tap on the row, so taps stays at 1.
  EXPECT_EQ(taps, 1);

  // In selection mode the check box appears and the avatar is left out.
  EXPECT_EQ(test::findWidgetByName(selecting, "sender_avatar"), nullptr);
  auto* tick = test::findWidgetAs<Gtk::CheckButton>(selecting, "mailbox_row_select");
  ASSERT_NE(tick, nullptr);
  // Changing the state makes GTK emit the toggled signal, which must reach the callback once, with
  // the new value.
  tick->set_active(true);
  EXPECT_EQ(ticks, std::vector<bool>{true});
  static_cast<void>(test::saveScreenshot(column, "mailbox_list_tiles"));
}

}  // namespace
}  // namespace tessarel
