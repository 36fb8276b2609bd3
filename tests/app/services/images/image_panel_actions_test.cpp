/*
 * Runs the image panel's actions, moving one image, relocating several and deleting a selection,
 * against a fake backend and a recording context. Location changes go out as PATCH requests; once
 * they succeed, the image objects are updated in place, a toast is shown and the changed images
 * are reported to the panel. Deletion goes through a callback instead, so those tests choose each
 * outcome without a request. After an await the actions depend on the context still being mounted,
 * which the tests control through shown.
 */
#include "app/services/images/image_panel_actions.h"

#include <gtest/gtest.h>

#include "app/services/images/image_panel_context.h"
#include "platform/channels/file_selector_client.h"
#include "shared/src/models/assessment_image.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::image_panel_actions_test {
namespace {

using test::runUntilComplete;

// Keeps the toasts of all four kinds in one list with the kind as prefix, so a test can check
// wording, kind and order together.
class RecordingPanelContext final : public ImagePanelContext {
 public:
  platform::FileSelectorClient& fileSelector() override { return selector_; }
  [[nodiscard]] bool mounted() const override { return shown; }
  platform::Future<void> showImageLimitDialog() override { return platform::Future<void>::ready(); }
  void showErrorToast(const std::string& message) override { toasts.push_back("error: " + message); }
  void showInfoToast(const std::string& message) override { toasts.push_back("info: " + message); }
  void showSuccessToast(const std::string& message) override { toasts.push_back("success: " + message); }
  void showWarningToast(const std::string& message) override { toasts.push_back("warning: " + message); }
  void reportChangedImages(const std::vector<std::shared_ptr<AssessmentImage>>& images) override {
    reported.push_back(images);
  }

  bool shown = true;
  std::vector<std::string> toasts;
  std::vector<std::vector<std::shared_ptr<AssessmentImage>>> reported;

 private:
  // Declared before selector_ because that member is built from it.
  test::ChosenFilesTransport transport_;
  platform::FileSelectorClient selector_{transport_};
};

std::shared_ptr<AssessmentImage> imageNamed(const std::string& id, std::optional<std::string> location = {}) {
  auto image = std::make_shared<AssessmentImage>();
  image->id = id;
  image->location = std::move(location);
  return image;
}

class ImagePanelActionsTest : public test::ProvidersTest {
 protected:
  ImagePanelActionsTest() {
    // Records the image id and body before deciding on failure, so a refused request also appears
    // in bodies. Ids put into failing get a 400 answer.
    backend_.onPrefix("PATCH", "/go-api/assessment-images/", [this](const test::FakeRequest& request) {
      const std::string id = request.path.substr(std::string("/go-api/assessment-images/").size());
      bodies.push_back(id + " " + request.body);
      if (failing.count(id)) return test::FakeResponse{.status = 400, .body = R"({"error":"refused"})"};
      return test::FakeResponse{.body = R"({"id":")" + id + R"("})"};
    });
  }

  std::shared_ptr<RecordingPanelContext> context = std::make_shared<RecordingPanelContext>();
  std::vector<std::string> bodies;
  std::set<std::string> failing;
};

TEST_F(ImagePanelActionsTest, ADragOntoAGroupPatchesItsNameOrNullForNoLocation) {
  const auto image = imageNamed("img-1", "Kitchen");
  runUntilComplete(relocateImage(container_, context, image, "Bedroom 2"));
  EXPECT_EQ(image->location, std::optional<std::string>("Bedroom 2"));
  // The display name "No Location" goes out as null, while the toast still shows the label.
  runUntilComplete(relocateImage(container_, context, image, "No Location"));
  EXPECT_EQ(image->location, std::nullopt);
  EXPECT_EQ(bodies, (std::vector<std::string>{R"(img-1 {"location":"Bedroom 2"})", R"(img-1 {"location":null})"}));
  EXPECT_EQ(context->toasts,
            (std::vector<std::string>{"success: Moved image to Bedroom 2", "success: Moved image to No Location"}));
  EXPECT_EQ(context->reported.size(), 2u);
}

TEST_F(ImagePanelActionsTest, AFailedMoveReportsNothingAndKeepsTheLocation) {
  failing.insert("img-1");
  const auto image = imageNamed("img-1", "Kitchen");
  runUntilComplete(relocateImage(container_, context, image, "Bedroom 2"));
  // The location changes after the backend accepts, so a refusal needs no rollback.
  EXPECT_EQ(image->location, std::optional<std::string>("Kitchen"));
  ASSERT_EQ(context->toasts.size(), 1u);
  // rfind with position 0 tests for a prefix: the fixed text is checked and the error detail after
  // it is left open.
  EXPECT_EQ(context->toasts[0].rfind("error: Failed to move image: ", 0), 0u) << context->toasts[0];
  EXPECT_TRUE(context->reported.empty());
}

TEST_F(ImagePanelActionsTest, SeveralImagesGetTheLocationOneAfterTheOther) {
  const PanelImages images = {imageNamed("a"), imageNamed("b", "Hall")};
  runUntilComplete(updateGroupLocation(container_, context, images, std::string("Garage")));
  // The bodies arrive in list order, and b is overwritten although it already had a location.
  EXPECT_EQ(bodies, (std::vector<std::string>{R"(a {"location":"Garage"})", R"(b {"location":"Garage"})"}));
  EXPECT_EQ(context->toasts, (std::vector<std::string>{"info: Updating location for 2 image(s)...",
                                                       "success: Successfully updated location for 2 image(s)"}));
  ASSERT_EQ(context->reported.size(), 1u);
  // Both images are reported in one call, and as the very same objects, since shared pointers
  // compare by address.
  EXPECT_EQ(context->reported[0], images);
}

TEST_F(ImagePanelActionsTest, TheFirstFailedUpdateStopsTheRest) {
  failing.insert("b");
  const PanelImages images = {imageNamed("a"), imageNamed("b"), imageNamed("c")};
  runUntilComplete(updateGroupLocation(container_, context, images, std::nullopt));
  // c is never sent after b fails. The change to a has already been accepted by the backend, yet
  // nothing is reported, because the report comes after the whole run succeeds.
  EXPECT_EQ(bodies, (std::vector<std::string>{R"(a {"location":null})", R"(b {"location":null})"}));
  ASSERT_EQ(context->toasts.size(), 2u);
  EXPECT_EQ(context->toasts[1].rfind("error: Failed to update location: ", 0), 0u) << context->toasts[1];
  EXPECT_TRUE(context->reported.empty());
}

TEST_F(ImagePanelActionsTest, APanelGoneDuringTheUpdateShowsAndReportsNothing) {
  const auto image = imageNamed("a");
  platform::Future<void> moving = relocateImage(container_, context, image, "Hall");
  // The panel goes away between the call and its completion, so the result is dropped without a
  // toast or report, though the PATCH still reaches the backend.
  context->shown = false;
  runUntilComplete(moving);
  EXPECT_EQ(bodies.size(), 1u) << "the request already made stands";
  EXPECT_TRUE(context->toasts.empty());
  EXPECT_TRUE(context->reported.empty());
}

platform::Future<bool> answer(bool deleted) { co_return deleted; }
// The co_return is never reached but makes this function a coroutine, so the exception travels in
// the returned future like a failed backend call instead of escaping at the call.
platform::Future<bool> thrown() {
  throw std::runtime_error("backend down");
  co_return false;
}

TEST_F(ImagePanelActionsTest, ABulkDeleteSumsUpItsOutcomes) {
  const struct {
    const char* label;
    // Refused and thrown deletes both count as failed. The summary is a success when none failed,
    // a warning when some did, and an error when nothing was deleted: {1, 0, 1} gives "Deleted 2
    // images; 1 failed". Unlike the location update, a failure does not stop the images after it.
    std::vector<int> outcomes;  // 1 deleted, 0 refused, -1 thrown
    const char* summary;
    std::size_t deleted;
  } cases[] = {
      {"all deleted", {1, 1, 1}, "success: Deleted 3 images", 3},
      {"the second refused", {1, 0, 1}, "warning: Deleted 2 images; 1 failed", 2},
      {"one alone fails", {-1}, "error: Failed to delete 1 image", 0},
      {"one deleted", {1}, "success: Deleted 1 image", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The cases share one context, so toasts of the previous case must go before the count of two
    // below can hold.
    context->toasts.clear();
    PanelImages images;
    std::map<std::string, int> outcomeOf;
    for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
      images.push_back(imageNamed("d" + std::to_string(i)));
      outcomeOf["d" + std::to_string(i)] = c.outcomes[i];
    }
    // The returned set holds the ids that were really deleted, so its size can be smaller than the
    // selection.
    const std::set<std::string> deleted =
        runUntilComplete(deleteImages(context, images, [outcomeOf](std::shared_ptr<AssessmentImage> image) {
          // Looks the outcome up by id, so the result does not depend on the order in which the
          // callback is called.
          const int outcome = outcomeOf.at(*image->id);
          return outcome < 0 ? thrown() : answer(outcome == 1);
        }));
    EXPECT_EQ(deleted.size(), c.deleted);
    ASSERT_EQ(context->toasts.size(), 2u);
    EXPECT_EQ(context->toasts[0],
              "info: Deleting " + std::to_string(images.size()) + (images.size() == 1 ? " image..." : " images..."));
    EXPECT_EQ(context->toasts[1], c.summary);
  }
  // The exception text goes to the log, not into the toast; this record comes from the case with
  // the single thrown delete.
  EXPECT_NE(lastRecordWith("Failed to delete selected image d0: backend down"), nullptr);
}

TEST(ImagePanelTextsTest, TheDeleteDialogsNameWhatTheyDelete) {
  EXPECT_EQ(deleteSelectedImagesTitle(1), "Delete 1 selected image");
  EXPECT_EQ(deleteSelectedImagesTitle(3), "Delete 3 selected images");
  auto image = imageNamed("a");
  // An image without a name is called "this image" in the question.
  EXPECT_EQ(deleteImageQuestion(*image),
            "Are you sure you want to delete \"this image\"? This action cannot be undone.");
  image->name = "Roof";
  EXPECT_EQ(deleteImageQuestion(*image), "Are you sure you want to delete \"Roof\"? This action cannot be undone.");
}

}  // namespace
}  // namespace tessarel::image_panel_actions_test
