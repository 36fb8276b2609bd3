/*
 * Follows a photo from the chosen file to its analysis: validation, the pending record, the
 * upload, registration with the backend and the record's removal. Real files in the sandbox stand
 * for photos, and the fake backend numbers accepted images new-1, new-2 and so on. A record enters
 * the state through addPendingUploads() before its upload starts, and its phase there shows the
 * progress. Waits for completion let virtual time pass; the removal delay is stepped by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/file_validation_helper.h"
#include "app/services/providers/image_pick_context.h"
#include "platform/channels/file_selector_client.h"
#include "platform/state/state_error.h"
#include "shared/src/config/config.h"
#include "shared/src/storage/object_storage.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/sandbox.h"

namespace tessarel::assessment_detail_uploads_test {
namespace {

using namespace std::chrono_literals;
using test::runLoopUntil;
using test::runUntilComplete;

PlatformFile fileOfSize(const std::string& name, std::uintmax_t size) {
  const std::filesystem::path path = test::sandboxDir() / "photos" / name;
  std::filesystem::create_directories(path.parent_path());
  // The file is made empty and then stretched, so sizes around 50 MB need no content written.
  std::ofstream(path, std::ios::binary).close();
  std::filesystem::resize_file(path, size);
  return PlatformFile(path.string());
}

PlatformFile fileWith(const std::string& name, const std::string& contents) {
  const std::filesystem::path path = test::sandboxDir() / "photos" / name;
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before it is handed out.
  std::ofstream(path, std::ios::binary) << contents;
  return PlatformFile(path.string());
}

TEST(FileValidationHelperTest, EachPhotoMeetsTheFirstRuleThatFits) {
  const struct {
    const char* name;
    std::uintmax_t size;
    const char* error;
    const char* warning;
  } cases[] = {
      {"max.jpg", 52428800, "", "max.jpg is large (50.0 MB) and may take longer to process"},
      {"over.jpg", 52428801, "over.jpg is too large (50.0 MB > 50.0 MB)", ""},
      {"over.txt", 52428801, "over.txt is too large (50.0 MB > 50.0 MB)", ""},
      {"photo", 10, "photo has unsupported format (null)", ""},
      {"notes.txt", 10, "notes.txt has unsupported format (txt)", ""},
      {"ROOF.JPG", 10, "", ""},
      {"roof.heic", 10, "", ""},
      {"empty.png", 0, "empty.png has no accessible data", ""},
      {"empty.gif", 0, "empty.gif has unsupported format (gif)", ""},
      {"ten.webp", 10485760, "", ""},
      {"tenplus.webp", 10485761, "", "tenplus.webp is large (10.0 MB) and may take longer to process"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ValidationResult result = runUntilComplete(FileValidationHelper::validateFiles({fileOfSize(c.name, c.size)}));
    EXPECT_EQ(result.isValid, std::string(c.error).empty());
    EXPECT_EQ(result.errors, *c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    EXPECT_EQ(result.warnings, *c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
  }
  const ValidationResult none = runUntilComplete(FileValidationHelper::validateFiles({}));
  EXPECT_EQ(none.errors, std::vector<std::string>{"No files selected"});
}

TEST(FileValidationHelperTest, TheAuthenticityScoreFollowsTheExifCompleteness) {
  // The cases fit 100 × (0.7 + 0.2 × completeness), less 30 when the flag is set: 100 × 0.9 = 90,
  // 70 - 30 = 40 and 100 × 0.8 = 80.
  EXPECT_DOUBLE_EQ(AssessmentDetailController::exifAuthenticityScore(1.0, false), 90.0);
  EXPECT_DOUBLE_EQ(AssessmentDetailController::exifAuthenticityScore(0.0, true), 40.0);
  EXPECT_DOUBLE_EQ(AssessmentDetailController::exifAuthenticityScore(0.5, false), 80.0);
}

using test::ChosenFilesTransport;

// Stands in for the screen during a pick and records what it is told to show. It reports itself as
// mounted throughout, and the dialog's future is complete at once, so the controller's flow goes
// on without anyone closing the dialog.
class RecordingPickContext final : public ImagePickContext {
 public:
  explicit RecordingPickContext(platform::ChannelTransport& transport) : selector_(transport) {}

  platform::FileSelectorClient& fileSelector() override { return selector_; }
  [[nodiscard]] bool mounted() const override { return true; }
  platform::Future<void> showImageLimitDialog() override {
    ++limitDialogs;
    return platform::Future<void>::ready();
  }
  void showErrorToast(const std::string& message) override { toasts.push_back(message); }

  int limitDialogs = 0;
  std::vector<std::string> toasts;

 private:
  platform::FileSelectorClient selector_;
};

class AssessmentDetailUploadsTest : public test::AssessmentDetailTest {
 protected:
  AssessmentDetailUploadsTest() {
    backend_.on("POST", "/go-api/assessment-images", [this](const test::FakeRequest& request) {
      // Refusing comes before the counter, so a retry after a refusal still gets new-1.
      if (refuseImages) return test::FakeResponse{.status = 400, .body = R"({"error":"refused"})"};
      Json image = Json::parse(request.body);
      image["id"] = "new-" + std::to_string(++created);
      // Of the nested image only the id sent by the client is kept; key and bucket are the fake
      // server's own. The right side is built in full before the old value is replaced.
      image["image"] = {{"id", image["image"]["id"]}, {"key", "content/photo"}, {"bucket", "photos"}};
      return test::FakeResponse{.body = image.dump()};
    });
    // Answers the analysis requests. The trailing slash keeps this prefix from matching the
    // registration path above.
    backend_.onPrefix("POST", "/go-api/assessment-images/",
                      [](const test::FakeRequest&) { return test::FakeResponse{.body = "{}"}; });
  }

  PendingImageUpload record(const std::string& id, const std::string& name) {
    return runUntilComplete(PendingImageUpload::create(fileWith(name, "photo bytes of " + name), id));
  }
  // No value means that no record with this id is left, which is how the tests see a removal.
  [[nodiscard]] std::optional<ImageUploadPhase> phaseOf(const std::string& id) {
    for (const PendingImageUpload& upload : state().pendingUploads) {
      if (upload.id == id) return upload.phase;
    }
    return std::nullopt;
  }
  // The last match wins, so after a retry this gives the retry's body; with no match the result is
  // a null Json.
  [[nodiscard]] Json lastBodyOf(const std::string& method, const std::string& path) const {
    Json body;
    for (const auto& request : backend_.requests()) {
      if (request.method == method && request.path == path) body = Json::parse(request.body);
    }
    return body;
  }
  // The result points into the backend's own request list, so use it before that list is cleared.
  [[nodiscard]] const test::FakeRequest* analysisRequest(const std::string& imageId) const {
    for (const auto& request : backend_.requests()) {
      if (request.method == "POST" && request.path == "/go-api/assessment-images/" + imageId + "/analyze") {
        return &request;
      }
    }
    return nullptr;
  }

  test::FakeUploadStorage storage_{backend_};
  int created = 0;
  bool refuseImages = false;
};

TEST_F(AssessmentDetailUploadsTest, ADroppedPhotoIsUploadedSelectedAnalysedAndItsRecordGoesTwoSecondsLater) {
  load();
  const PendingImageUpload upload = record("u1", "roof.png");
  controller().addPendingUploads({upload});
  runUntilComplete(controller().processDroppedFileUpload(state().assessment, upload));
  // Time passes only until the phase is reached, so the two seconds before the removal are still
  // ahead when the wait ends.
  ASSERT_TRUE(waitWithTimePassing([&] { return phaseOf("u1") == ImageUploadPhase::completed; }));
  settle();
  EXPECT_EQ(idsOf(state().images), std::vector<std::string>{"new-1"});
  EXPECT_EQ(state().selectedImage->id, "new-1");
  EXPECT_EQ(state().pendingUploads[0].result->id, "new-1");

  const test::FakeRequest* analysis = analysisRequest("new-1");
  ASSERT_NE(analysis, nullptr);
  const Json body = Json::parse(analysis->body);
  // Photo bytes without EXIF data: 100 × 0.7, then 30 less for thin EXIF.
  EXPECT_EQ(body["exifAuthenticity"], 40.0);
  EXPECT_TRUE(body["exifMetadata"].is_string());
  EXPECT_FALSE(body.contains("assessmentContext")) << "no property and no location";

  // One millisecond short of the delay the record is still there. The last step needs no settle(),
  // as the removal happens inside advance().
  clock_.advance(1999ms);
  settle();
  EXPECT_TRUE(phaseOf("u1"));
  clock_.advance(1ms);
  EXPECT_FALSE(phaseOf("u1"));
}

TEST_F(AssessmentDetailUploadsTest, AFailedUploadStaysUntilARetryWithoutNameOrLocationSucceeds) {
  load();
  refuseImages = true;
  const PendingImageUpload upload = record("u1", "wall.jpg");
  controller().addPendingUploads({upload});
  // A refused registration does not throw: the call ends normally and the record stays with its
  // error, ready for the retry.
  runUntilComplete(controller().processDroppedFileUpload(state().assessment, upload));
  EXPECT_EQ(phaseOf("u1"), ImageUploadPhase::error);
  EXPECT_EQ(state().pendingUploads[0].errorMessage, "Upload returned no images");

  refuseImages = false;
  runUntilComplete(controller().retryPendingUpload(state().assessment, "u1"));
  ASSERT_TRUE(waitWithTimePassing([&] { return phaseOf("u1") == ImageUploadPhase::completed; }));
  const Json registered = lastBodyOf("POST", "/go-api/assessment-images");
  // The retry is given no name, so the file's own name is sent.
  EXPECT_EQ(registered["name"], "wall.jpg");
  EXPECT_FALSE(registered.contains("location"));
  EXPECT_THROW(runUntilComplete(controller().retryPendingUpload(state().assessment, "u9")), platform::StateError);
}

TEST_F(AssessmentDetailUploadsTest, TheFirstValidationFailureOfAPickIsShownAndNothingIsUploaded) {
  load();
  ChosenFilesTransport transport;
  // Both files are invalid, the second by one byte, yet one toast is expected: that of the first
  // in the order chosen.
  transport.chosen = {fileWith("notes.txt", "x").path().value(), fileOfSize("huge.jpg", 52428801).path().value()};
  auto context = std::make_shared<RecordingPickContext>(transport);
  runUntilComplete(controller().pickAndUploadImages(state().assessment, context, "Front", {}, "Hall"));
  EXPECT_EQ(context->toasts, std::vector<std::string>{"notes.txt has unsupported format (txt)"});
  EXPECT_NE(
      lastRecordMatching({.level = "error", .startsWith = kFileValidationFailedLog, .holds = {"notes.txt", "txt"}}),
      nullptr);
  EXPECT_TRUE(state().pendingUploads.empty());
  EXPECT_EQ(requestsTo("POST", "/go-api/assessment-images"), 0U);
}

TEST_F(AssessmentDetailUploadsTest, APickedPhotoCarriesItsNameAndLocationAndARapidAssessmentStopsAtFive) {
  load();
  ChosenFilesTransport transport;
  transport.chosen = {fileWith("front.jpg", "front bytes").path().value()};
  auto context = std::make_shared<RecordingPickContext>(transport);
  runUntilComplete(controller().pickAndUploadImages(state().assessment, context, "Front", std::nullopt, "Hall"));
  ASSERT_TRUE(waitWithTimePassing([&] { return analysisRequest("new-1") != nullptr; }));
  settle();
  const Json analysed = Json::parse(analysisRequest("new-1")->body);
  EXPECT_EQ(analysed["assessmentContext"], "Location: Hall");
  EXPECT_EQ(lastBodyOf("POST", "/go-api/assessment-images")["name"], "Front");
  // The completed record has to go first, because pending records count towards the limit tested
  // next.
  clock_.advance(AssessmentDetailController::kPendingRemovalDelay);
  ASSERT_TRUE(state().pendingUploads.empty());

  images = {test::imageJson("i1"), test::imageJson("i2"), test::imageJson("i3")};
  assessmentAnswer = test::FakeResponse{.body = R"({"id":"a1","category":"BASICASSESSMENT"})"};
  load();
  // Added but not started, these records still count towards the limit, so the pick ends in the
  // dialog and adds no third record.
  controller().addPendingUploads({record("p1", "a.jpg"), record("p2", "b.jpg")});
  runUntilComplete(controller().pickAndUploadImages(state().assessment, context));
  EXPECT_EQ(context->limitDialogs, 1) << "3 images and 2 records, one more is 6";
  EXPECT_EQ(state().pendingUploads.size(), 2U);
}

}  // namespace
}  // namespace tessarel::assessment_detail_uploads_test
