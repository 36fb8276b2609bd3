/*
 * Checks a card that fades and scales in over 300 ms and can run back from any point, calling back
 * once it has reached zero. A virtual clock drives it: each step advances clock_ and then runs
 * frames, so progress values are exact.
 */
#include "app/screens/assessments/widgets/image_views/dialog_entry_card.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "platform/async/clock.h"
#include "tests/app/screens/assessments/widgets/image_views/image_views_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::dialog_entry_card_test {
namespace {

class DialogEntryCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    scopedClock_ = std::make_unique<platform::ScopedClock>(clock_);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(400, 300);
    card_ = Gtk::make_managed<DialogEntryCard>(DialogEntryKind::damageItemInput);
    card_->add(*Gtk::make_managed<Gtk::Label>("card"));
    window_->add(*card_);
    window_->show_all();
    test::pumpEvents();
  }
  void TearDown() override {
    // The window is destroyed while the virtual clock is still installed, so the card never sees
    // another clock.
    window_.reset();
    scopedClock_.reset();
  }
  void frames() { EXPECT_TRUE(test::runFrames(*window_)); }

  platform::VirtualClock clock_{1767225600000};
  std::unique_ptr<platform::ScopedClock> scopedClock_;
  std::unique_ptr<Gtk::Window> window_;
  DialogEntryCard* card_ = nullptr;
};

TEST_F(DialogEntryCardTest, TheCardEntersOnTheClockAndRunsBackFromWhereItIsBeforeTheCallback) {
  card_->start();
  EXPECT_DOUBLE_EQ(card_->look().scale, 0.7);
  EXPECT_DOUBLE_EQ(card_->look().opacity, 0);
  clock_.advance(std::chrono::milliseconds(150));
  frames();
  EXPECT_DOUBLE_EQ(card_->progress(), 0.5);

  int done = 0;
  card_->runBack([&] { ++done; });
  // Adding 10 instead of 1 tells the callbacks apart: a final 1 means only the first ran, 11 that
  // both did.
  card_->runBack([&] { done += 10; });
  EXPECT_TRUE(card_->runningBack());
  // The run back from 0.5 takes 150 ms, so half of that leaves 0.25, and the callback has to wait.
  clock_.advance(std::chrono::milliseconds(75));
  frames();
  EXPECT_DOUBLE_EQ(card_->progress(), 0.25);
  EXPECT_EQ(done, 0);
  clock_.advance(std::chrono::milliseconds(75));
  frames();
  EXPECT_DOUBLE_EQ(card_->progress(), 0);
  EXPECT_EQ(done, 1);
  // More time after the end must not fire the callback again.
  clock_.advance(std::chrono::milliseconds(300));
  frames();
  EXPECT_EQ(done, 1);
}

TEST_F(DialogEntryCardTest, AtRestTheCardIsWholeAndOpaque) {
  card_->start();
  clock_.advance(std::chrono::milliseconds(300));
  frames();
  EXPECT_DOUBLE_EQ(card_->look().scale, 1);
  EXPECT_DOUBLE_EQ(card_->look().opacity, 1);
  // A card left transparent would render as a single colour, which the look() values alone would
  // not reveal.
  EXPECT_FALSE(test::isOneFlatColour(test::renderWidget(*window_)));
}

}  // namespace
}  // namespace tessarel::dialog_entry_card_test
