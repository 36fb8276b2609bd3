// The requests behind an assessment's Files tab against the fake backend and the fake object store: what an upload
// registers and as what, the conflict text of an image others depend on, and that every change makes the assessment's
// list, the user's lists and the files counter read again.

#include "app/services/chat/assessment_files_flows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/services/api/assessment_images_api.h"
#include "app/services/providers/assessment_files_provider.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/storage/user_files_notifier.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"
#include "tests/support/published_changes.h"
#include "tests/support/sandbox.h"

namespace tessarel::assessment_files_flows_test {
namespace {

using test::runUntilComplete;

// Puts a real file in the sandbox for the upload to read. The directories must exist before the
// stream opens, and the stream is closed by the end of its statement, so the file is complete when
// its path is returned.
PlatformFile pickedFile(const std::string& name, const std::string& contents) {
  const std::filesystem::path path = test::sandboxDir() / "assessment_files" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contents;
  return PlatformFile(path.string());
}

// The total is shown with a thousands separator and two decimals, so 1234.5 reads 1,234.50.
// Without a symbol the dollar sign is used, and counts of zero are still written out.
TEST(ImageDeleteConflictMessageTest, TheCountsAndTheTotalInTheAssessmentsCurrencyElseDollars) {
  const struct {
    ImageDeleteConflict conflict;
    std::optional<std::string> symbol;
    const char* expected;
  } cases[] = {
      {{.damageItemCount = 2, .lineItemCount = 5, .totalCost = 1234.5},
       "\u20AC",
       "This image has 2 damage item(s) and 5 line item(s) totaling \u20AC1,234.50. Deleting the image will also "
       "remove them."},
      {{.damageItemCount = 2, .lineItemCount = 5, .totalCost = 1234.5},
       std::nullopt,
       "This image has 2 damage item(s) and 5 line item(s) totaling $1,234.50. Deleting the image will also remove "
       "them."},
      {{},
       "",
       "This image has 0 damage item(s) and 0 line item(s) totaling $0.00. Deleting the image will also remove "
       "them."},
  };
  for (const auto& each : cases) EXPECT_EQ(imageDeleteConflictMessage(each.conflict, each.symbol), each.expected);
}

// Gives the flows a backend that accepts uploads and empty user lists, and the means to compare
// what was fetched and published before and after a step.
class AssessmentFilesFlowsTest : public test::AssessmentBackendTest {
 protected:
  AssessmentFilesFlowsTest() {
    backend_.on("POST", "/go-api/assessment-images", [this](const test::FakeRequest& request) {
      imageBodies.push_back(Json::parse(request.body));
      // Numbered by the image posts so far, so ids are unique within a test.
      return test::FakeResponse{.body = Json{{"id", "img-" + std::to_string(imageBodies.size())}}.dump()};
    });
    backend_.on("POST", test::kFilesPath, [this](const test::FakeRequest& request) {
      const Json body = Json::parse(request.body);
      fileBodies.push_back(body);
      // Refused after it was recorded, so the body is still counted and takes up a number in the
      // ids: a document after it would get the next one.
      if (body["name"] == "broken.pdf") return test::FakeResponse{.status = 400, .body = R"({"error":"bad file"})"};
      return test::FakeResponse{.body = Json{{"id", "f" + std::to_string(fileBodies.size())}}.dump()};
    });
    backend_.on("GET", "/go-api/user/files",
                [](const test::FakeRequest&) { return test::FakeResponse{.body = R"({"files":[]})"}; });
    backend_.on("GET", "/go-api/user/assessment-files",
                [](const test::FakeRequest&) { return test::FakeResponse{.body = R"({"files":[]})"}; });
  }

  // The lists a screen would watch: the assessment's and the user's two.
  void watchLists() {
    // The subscriptions are kept in the fixture because a list is followed only while something
    // watches it; a dropped handle would leave no list to read again.
    watching.push_back(watch(assessmentFilesProvider("a1")));
    watching.push_back(watch(userFilesProvider));
    watching.push_back(watch(userAssessmentFilesProvider));
    // Lets the first loads finish, so a baseline taken afterwards does not mistake them for a
    // refresh.
    settle();
  }
  // A snapshot of running totals. Single values mean little; tests compare two snapshots.
  struct Reads {
    std::size_t assessment;
    // The changes published of the assessment's files and of the user's library, which the user's lists follow.
    std::size_t version, library;
  };
  // Takes the totals as they stand and does not wait, so pending work has to be settled before a
  // snapshot that should include it.
  Reads reads() {
    return {requestsTo("GET", test::kFilesPath), published.of(record_kinds::assessmentFiles),
            published.of(record_kinds::userFile)};
  }
  // The assessment's list was read again, and one change of its files and of the library was published since
  // `before`.
  void expectReadAgain(const Reads& before) {
    settle();
    const Reads now = reads();
    // The list may be fetched more than once, so growth is enough here, while the two published
    // changes below must be exactly one each.
    EXPECT_GT(now.assessment, before.assessment);
    EXPECT_EQ(now.version, before.version + 1);
    EXPECT_EQ(now.library, before.library + 1);
  }

  // Records from the fixture's construction on, so its counts include earlier steps of the same
  // test; hence the comparison with a baseline.
  test::PublishedChanges published{container_};

  test::FakeUploadStorage storage{backend_};
  platform::CancellationScope viewScope;
  std::vector<Json> imageBodies;
  std::vector<Json> fileBodies;
  std::vector<platform::ProviderSubscription> watching;
};

// Four files cover the cases in one batch: an image by its upper-case extension, a document, a
// second document with the same contents as the first, and one whose record is refused.
TEST_F(AssessmentFilesFlowsTest, ImagesGoUpAsImagesOtherFilesAsFilesTheSameContentStoredOnceAndAFailureSkipped) {
  watchLists();
  const Reads before = reads();
  const AssessmentFilesUploads uploads =
      withTimePassing(uploadFilesToAssessment(providerRef(), "a1",
                                              {pickedFile("ROOF.JPG", "roof"), pickedFile("plan.pdf", "plan"),
                                               pickedFile("drawing.dwg", "plan"), pickedFile("broken.pdf", "broken")},
                                              viewScope.token()));

  ASSERT_EQ(imageBodies.size(), 1u);
  EXPECT_EQ(imageBodies[0].dump(),
            R"({"name":"ROOF.JPG","isChecked":false,"status":"NOT_STARTED","image":{"id":"object-1"},)"
            R"("assessment":{"id":"a1"}})");
  ASSERT_EQ(fileBodies.size(), 3u);
  EXPECT_EQ(fileBodies[0].dump(), R"({"name":"plan.pdf","isChecked":false,"file":{"id":"object-2"}})");
  // plan.pdf and drawing.dwg both hold "plan", so both records point at object-2 while keeping
  // their own names.
  EXPECT_EQ(fileBodies[1]["file"], fileBodies[0]["file"]) << "the same content is one stored object";
  EXPECT_EQ(fileBodies[1]["name"], "drawing.dwg");
  // Four files but three distinct contents. broken.pdf is among them: its object is stored and the
  // failure comes only with its record.
  EXPECT_EQ(requestsTo("POST", "/go-api/s3-objects"), 3u) << "roof, plan and broken";
  // One image and two documents; the refused record is not counted.
  EXPECT_EQ(uploads.uploaded, 3u);
  ASSERT_TRUE(uploads.lastError);
  // Requires the logged failure to name the file and to hold the same error that the result
  // reports.
  EXPECT_NE(lastRecordMatching({.level = "error",
                                .startsWith = std::string(kAssessmentFilesUploadFailedLog) + "broken.pdf: ",
                                .holds = {*uploads.lastError}}),
            nullptr);
  // The batch of four publishes one change, not one per file, and does so although the last file
  // failed.
  expectReadAgain(before);
}

// The steps share one fixture, so each takes a new baseline before it acts.
TEST_F(AssessmentFilesFlowsTest, RemovingAttachingAndDeletingEachChangeTheListsAndARefusalChangesNothing) {
  watchLists();
  backend_.on("DELETE", "/go-api/assessment/a1/file/f1",
              [](const test::FakeRequest&) { return test::FakeResponse{.status = 204}; });
  Reads before = reads();
  runUntilComplete(removeFileFromAssessment(providerRef(), "a1", "f1"));
  expectReadAgain(before);

  backend_.respond("DELETE", "/go-api/assessment/a1/file/f2", 400, R"({"error":"no"})");
  before = reads();
  (void)test::failureOf<std::exception>(removeFileFromAssessment(providerRef(), "a1", "f2"));
  // Settled before the check, so a change published late would still be seen.
  settle();
  EXPECT_EQ(reads().version, before.version) << "a refused removal changes nothing";

  backend_.on("POST", "/go-api/assessments/a1/files/attach",
              [](const test::FakeRequest&) { return test::FakeResponse{.body = "{}"}; });
  backend_.onPrefix("POST", "/go-api/assessment/a1/file/",
                    [](const test::FakeRequest&) { return test::FakeResponse{.body = "{}"}; });
  before = reads();
  runUntilComplete(attachFilesToAssessment(providerRef(), "a1", {"u1", "u2"}));
  // Collected from the recorded requests, so the comparison below proves that both ids went in a
  // single request.
  std::vector<std::string> attached;
  for (const test::RecordedRequest& request : backend_.requests()) {
    if (request.method == "POST" && request.path == "/go-api/assessments/a1/files/attach")
      attached.push_back(request.body);
  }
  EXPECT_EQ(attached, std::vector<std::string>{R"({"assessmentFileIds":["u1","u2"]})"});
  expectReadAgain(before);

  // The image others depend on: refused with what a cascade also removes, then deleted with the cascade.
  std::vector<std::string> cascades;
  // Plays a backend that asks for confirmation: without the cascade parameter it answers 409 with
  // the counts, with it the image is deleted.
  backend_.on("DELETE", "/go-api/assessment-images/im1", [&cascades](const test::FakeRequest& request) {
    const auto cascade = request.queryParams.find("cascade");
    // The dash stands for a request without the parameter, which keeps it apart from one sent with
    // some value.
    cascades.push_back(cascade == request.queryParams.end() ? "-" : cascade->second);
    if (cascade == request.queryParams.end()) {
      return test::FakeResponse{
          .status = 409,
          .body = R"({"requiresConfirmation":true,"damageItemCount":2,"lineItemCount":5,"totalCost":1234.5})"};
    }
    return test::FakeResponse{.status = 204};
  });
  // This baseline is used for both deletes, so the check at the end allows one change for the
  // pair: none from the refusal, one from the cascade.
  before = reads();
  // The conflict comes back as a value, the text to confirm, and not as a failed future. The
  // symbol passed in ends up in that text.
  EXPECT_EQ(withTimePassing(deleteAssessmentImage(providerRef(), "a1", "im1", false, "\u20AC")),
            "This image has 2 damage item(s) and 5 line item(s) totaling \u20AC1,234.50. Deleting the image will also "
            "remove them.");
  settle();
  EXPECT_EQ(reads().version, before.version) << "refused: nothing changes";
  // No text means the image is gone and there is nothing to confirm.
  EXPECT_EQ(withTimePassing(deleteAssessmentImage(providerRef(), "a1", "im1", true)), std::nullopt);
  EXPECT_EQ(cascades, (std::vector<std::string>{"-", "true"}));
  expectReadAgain(before);
}

TEST_F(AssessmentFilesFlowsTest, ACascadeDeleteRefusedAgainIsAFailureAndChangesNothing) {
  watchLists();
  // Answers 409 whatever the parameters, so even the confirmed delete is refused.
  backend_.respond("DELETE", "/go-api/assessment-images/im1", 409,
                   R"({"requiresConfirmation":true,"damageItemCount":2,"lineItemCount":5,"totalCost":1234.5})");
  const Reads before = reads();
  // With the cascade already asked for, another question would lead nowhere, so the same 409 that
  // gave a text before is now thrown as an error with a fixed message.
  const ApiError refused = test::failureOf<ApiError>(deleteAssessmentImage(providerRef(), "a1", "im1", true));
  EXPECT_EQ(refused.message(), kImageCascadeDeleteRefusedText);
  settle();
  EXPECT_EQ(reads().version, before.version) << "nothing was deleted";
}

}  // namespace
}  // namespace tessarel::assessment_files_flows_test
