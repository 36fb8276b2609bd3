/*
 * Runs the controller of assessment "a1" against a fake backend and checks the state it publishes:
 * selection, location groups, errors, deletion and metadata edits. A test fills the fixture's JSON
 * members, calls load() or a controller method, then reads state() and counts requests. The fake's
 * handlers read those members when a request arrives, so data must be set before the call that
 * fetches it and may be changed between calls.
 */
#include "app/services/providers/assessment_detail_controller.h"

#include <gtest/gtest.h>

#include "app/services/providers/assessment_detail_providers.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/line_item.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"

namespace tessarel::assessment_detail_controller_test {
namespace {

using test::imageJson;
using test::runUntilComplete;

class AssessmentDetailControllerTest : public test::AssessmentDetailTest {};

TEST_F(AssessmentDetailControllerTest, LoadingSelectsTheFirstImageWithItsDetails) {
  images = {imageJson("i1"), imageJson("i2", "QUEUED")};
  damage["i1"] = Json::parse(R"([{"id":"d1"}])");
  // l1 belongs to i1, l2 to i2, l3 to neither an image nor a file, and l4 to a file. With i1
  // selected the state must list l1 and l3: an item tied to nothing shows with the selected image,
  // one tied to another image or to a file does not.
  tree =
      Json::parse(R"({"allItems":[{"id":"l1","assessmentImage":{"id":"i1"}},{"id":"l2","assessmentImage":{"id":"i2"}},
      {"id":"l3"},{"id":"l4","assessmentFile":{"id":"f1"}}],"totalCount":4})");
  measurements["i1"] = Json::parse(R"([{"id":"m1"}])");
  load();
  const AssessmentDetailState& loaded = state();
  EXPECT_EQ(loaded.assessment->id, "a1");
  EXPECT_EQ(idsOf(loaded.images), (std::vector<std::string>{"i1", "i2"}));
  EXPECT_EQ(loaded.selectedImage->id, "i1");
  EXPECT_EQ(recordIds(loaded.damageItems), std::vector<std::string>{"d1"});
  // The damage JSON above names no image, so the client has to fill in this link from the image it
  // asked about.
  EXPECT_EQ(loaded.damageItems[0]->assessmentImage->id, "i1");
  EXPECT_EQ(recordIds(loaded.lineItems), (std::vector<std::string>{"l1", "l3"}));
  EXPECT_EQ(recordIds(loaded.measurements), std::vector<std::string>{"m1"});
  EXPECT_EQ(loaded.processingStatus.at("i2"), ProcessingStatus::queued);
  EXPECT_TRUE(loaded.hasActiveProcessing());
  EXPECT_FALSE(loaded.isLoading);
  EXPECT_FALSE(loaded.error);
}

TEST_F(AssessmentDetailControllerTest, AMissingAssessmentEndsInItsError) {
  // A successful status with an empty body counts as a missing assessment. The load then stops
  // before it asks for the files.
  assessmentAnswer = test::FakeResponse{.status = 200, .body = ""};
  load();
  EXPECT_FALSE(state().isLoading);
  EXPECT_EQ(state().error, "ApiError: Assessment not found (code: ASSESSMENT_NOT_FOUND)");
  EXPECT_EQ(requestsTo("GET", test::kFilesPath), 0U);
}

TEST_F(AssessmentDetailControllerTest, AnExpiredTokenIsRetriedOnceAndThenShown) {
  assessmentAnswer = test::FakeResponse{.status = 401};
  // The client's waits between attempts run on the virtual clock, which stands still by default,
  // so a plain runUntilComplete would not get past the first wait.
  withTimePassing(controller().loadAssessment(std::make_shared<Assessment>("a1")));
  // The HTTP client's three attempts, twice.
  EXPECT_EQ(requestsTo("GET", "/go-api/assessments/a1"), 6U);
  EXPECT_FALSE(state().isLoading);
  EXPECT_EQ(state().error, "Authentication failed. Please login again.");
  EXPECT_NE(lastRecordWith(kAssessmentLoadRetryLog), nullptr);

  backend_.clearRequests();
  assessmentAnswer = test::FakeResponse{.status = 500};
  withTimePassing(controller().loadAssessment(std::make_shared<Assessment>("a1")));
  EXPECT_EQ(requestsTo("GET", "/go-api/assessments/a1"), 3U) << "no second run for other failures";
  EXPECT_EQ(state().error, "ServerError: Server error occurred. Please try again later. (code: SERVER_ERROR)");
}

TEST_F(AssessmentDetailControllerTest, AnAssessmentWithoutImagesEndsWithNoSelection) {
  EXPECT_TRUE(runUntilComplete(controller().getAllLineItems()).empty());
  EXPECT_TRUE(backend_.requests().empty()) << "nothing to ask before a load";
  load();
  EXPECT_FALSE(state().selectedImage);
  EXPECT_TRUE(state().lineItems.empty());
  EXPECT_EQ(requestsTo("GET", test::kTreePath), 0U);
}

TEST_F(AssessmentDetailControllerTest, LocationGroupsUseTrimmedKeysAndSkipAFailingImage) {
  // i1, i2 and i3 share the key "Kitchen" once spaces are trimmed, so selecting i1 on load gathers
  // the damage items of all three.
  images = {imageJson("i1", "SUCCEEDED", "Kitchen"), imageJson("i2", "SUCCEEDED", " Kitchen "),
            imageJson("i3", "SUCCEEDED", "Kitchen"), imageJson("i4", "SUCCEEDED", "  "),
            imageJson("i5", "SUCCEEDED", "")};
  damage["i1"] = Json::parse(R"([{"id":"d1"}])");
  damage["i3"] = Json::parse(R"([{"id":"d3"}])");
  failingDamageImages = {"i2"};
  tree = Json::parse(
      R"({"allItems":[{"id":"l2","assessmentImage":{"id":"i2"}},{"id":"l4","assessmentImage":{"id":"i4"}}]})");
  load();
  // i2's request is refused, but d1 from i1 and d3 from i3 are kept: one failing image must not
  // empty the group.
  EXPECT_EQ(recordIds(state().damageItems), (std::vector<std::string>{"d1", "d3"}));
  EXPECT_EQ(state().damageItems[1]->assessmentImage->id, "i3");
  // The tree comes from its own request, so l2 is listed although i2's damage items failed; i2 is
  // still a member of the group.
  EXPECT_EQ(recordIds(state().lineItems), std::vector<std::string>{"l2"});
  EXPECT_NE(lastRecordMatching({.level = "warn", .holds = {"i2", "Kitchen", "VALIDATION_ERROR"}}), nullptr);

  // A blank location never forms a group, even with other blank ones.
  backend_.clearRequests();
  runUntilComplete(controller().selectImage(state().images[3]));
  // One request means that i4 was asked for alone; a group with i5 would need two.
  EXPECT_EQ(requestsTo("GET", test::kDamageItemsPath), 1U);
  EXPECT_EQ(recordIds(state().lineItems), std::vector<std::string>{"l4"});

  // The selected image again, without forcing, sends nothing.
  backend_.clearRequests();
  runUntilComplete(controller().selectImage(state().images[3]));
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(AssessmentDetailControllerTest, ARefreshSkipsAFailingImageOfTheGroupWithTheRefreshWarning) {
  images = {imageJson("i1", "SUCCEEDED", "Kitchen"), imageJson("i2", "SUCCEEDED", "Kitchen")};
  damage["i1"] = Json::parse(R"([{"id":"d1"}])");
  damage["i2"] = Json::parse(R"([{"id":"d2"}])");
  load();
  ASSERT_EQ(recordIds(state().damageItems), (std::vector<std::string>{"d1", "d2"}));

  damage["i1"] = Json::parse(R"([{"id":"d1"},{"id":"d3"}])");
  failingDamageImages = {"i2"};
  // The refresh rebuilds the list from the answers that arrive instead of merging into the old
  // one: i1 now gives d1 and d3, and d2 disappears because i2 is refused.
  runUntilComplete(controller().refreshDamageItems());
  EXPECT_EQ(recordIds(state().damageItems), (std::vector<std::string>{"d1", "d3"}));
  EXPECT_NE(lastRecordWith("Warning: Failed to refresh damage items for image i2: ValidationError: no (code: "
                           "VALIDATION_ERROR)"),
            nullptr);
}

TEST_F(AssessmentDetailControllerTest, AllDamageItemsOfImagesWithOneKeyAddUpRatherThanReplace) {
  images = {imageJson("i1", "SUCCEEDED", "Roof"), imageJson("i2", "SUCCEEDED", " Roof"), imageJson("i3")};
  damage["i1"] = Json::parse(R"([{"id":"d1"}])");
  damage["i2"] = Json::parse(R"([{"id":"d2"}])");
  damage["i3"] = Json::parse(R"([{"id":"d3"}])");
  load();
  // i1 and i2 both trim to "Roof" and their lists are joined under it. i3 has no location, so its
  // own id serves as the key, which makes two groups from three images.
  const auto groups = runUntilComplete(container_.future(allAssessmentDamageItemsProvider("a1")));
  ASSERT_EQ(groups.size(), 2U);
  EXPECT_EQ(recordIds(groups.at("Roof")), (std::vector<std::string>{"d1", "d2"}));
  EXPECT_EQ(recordIds(groups.at("i3")), std::vector<std::string>{"d3"});
}

TEST_F(AssessmentDetailControllerTest, DeletingTheSelectedImageSelectsTheNextAndTheLastLeavesNothing) {
  images = {imageJson("i1"), imageJson("i2")};
  measurements["i1"] = Json::parse(R"([{"id":"m1"}])");
  backend_.respond("DELETE", "/go-api/assessment-images/i1", 200, "");
  backend_.respond("DELETE", "/go-api/assessment-images/i2", 200, "");
  load();
  runUntilComplete(controller().deleteImage(state().images[0]));
  EXPECT_EQ(idsOf(state().images), std::vector<std::string>{"i2"});
  EXPECT_EQ(state().selectedImage->id, "i2");
  // The first deletion moved i2 to index 0, so the same expression now names the other image.
  runUntilComplete(controller().deleteImage(state().images[0]));
  EXPECT_TRUE(state().images.empty());
  EXPECT_FALSE(state().selectedImage);
  EXPECT_TRUE(state().damageItems.empty());
  EXPECT_FALSE(state().isLoading);

  backend_.respond("DELETE", "/go-api/assessment-images/i9", 500, "");
  // This image is not in the state's list. The failed deletion must reach the caller as an
  // exception and also leave an error in the state with the loading flag cleared.
  auto image = std::make_shared<AssessmentImage>();
  image->id = "i9";
  EXPECT_ANY_THROW(withTimePassing(controller().deleteImage(image)));
  EXPECT_FALSE(state().isLoading);
  EXPECT_TRUE(state().error.has_value());
}

TEST_F(AssessmentDetailControllerTest, AnImageAddedBeforeAnyLoadIsDeletedByItsOwnIdWithNoAssessmentLoaded) {
  backend_.respond("DELETE", "/go-api/assessment-images/u1", 200, "");
  auto uploaded = std::make_shared<AssessmentImage>(AssessmentImage::fromJson(Json{{"id", "u1"}}));
  // The image carries its own assessment because the state has none here, so the deletion cannot
  // rely on a loaded one.
  uploaded->assessment = std::make_shared<Assessment>("a1");
  controller().addUploadedImages({uploaded});
  settle();
  ASSERT_FALSE(state().assessment);
  ASSERT_EQ(idsOf(state().images), std::vector<std::string>{"u1"});

  runUntilComplete(controller().deleteImage(uploaded));
  EXPECT_EQ(requestsTo("DELETE", "/go-api/assessment-images/u1"), 1U);
  EXPECT_TRUE(state().images.empty());
  EXPECT_FALSE(state().selectedImage);
  EXPECT_FALSE(state().isLoading);
  EXPECT_FALSE(state().error);
}

TEST_F(AssessmentDetailControllerTest, TheCountersBumpByOneAndMetadataUpdatesReplaceById) {
  const platform::Ref ref = providerRef();
  notifyMeasurementsChanged(ref);
  // Two notices give 2: each adds a step instead of setting a flag.
  notifyMeasurementsChanged(ref);
  notifyDamageItemsChanged(ref);
  EXPECT_EQ(container_.read(measurementVersionProvider), 2);
  EXPECT_EQ(container_.read(damageItemsVersionProvider), 1);

  images = {imageJson("i1"), imageJson("i2")};
  load();
  auto renamed = std::make_shared<AssessmentImage>();
  renamed->id = "i1";
  renamed->name = "Front";
  auto stranger = std::make_shared<AssessmentImage>();
  stranger->id = "i7";
  // i7 is not in the list and must be ignored, not appended. The last check compares pointers, so
  // the selection has to be the very object passed in, not the old i1 or a copy of the new one.
  controller().updateImagesMetadata({renamed, stranger});
  EXPECT_EQ(idsOf(state().images), (std::vector<std::string>{"i1", "i2"}));
  EXPECT_EQ(state().images[0]->name, "Front");
  EXPECT_EQ(state().selectedImage, renamed);
}

}  // namespace
}  // namespace tessarel::assessment_detail_controller_test
