/*
 * Walks the delete confirmation from its idle state to the deleting state, where the label changes
 * and cancelling is refused. The other tests check the summary line, which is built from a tag
 * made by damageTagsOf, and the fixed dialog texts.
 */
#include "app/services/images/delete_damage_item_state.h"

#include <gtest/gtest.h>

#include "app/services/images/damage_item_input_form.h"

namespace tessarel::delete_damage_item_state_test {
namespace {

TEST(DeleteDamageItemStateTest, ConfirmsOnceAndThenRefusesCancels) {
  DeleteDamageItemState state;
  EXPECT_TRUE(state.mayCancel());
  EXPECT_EQ(state.deleteLabel(), "Delete");
  EXPECT_TRUE(state.confirm());
  // The second call returns false and leaves the state deleting, so a caller that starts the
  // delete on true starts it once even when Enter or the button is pressed twice.
  EXPECT_FALSE(state.confirm());
  EXPECT_FALSE(state.mayCancel());
  EXPECT_TRUE(state.deleting());
  EXPECT_EQ(state.deleteLabel(), "Deleting...");
}

TEST(DeleteDamageItemStateTest, AnUnnamedItemShowsTheTagDefaults) {
  // Without payouts the three items keep their order, so c has index 2 and is named "Damage 3".
  const auto tags = damageTagsOf(
      {std::make_shared<DamageItem>("a"), std::make_shared<DamageItem>("b"), std::make_shared<DamageItem>("c")});
  EXPECT_EQ(tags[2].name, "Damage 3");
  EXPECT_EQ(deleteDamageItemSummary(tags[2]), "Type: Unknown \u2022 Severity: Unknown");
}

TEST(DeleteDamageItemStateTest, TheTextsReadAsWritten) {
  EXPECT_EQ(kDeleteDamageItemTitle, "Delete Damage Item");
  EXPECT_EQ(kDeleteDamageItemSubtitle, "This action cannot be undone");
  EXPECT_EQ(kDeleteDamageItemQuestion, "Are you sure you want to delete this damage item? This will also remove:");
  EXPECT_EQ(kDeleteDamageItemConsequences[0], "All associated line items and cost data");
  EXPECT_EQ(kDeleteDamageItemConsequences[1], "Bounding box annotations on images");
  EXPECT_EQ(kDeleteDamageItemConsequences[2], "Any related documentation and notes");
  // The delete dialog has no description editor: Enter always confirms there.
  EXPECT_EQ(damageItemDialogKeyAction(DialogKey::enter, false, false), DialogKeyAction::confirm);
}

}  // namespace
}  // namespace tessarel::delete_damage_item_state_test
