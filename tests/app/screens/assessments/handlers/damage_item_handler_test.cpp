/*
 * Drives the damage item handler, and the image upload handler's deletion, against a fake backend
 * and checks the selection, the request bodies, the toasts and the log. The constructor fills the
 * damage items of the selected image "i1", and a test changes that map to change what a later
 * reload brings. A new damage item handler is made for each call, so a selection has to outlive
 * the handler that set it.
 */
#include "app/screens/assessments/handlers/damage_item_handler.h"

#include <gtest/gtest.h>

#include "app/screens/assessments/handlers/data_converter.h"
#include "app/screens/assessments/handlers/image_upload_handler.h"
#include "shared/src/models/damage_item.h"
#include "tests/app/screens/assessments/handlers/handlers_test_fixture.h"

namespace tessarel::test {
namespace {

constexpr const char* kItemPath = "/go-api/damage-items/d1";

class DamageItemHandlerTest : public HandlersTest {
 protected:
  // This runs before SetUp() loads the assessment, so the items are in place for the first load.
  // The only sudden item stands between two gradual ones, which makes the sorted order differ from
  // the listed one.
  DamageItemHandlerTest() {
    damage["i1"] = Json::parse(R"([{"id":"d1","name":"Water stain","policyPayoutType":"GRADUAL",
                                    "boundingBox":[1,2,3,4]},
                                   {"id":"d2","name":"Roof dent","policyPayoutType":"SUDDEN"},
                                   {"id":"d3","policyPayoutType":"GRADUAL"}])");
  }
  DamageItemHandler handler() { return DamageItemHandler(context(), container_, "a1"); }
  // Gives the object now held in the state, or null for an unknown id. After a reload the same id
  // can give a different object.
  std::shared_ptr<DamageItem> item(const std::string& id) {
    for (const auto& candidate : state().damageItems) {
      if (candidate->id == id) return candidate;
    }
    return nullptr;
  }
};

TEST_F(DamageItemHandlerTest, TheFirstTagSelectsTheSuddenItemAndAGoneTagDoesNothing) {
  const std::vector<DamageTag> tags = DataConverter::convertToDamageTagList(state().damageItems);
  // Sudden items come first among the tags, so the front tag is d2 although d1 leads the list.
  handler().handleDamageTagSelection(tags.front(), state().damageItems);
  ASSERT_TRUE(handler().getSelectedDamageItem());
  EXPECT_EQ(handler().getSelectedDamageItem()->id, "d2");
  // Only the id differs from a real tag, so the item must be found by id. A miss leaves d2
  // selected and does not clear the selection.
  DamageTag gone = tags.back();
  gone.id = "d404";
  handler().handleDamageTagSelection(gone, state().damageItems);
  EXPECT_EQ(handler().getSelectedDamageItem()->id, "d2");
  handler().clearSelection();
  EXPECT_FALSE(handler().getSelectedDamageItem());
}

TEST_F(DamageItemHandlerTest, AMovedBoxIsSavedQuietly) {
  backend_.on("PATCH", kItemPath, [](const FakeRequest&) { return FakeResponse{.body = R"({"id":"d1"})"}; });
  withTimePassing(handler().handleDamageItemChanged(item("d1")));
  const Json* body = lastBody("PATCH", kItemPath);
  ASSERT_TRUE(body);
  // The box was parsed from whole numbers but goes out as doubles, and it is the only field sent.
  EXPECT_EQ(body->dump(), R"({"boundingBox":[1.0,2.0,3.0,4.0]})");
  // The toast text is also empty when there is no toast label at all.
  EXPECT_EQ(toast(), "");
}

TEST_F(DamageItemHandlerTest, ASaveWithFeedbackReselectsTheReloadedItemElseThePassedOne) {
  backend_.on("PATCH", kItemPath, [](const FakeRequest&) { return FakeResponse{.body = R"({"id":"d1"})"}; });
  const std::shared_ptr<DamageItem> before = item("d1");
  FakeHold hold;
  backend_.on("PATCH", kItemPath,
              [hold](const FakeRequest&) { return FakeResponse{.body = R"({"id":"d1"})", .hold = hold}; });
  platform::Future<void> saving = handler().updateDamageItemWithFeedback(before, Json{{"severity", "High"}});
  // The answer is held back so that the progress dialog can be read while the save is surely under
  // way.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  EXPECT_EQ(text("progress_dialog_title"), "Updating Damage Item");
  EXPECT_EQ(text("progress_dialog_message"), "Saving changes...");
  hold.release();
  withTimePassing(std::move(saving));
  ASSERT_TRUE(handler().getSelectedDamageItem());
  EXPECT_EQ(handler().getSelectedDamageItem()->id, "d1");
  // Compares pointers: the id is the same, but the selection must be the reloaded object and not
  // the one passed in.
  EXPECT_NE(handler().getSelectedDamageItem(), before);
  EXPECT_EQ(toast(), "Damage item updated successfully");
  EXPECT_FALSE(find("progress_dialog_card"));

  // Gone from the reloaded list: the item passed in.
  damage["i1"] = Json::array();
  withTimePassing(handler().updateDamageItemWithFeedback(before, Json{{"severity", "Low"}}));
  EXPECT_EQ(handler().getSelectedDamageItem(), before);
}

TEST_F(DamageItemHandlerTest, AFailedSaveWithFeedbackClosesTheDialogAndSaysSo) {
  backend_.respond("PATCH", kItemPath, 400, R"({"error":"no"})");
  withTimePassing(handler().updateDamageItemWithFeedback(item("d1"), Json{{"severity", "High"}}));
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the error's own text open.
  EXPECT_EQ(toast().rfind("Error updating damage item: ", 0), 0U) << toast();
  EXPECT_FALSE(find("progress_dialog_card"));
}

TEST_F(DamageItemHandlerTest, DeletingAnImageToastsTheOutcome) {
  ImageUploadHandler images = createImageUploadHandler(context(), container_);
  backend_.respond("DELETE", "/go-api/assessment-images/i1", 204, "");
  EXPECT_TRUE(withTimePassing(images.deleteImage("a1", state().selectedImage)));
  EXPECT_EQ(toast(), "Image deleted successfully");
  ASSERT_TRUE(state().selectedImage);
  // Deleting the selected i1 moves the selection to i2, which is why the same expression deletes
  // i2 further down.
  EXPECT_EQ(state().selectedImage->id, "i2");

  backend_.respond("DELETE", "/go-api/assessment-images/i2", 400, R"({"error":"no"})");
  // The count taken here limits the search below to messages logged by the failed deletion.
  const std::size_t logged = loggedMessages().size();
  EXPECT_FALSE(withTimePassing(images.deleteImage("a1", state().selectedImage)));
  EXPECT_EQ(toast(), "Failed to delete image");
  bool reported = false;
  for (std::size_t i = logged; i < loggedMessages().size(); ++i) {
    reported = reported || loggedMessages()[i].find("Image upload error: Failed to delete image") != std::string::npos;
  }
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace tessarel::test
