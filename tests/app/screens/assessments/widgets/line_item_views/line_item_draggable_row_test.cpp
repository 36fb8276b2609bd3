// A draggable row in a real window: the intent of a drag over it from the pointer's height, the refusal, and what a
// drop calls. GTK's own drag grabs the display's pointer, which other tests share: the row is driven through what
// its motion and drop handlers do.

#include "app/screens/assessments/widgets/line_item_views/line_item_draggable_row.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"

namespace tessarel::line_item_draggable_row_test {
namespace {

using Texts = std::vector<std::string>;

// Drives one bound row directly through dragMotion, dragDrop, dragLeave and setHovered, with no
// real GTK drag. SetUp binds item T with drop rules that accept D, and each accepted drop appends
// a line to calls_. The cases then compare the intent returned, the named indicator widgets and
// the row's look with that list. Layout changes need settle() before a widget's presence is read,
// while intents and looks can also be read straight after the call.
class LineItemDraggableRowTest : public test::LineItemViewWindowTest {
 protected:
  void SetUp() override {
    test::LineItemViewWindowTest::SetUp();
    // The fixed height makes the pointer heights in the cases meaningful: 10, 24 and 40 fall in
    // the top, middle and bottom of 48. The width of -1 is left to GTK.
    card_.set_size_request(-1, 48);
    row_.setChild(card_);
    auto items = test::itemsFrom(R"([{"id":"T","name":"Target"},{"id":"D","name":"Dragged"}])");
    // The two rules differ on purpose: child-of-T may be placed beside the row but not on it,
    // while T is refused by both. Both drop callbacks write to one list, so a case can check which
    // of them ran and in what order.
    row_.bind(
        items[0], {items[0]},
        {.canDropRelativeTo = [](const std::string& id) { return id != "T"; },
         .canDropOnParent = [](const std::string& id) { return id != "T" && id != "child-of-T"; },
         .onDropRelativeTo = [this](const std::string& id,
                                    LineItemDropPosition position) { calls_.push_back(id + " " + toString(position)); },
         .onDropOnParent = [this](const std::string& id) { calls_.push_back(id + " onto"); }},
        false);
    show(row_, 900, 200);
  }

  Gtk::Label card_{"Target"};
  LineItemDraggableRow row_;
  Texts calls_;
};

TEST_F(LineItemDraggableRowTest, TheDragsHeightInA48PxRowPlacesAboveMakesAChildOrPlacesBelow) {
  ASSERT_EQ(row_.get_allocated_height(), 48);
  EXPECT_EQ(row_.dragMotion("D", 10), LineItemDropIntent::above);
  settle();
  EXPECT_TRUE(shown("line_item_insertion_line"));
  EXPECT_EQ(row_.dragMotion("D", 24), LineItemDropIntent::makeChild);
  settle();
  EXPECT_TRUE(shown("line_item_drop_badge"));
  EXPECT_FALSE(shown("line_item_insertion_line"));
  EXPECT_TRUE(test::saveScreenshot(window_, "line_item_row_make_subitem"));
  EXPECT_EQ(row_.dragMotion("D", 40), LineItemDropIntent::below);
  settle();
  EXPECT_TRUE(test::saveScreenshot(window_, "line_item_row_insertion_below"));
  // Leaving must take away whichever indicator the last motion put up, here the line for below.
  row_.dragLeave();
  settle();
  EXPECT_FALSE(shown("line_item_insertion_line"));
  EXPECT_FALSE(shown("line_item_drop_badge"));
}

TEST_F(LineItemDraggableRowTest, ARefusedDragShowsTheErrorBorderAndDropsNothing) {
  EXPECT_EQ(row_.dragMotion("T", 24), std::nullopt);
  settle();
  EXPECT_EQ(row_.look().border.alpha(), 170);
  EXPECT_EQ(row_.look().border.red(), ThemeStyleProvider::currentTheme().colorScheme.error.red());
  EXPECT_TRUE(test::saveScreenshot(window_, "line_item_row_refused"));
  EXPECT_FALSE(row_.dragDrop("T", 24));
  // This id passes canDropRelativeTo, so only canDropOnParent can turn it away at height 24.
  EXPECT_FALSE(row_.dragDrop("child-of-T", 24)) << "the middle refuses a drop that would make a cycle";
  EXPECT_TRUE(calls_.empty());
}

TEST_F(LineItemDraggableRowTest, ADropCallsTheListForItsIntentAndClearsTheLook) {
  EXPECT_TRUE(row_.dragDrop("D", 5));
  EXPECT_TRUE(row_.dragDrop("D", 24));
  // 47 is the last pixel of the 48 px row and still counts as below.
  EXPECT_TRUE(row_.dragDrop("D", 47));
  EXPECT_EQ(calls_, (Texts{"D _LineItemDropPosition.above", "D onto", "D _LineItemDropPosition.below"}));
  EXPECT_EQ(row_.dropIntent(), std::nullopt);
}

TEST_F(LineItemDraggableRowTest, HoveringBringsTheHandleToFullStrengthAndAnotherItemResetsIt) {
  row_.setHovered(true);
  EXPECT_TRUE(row_.handle().inputs().active);
  EXPECT_EQ(row_.look().fill.alpha(), 28);
  auto other = test::itemsFrom(R"([{"id":"O"}])");
  // The row is bound to O while still hovered, with no setHovered(false) in between, so bind
  // itself has to clear the hover state.
  row_.bind(other[0], {other[0]}, {}, false);
  EXPECT_FALSE(row_.handle().inputs().active);
  EXPECT_EQ(row_.look().fill.alpha(), 0);
}

}  // namespace
}  // namespace tessarel::line_item_draggable_row_test
