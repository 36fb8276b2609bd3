/*
 * Checks how a long text is fed into a text view over many main loop turns. While the text still
 * ends inside the visible area, a turn adds at most one small step; after that, larger slices
 * follow. The first test drives the loop turn by turn to measure this, and the second checks that
 * pieces are cut between characters and that the buffer ends up with the whole text.
 */
#include "shared/src/widgets/text_buffer_feed.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <string>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::text_buffer_feed_test {
namespace {

// GtkFirst is a base class, so it is constructed before the window, scroller and view members.
class TextBufferFeedTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    view_.set_wrap_mode(Gtk::WRAP_WORD);
    scroller_.add(view_);
    window_.add(scroller_);
    window_.set_default_size(400, 1000);
    window_.show_all();
    // The feed depends on how much of the view is filled, so the view needs its real height before
    // a test starts. A view without an allocation would count as full at once.
    ASSERT_TRUE(test::runLoopUntil([&] { return view_.get_mapped() && view_.get_allocated_height() > 100; }));
    test::pumpEvents();
  }

  [[nodiscard]] bool textReachesBelowView() {
    Gdk::Rectangle visible;
    view_.get_visible_rect(visible);
    Gdk::Rectangle end;
    view_.get_iter_location(view_.get_buffer()->end(), end);
    // Both rectangles are in buffer coordinates, so they compare without conversion. The text
    // reaches below once the top of its end position is at or past the lower edge.
    return end.get_y() >= visible.get_y() + visible.get_height();
  }

  [[nodiscard]] std::string shown() const { return view_.get_buffer()->get_text(true); }

  Gtk::Window window_;
  Gtk::ScrolledWindow scroller_;
  Gtk::TextView view_;
};

std::string feedLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += "Line " + std::to_string(i) + " of the schedule, long enough to wrap in a narrow view of the notes.\n";
  }
  return text;
}

TEST_F(TextBufferFeedTest, UntilTheTextReachesBelowTheViewEachTurnPutsInOneSmallStep) {
  const std::string text = feedLines(4000);
  TextFeed feed;
  feed.add(text, {});
  bool done = false;
  TextBufferFeed feeding(view_, std::move(feed), {}, {}, [&] { done = true; });
  // The text is ASCII, so its characters are its bytes.
  int before = 0;
  int largestLeadInStep = 0;
  int largestTurn = 0;
  int leadInTurns = 0;
  // The turn limit ends the loop if the feed never finishes, and the check on done then fails
  // instead of the test hanging.
  for (int turn = 0; !done && turn < 100000; ++turn) {
    // Read before the turn runs, so the step that pushes the text past the edge still counts as a
    // small one.
    const bool filled = textReachesBelowView();
    // Runs one non-blocking iteration, which may do other work and add no text; such turns are not
    // counted as steps.
    g_main_context_iteration(nullptr, FALSE);
    const int added = view_.get_buffer()->get_char_count() - before;
    before += added;
    largestTurn = std::max(largestTurn, added);
    if (!filled) {
      largestLeadInStep = std::max(largestLeadInStep, added);
      if (added > 0) ++leadInTurns;
    }
  }
  ASSERT_TRUE(done);
  EXPECT_EQ(shown(), text);
  EXPECT_GT(leadInTurns, 1) << "a view 1,000 pixels high takes more than one step to fill";
  EXPECT_LE(largestLeadInStep, static_cast<int>(TextBufferFeed::kLeadInStepBytes));
  EXPECT_GT(largestTurn, static_cast<int>(TextBufferFeed::kLeadInStepBytes)) << "then timed slices take over";
}

TEST_F(TextBufferFeedTest, TextOfLongCharactersIsNeverCutInsideOne) {
  // Three-byte characters do not divide a piece's length: the rooms left at the ends of pieces are shorter than one.
  std::string text;
  // 49 euro signs of three bytes and a newline make 148 bytes per line, and 800 such lines span
  // many cuts.
  for (int i = 0; i < 40000; ++i) text += i % 50 == 49 ? "\n" : "€";
  TextFeed feed;
  feed.add("ab", {"strong"});
  feed.add(text, {});
  feed.add("€€", {});
  for (const TextFeed::Piece& piece : feed.pieces) {
    EXPECT_TRUE(g_utf8_validate(piece.text.data(), static_cast<gssize>(piece.text.size()), nullptr));
    EXPECT_LE(piece.text.size(), TextFeed::kMaxPieceBytes);
  }
  // The tag must be in the table before the feed starts, since the callback below finds it by name
  // and would otherwise return an empty pointer.
  view_.get_buffer()->get_tag_table()->add(Gtk::TextTag::create("strong"));
  bool done = false;
  TextBufferFeed feeding(
      view_, std::move(feed),
      [&](const std::string& name) { return view_.get_buffer()->get_tag_table()->lookup(name); }, {},
      [&] { done = true; });
  ASSERT_TRUE(test::runLoopUntil([&] { return done; }));
  EXPECT_EQ(shown(), "ab" + text + "€€");
}

}  // namespace
}  // namespace tessarel::text_buffer_feed_test
