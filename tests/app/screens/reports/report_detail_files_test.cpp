// The workspace's file actions against the fake backend: uploads one after another, attached by kind, counted in
// the toasts; attaching files of the assessment; removing one of the report's own files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/providers/report_controller.h"
#include "app/services/report_controllers/report_detail_controller.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/sandbox.h"

namespace tessarel::report_detail_files_test {
namespace {

// Serves both as the loaded report and as the reply to later changes, so the report keeps its id
// throughout a test.
constexpr const char* kReport = R"({"id":"r1","name":"Roof","contentFormat":"HTML"})";

// Makes a candidate whose upload succeeds at once. The id is captured by value because the closure
// runs after this function has returned, and it is what the attach request must carry.
ReportUploadCandidate stored(const std::string& name, const std::string& extension, const std::string& objectId) {
  return {name, extension, [objectId] {
            return platform::Future<std::shared_ptr<S3Object>>::ready(std::make_shared<S3Object>(objectId, "b", "k"));
          }};
}

// The failure arrives through the future and is not thrown by the closure, so the controller meets
// it where it waits for the result.
ReportUploadCandidate refused(const std::string& name) {
  return {name, std::nullopt, [] {
            return platform::Future<std::shared_ptr<S3Object>>::failed(
                std::make_exception_ptr(std::runtime_error("storage refused")));
          }};
}

class ReportDetailFilesTest : public test::ProvidersTest {
 protected:
  // Members are initialised before this body runs, so the workspace already has its listener when
  // the report loads. The replies must be set before the load, and clearing the requests
  // afterwards lets each test count only its own.
  ReportDetailFilesTest() {
    backend_.respond("GET", "/go-api/reports", 200, R"({"userRoles":[]})");
    backend_.respond("GET", "/go-api/reports/r1", 200, kReport);
    test::runUntilComplete(controller_.loadReport(), std::chrono::seconds(10));
    backend_.clearRequests();
  }

  platform::ProviderSubscription watchingList_ = watch(reportControllerProvider);
  // Declared before the subscription whose callback appends to it. Members are destroyed in
  // reverse order, so the callback never outlives the vector.
  std::vector<std::string> toasts_;
  // The workspace as a view binds it: it shows the notices the controller leaves.
  platform::ProviderSubscription watchingWorkspace_ =
      container_.listen(reportDetailControllerProvider("r1"), [this](const std::uint64_t*, const std::uint64_t&) {
        for (const ScreenNotice& notice : container_.notifier(reportDetailControllerProvider("r1")).takeNotices()) {
          toasts_.push_back(notice.text);
        }
      });
  ReportDetailController& controller_ = container_.notifier(reportDetailControllerProvider("r1"));
};

TEST_F(ReportDetailFilesTest, UploadsAreAttachedByKindAndTheFailedOnesCounted) {
  backend_.respond("POST", "/go-api/reports/r1/files", 200, kReport);
  // The extension decides the kind regardless of case: "JPG" goes to the images, while "heic" and
  // an empty extension go to the files. The refused candidate sits in the middle to show that a
  // failure does not stop the ones after it.
  std::vector<ReportUploadCandidate> candidates = {stored("roof.JPG", "JPG", "o1"), stored("scan.heic", "heic", "o2"),
                                                   refused("notes.txt"), stored("quote", "", "o3")};
  test::runUntilComplete(controller_.uploadReportFiles(std::move(candidates)));
  ASSERT_EQ(backend_.requestCount("POST", "/go-api/reports/r1/files"), 1U);
  // A single request carries all stored objects, and o2 stays ahead of o3 as in the list of
  // candidates.
  EXPECT_EQ(backend_.requests().front().body, R"({"files":[{"id":"o2"},{"id":"o3"}],"images":[{"id":"o1"}]})");
  EXPECT_EQ(toasts_, (std::vector<std::string>{"Uploaded 3 files successfully.", "1 file failed to upload."}));
  EXPECT_FALSE(controller_.state().fileActionBusy);
  bool logged = false;
  // The log names the file that failed, which the toast, giving only a count, does not.
  for (const std::string& message : loggedMessages()) {
    logged = logged || message.starts_with(kReportUploadFailedLog + std::string("notes.txt: "));
  }
  EXPECT_TRUE(logged);
}

TEST_F(ReportDetailFilesTest, WhenEveryUploadFailsNothingIsAttached) {
  std::vector<ReportUploadCandidate> candidates = {refused("a.pdf"), refused("b.pdf")};
  test::runUntilComplete(controller_.uploadReportFiles(std::move(candidates)));
  // With no stored object there is nothing to attach, so neither the request nor a success toast
  // may appear.
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/reports/r1/files"), 0U);
  EXPECT_EQ(toasts_, (std::vector<std::string>{"2 files failed to upload."}));
}

TEST_F(ReportDetailFilesTest, AFailedAttachSaysSoAndABusyLaneRefusesAnotherAction) {
  test::FakeHold hold;
  // The handler keeps a copy of the hold. It shares its state with the one in the test, so
  // release() below frees the waiting reply.
  backend_.on("POST", "/go-api/reports/r1/files", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.status = 400, .body = R"({"message":"no"})", .hold = hold};
  });
  std::vector<ReportUploadCandidate> candidates = {stored("a.png", "png", "o1")};
  platform::Future<void> uploading = controller_.uploadReportFiles(std::move(candidates));
  // The lane is already busy when the call returns, before the loop has run, so there is no gap in
  // which a second action could start.
  EXPECT_TRUE(controller_.state().fileActionBusy);
  // A refused action returns a future that is already complete. The count of DELETE requests below
  // confirms that nothing was sent.
  EXPECT_TRUE(controller_.detachFile("f1").isReady()) << "refused while busy";
  // Waits until the attach request has reached the backend, so that the release applies to a reply
  // really being held.
  test::runLoopUntil([&hold] { return hold.held() == 1; });
  hold.release();
  test::runUntilComplete(std::move(uploading));
  // The upload itself worked and only the attach failed, yet no toast may claim an uploaded file.
  EXPECT_EQ(toasts_, (std::vector<std::string>{"Could not add files to the report."}));
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/reports/r1/files/f1"), 0U);
  EXPECT_FALSE(controller_.state().fileActionBusy);
}

TEST_F(ReportDetailFilesTest, AttachingAssessmentFilesReadsTheReportAgain) {
  // The empty object holds no report, so the new files can only show up through another read. The
  // one GET counted below is that read, as the first load was cleared.
  backend_.respond("POST", "/go-api/reports/r1/files/attach", 200, "{}");
  test::runUntilComplete(controller_.attachExistingFiles({"f1", "f2"}));
  EXPECT_EQ(backend_.requests().front().body, R"({"assessmentFileIds":["f1","f2"]})");
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/r1"), 1U);
  EXPECT_EQ(toasts_, (std::vector<std::string>{"2 files added to report."}));
}

TEST_F(ReportDetailFilesTest, RemovingAFileAppliesTheReplyOrSaysItCouldNot) {
  struct Case {
    unsigned status;
    std::string toast;
  };
  // Both rows answer with the same body, so the status alone decides which toast appears.
  for (const Case& row : {Case{200, "File removed from report."}, Case{500, "Could not remove the file."}}) {
    SCOPED_TRACE(row.toast);
    toasts_.clear();
    backend_.respond("DELETE", "/go-api/reports/r1/files/f1", row.status, kReport);
    test::runUntilComplete(controller_.detachFile("f1"), std::chrono::seconds(30));
    EXPECT_EQ(toasts_, std::vector<std::string>{row.toast});
  }
}

}  // namespace
}  // namespace tessarel::report_detail_files_test

namespace tessarel::report_detail_files_test {
namespace {

std::string droppedFile(const std::string& name, std::uintmax_t size) {
  const std::filesystem::path path = test::sandboxDir() / "dropped" / name;
  std::filesystem::create_directories(path.parent_path());
  { std::ofstream(path, std::ios::binary) << "%PDF-1.4\n"; }
  // The stream above is closed at the end of its statement, so the header is on disk before the
  // size is set. Growing a file fills it with zeros: a size of 10 adds one zero byte to the 9 of
  // the header, and 60 MB need not be written out here.
  std::filesystem::resize_file(path, size);
  return path.string();
}

TEST_F(ReportDetailFilesTest, ADroppedFileOverFiftyMegabytesIsSkippedBeforeAnyOfItIsRead) {
  const std::string large = droppedFile("survey.pdf", 60ULL * 1024 * 1024);
  const std::string small = droppedFile("small.pdf", 2048);
  // run.exe is never created, so its refusal can only rest on the name. It comes last in the list,
  // yet its toast comes first, which shows that types are checked before sizes.
  test::runUntilComplete(controller_.uploadDroppedReportFiles({large, small, "/tmp/dropped/run.exe"}),
                         std::chrono::seconds(10));
  // Guards the two index reads and the begin() + 2 below.
  ASSERT_GE(toasts_.size(), 2U);
  EXPECT_NE(toasts_[0].find("run.exe"), std::string::npos) << "an unsupported type is refused first: " << toasts_[0];
  // Sizes count 1024 * 1024 bytes as one MB, so 62,914,560 bytes read as 60.0 MB.
  EXPECT_EQ(toasts_[1], "survey.pdf is too large (60.0 MB > 50.0 MB)");
  // The small one is read and goes to the storage, which this test has none of.
  EXPECT_EQ(std::vector<std::string>(toasts_.begin() + 2, toasts_.end()),
            std::vector<std::string>{"1 file failed to upload."});
  // A failed upload logs its file name, so the name would appear here if the large file had been
  // tried.
  bool loggedLarge = false;
  for (const std::string& message : loggedMessages())
    loggedLarge = loggedLarge || message.find("survey.pdf") != std::string::npos;
  EXPECT_FALSE(loggedLarge) << "the large file never reached the upload";
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/reports/r1/files"), 0U);
  EXPECT_FALSE(controller_.state().fileActionBusy);
}

TEST_F(ReportDetailFilesTest, NothingDroppedOrOnlyUnsupportedFilesUploadsNothing) {
  test::runUntilComplete(controller_.uploadDroppedReportFiles({}));
  EXPECT_TRUE(toasts_.empty());
  // A dropped file needs a known extension, unlike a candidate given straight to
  // uploadReportFiles, where a name without one is accepted.
  test::runUntilComplete(controller_.uploadDroppedReportFiles({droppedFile("notes", 10)}));
  ASSERT_EQ(toasts_.size(), 1U);
  EXPECT_NE(toasts_.front().find("notes is not a supported file type"), std::string::npos) << toasts_.front();
  EXPECT_TRUE(backend_.requests().empty());
}

}  // namespace
}  // namespace tessarel::report_detail_files_test
