/*
 * Drives the editing state of a single detail row through presses, submits, lost focus and address
 * picks, and records what it would save. A row starts closed, opens on a double press, and reads
 * its text through a callback when it saves. Address rows add timing: leaving the editor delays
 * the save, and a picked suggestion briefly blocks submits. A virtual clock moves those timers by
 * exact milliseconds, so no test waits in real time.
 */
#include "app/services/providers/property_detail_row_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tessarel {
namespace {

class DetailRowEditingTest : public ::testing::Test {
 protected:
  // The callbacks capture the fixture, so the row sees `text_` as it is at the moment of saving.
  // Tests can therefore change the text after editing has begun.
  DetailRowEditing row(EditableFieldType field) {
    return DetailRowEditing(
        field,
        {.text = [this] { return text_; },
         .onChange = [this] { ++changes_; },
         .onSave = [this](std::string key, Json value) { saves_.emplace_back(std::move(key), std::move(value)); }});
  }

  // The clock must be declared before the object that installs it: members are built in this order
  // and destroyed in reverse, so the clock outlives its installation.
  platform::VirtualClock clock_{0};
  platform::ScopedClock installed_{clock_};
  std::string text_ = "1975";
  int changes_ = 0;
  std::vector<std::pair<std::string, Json>> saves_;
};

TEST_F(DetailRowEditingTest, OnlyADoublePressEditsAndEachEditSavesOnce) {
  DetailRowEditing year = row(EditableFieldType::yearBuilt);
  year.submitted();
  EXPECT_TRUE(saves_.empty()) << "nothing is saved before editing";
  year.doublePressed();
  EXPECT_TRUE(year.editing());
  year.submitted();
  // Closing an editor also takes its focus away, so this event follows a submit. It must find the
  // row closed, or the year would be saved twice.
  year.focusLost();
  ASSERT_EQ(saves_.size(), 1U);
  EXPECT_EQ(saves_[0], (std::pair<std::string, Json>{"yearBuilt", 1975}));
  EXPECT_FALSE(year.editing());
  // One change is reported on opening and one on closing; the ignored submit before them and the
  // late focus loss add none.
  EXPECT_EQ(changes_, 2);

  DetailRowEditing description = row(EditableFieldType::description);
  EXPECT_FALSE(description.enterSaves());
  EXPECT_TRUE(year.enterSaves());

  DetailRowEditing type = row(EditableFieldType::propertyType);
  type.doublePressed();
  type.tappedOutside();
  type.focusLost();
  EXPECT_TRUE(type.editing()) << "the type row stays open until a pick";
  type.typePicked(PropertyType::industrial);
  EXPECT_EQ(saves_.back(), (std::pair<std::string, Json>{"propertyType", "INDUSTRIAL"}));
}

TEST_F(DetailRowEditingTest, ASubmitWithinTheGuardOfAPickSavesNothingLaterThePickedText) {
  DetailRowEditing address = row(EditableFieldType::address);
  address.doublePressed();
  text_ = "1 Queen St, Auckland";
  address.addressPicked();
  address.submitted();
  EXPECT_TRUE(saves_.empty());
  EXPECT_TRUE(address.editing());
  // The guard lasts 100 ms from the pick. Submits at 0 and 99 ms are swallowed and leave the row
  // open, and the one at 100 ms goes through.
  clock_.advance(std::chrono::milliseconds(99));
  address.submitted();
  EXPECT_TRUE(saves_.empty());
  clock_.advance(std::chrono::milliseconds(1));
  address.submitted();
  ASSERT_EQ(saves_.size(), 1U);
  EXPECT_EQ(saves_[0], (std::pair<std::string, Json>{"address", "1 Queen St, Auckland"}));
}

TEST_F(DetailRowEditingTest, TheAddressWaitsAfterATapOutsideOrALostFocus) {
  struct Case {
    bool tap;
    std::chrono::milliseconds delay;
  };
  for (const Case& c :
       {Case{true, DetailRowEditing::kTapOutsideDelay}, Case{false, DetailRowEditing::kFocusLossDelay}}) {
    saves_.clear();
    DetailRowEditing address = row(EditableFieldType::address);
    address.doublePressed();
    c.tap ? address.tappedOutside() : address.focusLost();
    clock_.advance(c.delay - std::chrono::milliseconds(1));
    EXPECT_TRUE(saves_.empty()) << c.tap;
    clock_.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(saves_.size(), 1U) << c.tap;

    // The click on a suggestion first leaves the editor, then picks: the delayed save is skipped and the hold ends
    // with it.
    saves_.clear();
    address.doublePressed();
    c.tap ? address.tappedOutside() : address.focusLost();
    // The pick arrives 10 ms before the delayed save is due, so its guard is still active at that
    // moment and the save is dropped.
    clock_.advance(c.delay - std::chrono::milliseconds(10));
    address.addressPicked();
    clock_.advance(std::chrono::milliseconds(10));
    EXPECT_TRUE(saves_.empty()) << c.tap;
    EXPECT_FALSE(address.guardingPick());
    // Just 10 ms have passed since the pick, well short of the 100 ms guard. This submit can save
    // because the dropped save has already released the guard.
    address.submitted();
    EXPECT_EQ(saves_.size(), 1U) << c.tap;
  }
}

TEST_F(DetailRowEditingTest, ARowGoneCancelsItsTimers) {
  {
    DetailRowEditing address = row(EditableFieldType::address);
    address.doublePressed();
    address.addressPicked();
    // The row leaves scope with the pick guard and the delayed save outstanding. Its destructor
    // must cancel both, or a timer would later call into a destroyed row.
    address.focusLost();
  }
  clock_.advance(std::chrono::milliseconds(500));
  EXPECT_TRUE(saves_.empty());
  EXPECT_FALSE(clock_.hasPendingTimers());
}

}  // namespace
}  // namespace tessarel
