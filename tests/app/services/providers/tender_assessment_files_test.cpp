/*
 * Takes files through the tender controller: upload, retry of indexing, delete, and attaching
 * files that exist already. The fake backend plays along: a create gives the file the next nf- id
 * and adds it to the list that later fetches return, and a number in refusedCreates or a path in
 * refusedIndexes is answered with 400. Tests set those refusals before they start the action, then
 * compare the requests sent with the state and the log. Refused indexing lets a batch go on, while
 * a refused create stops it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/services/providers/tender_assessment_controller.h"
#include "platform/state/state_error.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/record_kinds.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"
#include "tests/support/published_changes.h"
#include "tests/support/sandbox.h"

namespace tessarel::tender_assessment_files_test {
namespace {

using namespace std::chrono_literals;
using test::fileJson;
using test::runLoopUntil;
using test::runUntilComplete;

constexpr const char* kCreatePath = "/go-api/assessments/a1/files";

std::string indexPath(const std::string& fileId) { return "/go-api/assessment/a1/file/" + fileId + "/index"; }

std::string filePath(const std::string& name) {
  const std::filesystem::path path = test::sandboxDir() / "drawings" / name;
  std::filesystem::create_directories(path.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the bytes are written out
  // before the path is handed to a test.
  std::ofstream(path, std::ios::binary) << "bytes of " << name;
  return path.string();
}

class TenderAssessmentFilesTest : public test::TenderAssessmentTest {
 protected:
  TenderAssessmentFilesTest() {
    backend_.on("POST", kCreatePath, [this](const test::FakeRequest& request) {
      Json file = Json::parse(request.body);
      // Counts before it looks, so numbers start at 1 and a refused create uses one up: with
      // refusedCreates = {2} the first file is nf-1, the second is refused and a third would be
      // nf-3.
      if (refusedCreates.contains(++created)) return test::FakeResponse{.status = 400, .body = R"({"error":"no"})"};
      file["id"] = "nf-" + std::to_string(created);
      file["file"] = {{"id", file["file"]["id"]}, {"key", "content/drawing"}, {"bucket", "drawings"}};
      // Adds the new file to the backend's own list as QUEUED, so the controller's next fetch of
      // the list finds it and has a reason to poll.
      files.push_back({{"id", file["id"]}, {"name", file["name"]}, {"status", "QUEUED"}});
      return test::FakeResponse{.body = file.dump()};
    });
    backend_.onPrefix("POST", "/go-api/assessment/a1/file/", [this](const test::FakeRequest& request) {
      if (refusedIndexes.contains(request.path)) return test::FakeResponse{.status = 400, .body = R"({"error":"no"})"};
      return test::FakeResponse{.body = "{}"};
    });
  }

  [[nodiscard]] std::vector<Json> bodiesOf(const std::string& method, const std::string& path) const {
    std::vector<Json> bodies;
    for (const auto& request : backend_.requests()) {
      // Each match is parsed, so this suits requests that carry JSON; one without a body, such as
      // a GET, cannot be read this way.
      if (request.method == method && request.path == path) bodies.push_back(Json::parse(request.body));
    }
    return bodies;
  }
  // The content type of every stored object's record, in order.
  [[nodiscard]] std::vector<std::string> storedContentTypes() const {
    std::vector<std::string> types;
    // A record without a contentType adds an empty string instead of being skipped, so position i
    // still belongs to upload i.
    for (const Json& record : bodiesOf("POST", "/go-api/s3-objects")) types.push_back(record.value("contentType", ""));
    return types;
  }
  // The file record the state holds for that id.
  std::shared_ptr<AssessmentFile> heldFile(const std::string& id) {
    // Gives null when no file has that id. Callers use the result unchecked, so ask only for a
    // file known to be there, and look it up again after an action, which may have put a new
    // object in its place.
    for (const auto& file : state().files) {
      if (file->id == id) return file;
    }
    return nullptr;
  }

  test::FakeUploadStorage storage_{backend_};
  int created = 0;
  std::set<int> refusedCreates;
  std::set<std::string> refusedIndexes;
};

TEST_F(TenderAssessmentFilesTest, EachUploadIsStoredCreatedQueuedAndIndexedAnImageChecked) {
  load();
  runUntilComplete(tender().uploadFiles({PlatformFile(filePath("PLAN.PDF")), PlatformFile(filePath("photo.JPG"))}));
  runUntilComplete(
      tender().uploadXFiles({DroppedItem::file(filePath("archive.tar.gz")), DroppedItem::file(filePath("README"))}));
  const std::vector<Json> records = bodiesOf("POST", kCreatePath);
  ASSERT_EQ(records.size(), 4U);
  // Only the photo is checked. Extensions are matched without regard to case (PLAN.PDF is a PDF,
  // photo.JPG a JPEG), the last one counts (archive.tar.gz gives gzip), and a name without one,
  // README, falls back to application/octet-stream.
  const struct {
    const char* name;
    bool isChecked;
    const char* contentType;
  } expected[] = {{"PLAN.PDF", false, "application/pdf"},
                  {"photo.JPG", true, "image/jpeg"},
                  {"archive.tar.gz", false, "application/gzip"},
                  {"README", false, "application/octet-stream"}};
  const std::vector<std::string> contentTypes = storedContentTypes();
  ASSERT_EQ(contentTypes.size(), 4U);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(records[i]["name"], expected[i].name);
    EXPECT_EQ(records[i]["status"], "QUEUED");
    EXPECT_EQ(records[i]["isChecked"], expected[i].isChecked);
    EXPECT_TRUE(records[i]["file"]["id"].is_string());
    EXPECT_EQ(contentTypes[i], expected[i].contentType);
    // Created ids count from 1 and records from 0, so records[0] belongs to nf-1. The numbers run
    // on across both upload calls, which makes archive.tar.gz nf-3.
    const std::vector<Json> index = bodiesOf("POST", indexPath("nf-" + std::to_string(i + 1)));
    ASSERT_EQ(index.size(), 1U);
    EXPECT_EQ(index[0].dump(), R"({"extractLineItems":true,"extractMeasurements":true,"ocrText":true})");
  }
  EXPECT_EQ(fileIds(), (std::vector<std::string>{"nf-1", "nf-2", "nf-3", "nf-4"}));
  EXPECT_FALSE(state().isLoading);
  EXPECT_FALSE(state().error);
  EXPECT_TRUE(tender().isPolling()) << "the new files are queued";
}

TEST_F(TenderAssessmentFilesTest, AFileWhoseIndexingCannotStartDoesNotStopTheBatch) {
  load();
  // b.pdf is the second create and so becomes nf-2; the refusal has to be in place before the
  // upload starts.
  refusedIndexes = {indexPath("nf-2")};
  runUntilComplete(tender().uploadFiles(
      {PlatformFile(filePath("a.pdf")), PlatformFile(filePath("b.pdf")), PlatformFile(filePath("c.pdf"))}));
  EXPECT_EQ(bodiesOf("POST", kCreatePath).size(), 3U);
  EXPECT_FALSE(state().error);
  EXPECT_EQ(fileIds(), (std::vector<std::string>{"nf-1", "nf-2", "nf-3"}));
  const std::vector<std::string> messages = loggedMessages();
  EXPECT_EQ(std::count_if(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.starts_with(kIndexingFailedLog); }),
            1);
  EXPECT_NE(
      lastRecordMatching({.level = "warn", .startsWith = kIndexingFailedLog, .holds = {"nf-2", "VALIDATION_ERROR"}}),
      nullptr);
}

TEST_F(TenderAssessmentFilesTest, AFileThatCannotBeCreatedStopsTheBatchThere) {
  load();
  refusedCreates = {2};
  const std::string message = test::failureMessageOf<ValidationError>(tender().uploadFiles(
      {PlatformFile(filePath("a.pdf")), PlatformFile(filePath("b.pdf")), PlatformFile(filePath("c.pdf"))}));
  EXPECT_EQ(bodiesOf("POST", kCreatePath).size(), 2U) << "the third is not tried";
  // a.pdf, created before the refusal, is indexed all the same, so a stopped batch can leave files
  // behind.
  EXPECT_EQ(bodiesOf("POST", indexPath("nf-1")).size(), 1U);
  EXPECT_FALSE(state().isLoading);
  EXPECT_EQ(state().error, message);
}

TEST_F(TenderAssessmentFilesTest, WithoutALoadedAssessmentAnUploadSendsNothingAndRecordsItsError) {
  (void)tender();
  const std::string message =
      test::failureMessageOf<platform::StateError>(tender().uploadFiles({PlatformFile(filePath("a.pdf"))}));
  EXPECT_EQ(message, "No assessment loaded");
  EXPECT_EQ(state().error, "No assessment loaded");
  EXPECT_FALSE(state().isLoading);
  // The check for a loaded assessment comes before the bytes are stored, so no stored object is
  // left without a file record.
  EXPECT_EQ(storedContentTypes().size(), 0U);
}

TEST_F(TenderAssessmentFilesTest, ARetryShowsTheFileQueuedAtOnceAndErroredWhenItCannotStart) {
  files = {fileJson("f1", "ERRORED")};
  load();
  refusedIndexes = {indexPath("f1")};
  platform::Future<void> retrying = tender().retryIndexFile(heldFile("f1"));
  // Read before the future is awaited: the queued status is set by the call itself, ahead of the
  // backend's answer. When that answer is a refusal, the file goes back to errored.
  EXPECT_EQ(heldFile("f1")->status, ProcessingStatus::queued);
  (void)test::failureOf<ValidationError>(retrying);
  EXPECT_EQ(heldFile("f1")->status, ProcessingStatus::errored);
  EXPECT_NE(
      lastRecordMatching({.level = "error", .startsWith = kIndexRetryFailedLog, .holds = {"f1", "VALIDATION_ERROR"}}),
      nullptr);

  refusedIndexes.clear();
  runUntilComplete(tender().retryIndexFile(heldFile("f1")));
  // The fake's list still says ERRORED for f1, so the queued status seen here is the controller's
  // own mark.
  EXPECT_EQ(heldFile("f1")->status, ProcessingStatus::queued);
  EXPECT_TRUE(tender().isPolling());
  EXPECT_NE(lastRecordWith(kIndexRetryStartedLog + std::string("f1.pdf")), nullptr);
}

TEST_F(TenderAssessmentFilesTest, ADeleteAnswered204IsASuccessAndTheSelectionMovesOnlyOffTheDeletedFile) {
  files = {fileJson("f1"), fileJson("f2"), fileJson("f3")};
  tree = Json::parse(R"({"allItems":[{"id":"l1"}]})");
  load();
  // The fake leaves its own list of three files alone, so the shorter lists seen below come from
  // the controller.
  backend_.onPrefix("DELETE", "/go-api/assessment/a1/file/",
                    [](const test::FakeRequest&) { return test::FakeResponse{.status = 204}; });
  // Has to exist before the first delete to take note of the change that delete publishes.
  const test::PublishedChanges published(container_);

  runUntilComplete(tender().deleteFile(heldFile("f1")));
  EXPECT_EQ(fileIds(), (std::vector<std::string>{"f2", "f3"}));
  EXPECT_EQ(selectedFileId(), "f2");
  EXPECT_TRUE(published.contains({record_kinds::userFile, ""})) << "the library's lists follow";
  // f3 is not the selected file, so the selection stays on f2. Deleting f2, the last one, leaves
  // nothing selected and also empties the line items, which the two deletes before it left in
  // place.
  runUntilComplete(tender().deleteFile(heldFile("f3")));
  EXPECT_EQ(selectedFileId(), "f2");
  EXPECT_FALSE(state().lineItems.empty());
  runUntilComplete(tender().deleteFile(heldFile("f2")));
  EXPECT_EQ(selectedFileId(), "none");
  EXPECT_TRUE(state().lineItems.empty());
  EXPECT_NE(lastRecordWith(kFileDeletedLog + std::string("f2.pdf")), nullptr);
}

TEST_F(TenderAssessmentFilesTest, ARefusedDeleteLeavesTheFilesAndIsPassedOn) {
  files = {fileJson("f1")};
  load();
  backend_.respond("DELETE", "/go-api/assessment/a1/file/f1", 404, R"({"error":"gone"})");
  (void)test::failureOf<ApiError>(tender().deleteFile(heldFile("f1")));
  EXPECT_EQ(fileIds(), std::vector<std::string>{"f1"});
  EXPECT_EQ(selectedFileId(), "f1");
  const auto messages = loggedMessages();
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(),
                          [](const std::string& m) { return m.starts_with("Error deleting file: "); }));
}

TEST_F(TenderAssessmentFilesTest, AttachedFilesAreLinkedThenIndexedOneAfterTheOther) {
  load();
  runUntilComplete(tender().attachExistingFiles({}));
  EXPECT_EQ(requestsTo("POST", "/go-api/assessments/a1/files/attach"), 0U);

  backend_.on("POST", "/go-api/assessments/a1/files/attach", [this](const test::FakeRequest&) {
    // The attach changes the backend's list, so f9 and f8 show up in the state only once the
    // controller fetches that list again.
    files = {fileJson("f9"), fileJson("f8")};
    return test::FakeResponse{.body = "{}"};
  });
  // f9 comes first and is refused, which lets the test show that f8 is still indexed after a
  // failure.
  refusedIndexes = {indexPath("f9")};
  fileSummaries = {{"f8", "Electrical"}};
  const std::size_t fileSummaryFetches = requestsTo("GET", test::kFileSummariesPath);
  runUntilComplete(tender().attachExistingFiles({std::make_shared<AssessmentFile>(nullptr, "f9", "f9.pdf"),
                                                 std::make_shared<AssessmentFile>(nullptr, "f8", "f8.pdf")}));
  EXPECT_EQ(bodiesOf("POST", "/go-api/assessments/a1/files/attach").at(0).dump(),
            R"({"assessmentFileIds":["f9","f8"]})");
  EXPECT_EQ(requestsTo("POST", indexPath("f9")), 1U);
  EXPECT_EQ(requestsTo("POST", indexPath("f8")), 1U);
  EXPECT_NE(lastRecordMatching(
                {.level = "warn", .startsWith = kAppendedIndexingFailedLog, .holds = {"f9", "VALIDATION_ERROR"}}),
            nullptr);
  EXPECT_EQ(fileIds(), (std::vector<std::string>{"f9", "f8"}));
  EXPECT_FALSE(state().isLoading);
  EXPECT_EQ(requestsTo("GET", test::kFileSummariesPath), fileSummaryFetches + 1) << "nothing left to process";
  EXPECT_EQ(heldFile("f8")->summary, "Electrical");

  // A refusal of the attach itself, unlike refused indexing, reaches both the caller and the
  // state's error; loading ends either way.
  backend_.respond("POST", "/go-api/assessments/a1/files/attach", 403, R"({"error":"not yours"})");
  (void)test::failureOf<AuthorizationError>(
      tender().attachExistingFiles({std::make_shared<AssessmentFile>(nullptr, "f7", "f7.pdf")}));
  EXPECT_FALSE(state().isLoading);
  EXPECT_TRUE(state().error);
}

}  // namespace
}  // namespace tessarel::tender_assessment_files_test
