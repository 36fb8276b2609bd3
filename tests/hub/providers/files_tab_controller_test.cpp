/*
 * Tests the rules behind a project's file list and the controller that uploads and attaches files,
 * run against a fake backend. The fixture scripts the replies; a test starts a task on the
 * controller, drives it to its end with runUntilComplete, and then compares the returned outcome,
 * the notices taken from the controller and the requests the backend recorded. A ProjectIssueKey
 * with an empty second part leads to the project endpoints, and one with "sp" to that issue's
 * attachment endpoints.
 */
#include "hub/providers/files_tab_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hub/models/project_file_entry.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/sandbox.h"

namespace cadix::files_tab_controller_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runUntilComplete;
using Outcome = FilesTabController::UploadOutcome;

constexpr const char* kProjectFiles = "/go-api/pm/projects/p1/files";
constexpr const char* kScopeAttachments = "/go-api/pm/issues/sp/attachments";

// The file name is derived from the id, so "own" becomes "own.pdf".
std::shared_ptr<tessarel::AssessmentFile> document(const std::string& id) {
  return std::make_shared<tessarel::AssessmentFile>(nullptr, id, id + ".pdf");
}

// Only a task row with an owner id gets a line item and a "Task: " label; the other kinds keep
// "Project" unless the test overwrites it. The owner id is copied into the row, not moved, because
// the task branch reads it again.
ProjectFileEntry fileRow(ProjectFile file, ProjectFileOwnerKind kind, std::optional<std::string> ownerId) {
  ProjectFileEntry row{.file = std::move(file), .groupLabel = "Project", .ownerKind = kind, .ownerId = ownerId};
  if (kind == ProjectFileOwnerKind::task && ownerId) {
    row.lineItem = std::make_shared<tessarel::LineItem>(*ownerId);
    row.groupLabel = "Task: " + *ownerId;
  }
  return row;
}

tessarel::PlatformFile localFile(const std::string& name) {
  const std::filesystem::path path = tessarel::test::sandboxDir() / "files_tab" / name;
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // path is handed on. Calling this twice with one name overwrites the earlier file.
  std::ofstream(path, std::ios::binary) << "bytes of " << name;
  return tessarel::PlatformFile(path.string());
}

TEST(FilesTabRulesTest, CountTextsAndEmptyStatesFollowTheNumberAndTheScope) {
  EXPECT_EQ(uploadedFilesText(1), "Uploaded 1 file.");
  EXPECT_EQ(uploadedFilesText(2), "Uploaded 2 files.");
  EXPECT_EQ(failedUploadsText(1), "1 file failed to upload.");
  EXPECT_EQ(failedUploadsText(3), "3 files failed to upload.");
  EXPECT_EQ(attachedFilesText(1), "1 file attached.");
  EXPECT_EQ(attachedFilesText(2), "2 files attached.");
  EXPECT_EQ(filesTabEmptyState(false).title, "No project files yet");
  EXPECT_EQ(filesTabEmptyState(false).message, "Upload files or attach existing assessment content.");
  EXPECT_EQ(filesTabEmptyState(true).title, "No files yet");
  EXPECT_EQ(filesTabEmptyState(true).message, "Upload files to this task and its child tasks.");
  EXPECT_EQ(filesTabEmptyState(true).maxWidth, 720);
}

TEST(FilesTabRulesTest, OnlyTheTargetsOwnDocumentsCountAsAttachedNeverImagesNorAChildsFiles) {
  auto image = std::make_shared<tessarel::AssessmentImage>();
  image->id = "m1";
  // The checks below pick rows by index (1, 3 and 4), so a new row belongs at the end.
  const std::vector<ProjectFileEntry> rows = {
      fileRow(document("own"), ProjectFileOwnerKind::project, "p1"),
      fileRow(image, ProjectFileOwnerKind::project, "p1"),
      fileRow(document("scope"), ProjectFileOwnerKind::task, "sp"),
      fileRow(document("child"), ProjectFileOwnerKind::task, "c1"),
      fileRow(document("log"), ProjectFileOwnerKind::dailyLog, std::nullopt),
  };
  // Without a scope only project-owned documents count: "m1" has the same owner as "own" but is an
  // image. With "sp" the owner id must match exactly, which leaves out "child" under "c1".
  EXPECT_EQ(alreadyAttachedFileIds(rows, std::nullopt), (std::set<std::string>{"own"}));
  EXPECT_EQ(alreadyAttachedFileIds(rows, "sp"), (std::set<std::string>{"scope"}));
  // The key joins owner kind, owner id and file id with colons, so one file listed under two
  // owners gets two different keys.
  EXPECT_EQ(filesEntryKey(rows[3]), "task:c1:child");
  EXPECT_EQ(filesEntryKey(rows[1]), "project:p1:m1");
  // A row without an owner id puts its group label in the middle of the key. The label is changed
  // on a copy because the rows are const.
  ProjectFileEntry unowned = rows[4];
  unowned.groupLabel = "Daily Log";
  EXPECT_EQ(filesEntryKey(unowned), "dailyLog:Daily Log:log");
}

// Project "p1" with sprint "sp" over "c1", on a backend whose object store takes uploads; the registration of a file
// named "refused.pdf" fails.
class FilesTabControllerTest : public tessarel::test::SignedInBackendTest {
 protected:
  FilesTabControllerTest() {
    // The reply depends on the name in the request body, so one batch can mix accepted and refused
    // files. A body without a name counts as accepted.
    const auto registering = [](const FakeRequest& request) {
      if (Json::parse(request.body).value("name", "") == "refused.pdf")
        return FakeResponse{.status = 500, .body = R"({"message": "disk full"})"};
      return FakeResponse{.status = 201, .body = R"({"id": "new"})"};
    };
    backend_.on("POST", kProjectFiles, registering);
    backend_.on("POST", kScopeAttachments, registering);
    backend_.respond("GET", kProjectFiles, 200, R"({"files": []})");
    backend_.respond("GET", "/go-api/pm/projects/p1/issues", 200,
                     R"([{"id": "sp"}, {"id": "c1", "parentLineItem": {"id": "sp"}}])");
    backend_.respond("GET", "/go-api/pm/issues/sp", 200, R"({"id": "sp"})");
    backend_.respond("GET", std::string(kScopeAttachments), 200, "[]");
    // The status is read when the request arrives, not when the reply is set up, so a test can
    // change attachStatus midway. The issue's attach route below has a fixed 200 and ignores it.
    backend_.on("POST", std::string(kProjectFiles) + "/attach",
                [this](const FakeRequest&) { return FakeResponse{.status = attachStatus, .body = "{}"}; });
    backend_.respond("POST", std::string(kScopeAttachments) + "/attach", 200, "");
    // Both index paths contain "new" because that is the id the registration reply above hands
    // out.
    backend_.respond("POST", "/go-api/assessment/p1/file/new/index", 202, "{}");
    backend_.respond("POST", "/go-api/files/new/index", 202, "{}");
    backend_.respond("GET", "/go-api/user/files", 200, R"({"files": []})");
  }

  // Lists the names in the order the requests were recorded, refused ones included, since the
  // reply plays no part here. The path must match in full, so posts to the "/attach" routes are
  // left out.
  std::vector<std::string> registered(const std::string& path) const {
    std::vector<std::string> names;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "POST" && request.path == path)
        names.push_back(Json::parse(request.body).value("name", ""));
    }
    return names;
  }

  unsigned attachStatus = 200;
  // Takes backend_ from the base class, which is constructed before this member.
  tessarel::test::FakeUploadStorage storage_{backend_};
};

TEST_F(FilesTabControllerTest, AFailedFileIsCountedAndTheOthersStillGoUpOneAfterAnother) {
  test::BoundMember<FilesTabController> controller(container_, filesTabControllerProvider(ProjectIssueKey{"p1", ""}));
  // The task is kept without being driven yet, so the batch is still under way when the next call
  // comes. The busy check right after it shows that the state is set by the call itself.
  auto uploading = controller->upload({localFile("plan.pdf"), localFile("refused.pdf"), localFile("photo.jpg")});
  EXPECT_TRUE(controller->busy());
  Outcome second = runUntilComplete(controller->upload({localFile("late.pdf")}));
  EXPECT_EQ(second.uploaded + second.failed, 0u) << "nothing while busy";
  const Outcome outcome = runUntilComplete(std::move(uploading));
  // "plan.pdf" and "photo.jpg" get 201 and "refused.pdf" gets 500, which gives 2 uploaded and 1
  // failed. The failure in the middle must not stop the third file.
  EXPECT_EQ(outcome.uploaded, 2u);
  EXPECT_EQ(outcome.failed, 1u);
  EXPECT_FALSE(controller->busy());
  EXPECT_EQ(controller->takeNotices(),
            (std::vector<ControllerNotice>{
                {.severity = tessarel::UserNotificationSeverity::success, .text = "Uploaded 2 files."},
                {.severity = tessarel::UserNotificationSeverity::error, .text = "1 file failed to upload."}}))
      << "one toast for each outcome of the batch";
  // "refused.pdf" is listed because its registration was sent, and "late.pdf" is missing because
  // the call made while busy sent nothing.
  EXPECT_EQ(registered(kProjectFiles), (std::vector<std::string>{"plan.pdf", "refused.pdf", "photo.jpg"}));
  EXPECT_GE(backend_.requestCount("GET", kProjectFiles), 1) << "the list refreshes after the batch";
}

TEST_F(FilesTabControllerTest, InIssueScopeAnUploadAttachesToTheScopeIssueAndAttachingReportsItsOutcome) {
  test::BoundMember<FilesTabController> scoped(container_, filesTabControllerProvider(ProjectIssueKey{"p1", "sp"}));
  const Outcome outcome = runUntilComplete(scoped->upload({localFile("crack.jpg")}));
  EXPECT_EQ(outcome.uploaded, 1u);
  EXPECT_EQ(registered(kScopeAttachments), std::vector<std::string>{"crack.jpg"});
  EXPECT_TRUE(registered(kProjectFiles).empty());
  // The result has three states: true when the attach succeeded, false when it failed, and nullopt
  // when the selection was empty and no request was made.
  EXPECT_EQ(runUntilComplete(scoped->attachExisting({document("a1")})), std::optional<bool>(true));
  EXPECT_EQ(runUntilComplete(scoped->attachExisting({})), std::nullopt) << "nothing chosen, nothing sent";

  test::BoundMember<FilesTabController> project(container_, filesTabControllerProvider(ProjectIssueKey{"p1", ""}));
  // Set only now, so that the failure hits the project's attach route.
  attachStatus = 500;
  EXPECT_EQ(runUntilComplete(project->attachExisting({document("a1"), document("a2")})), std::optional<bool>(false));
  EXPECT_FALSE(project->busy());
  // Two files were chosen, yet the failure gives a single notice for the whole selection.
  EXPECT_EQ(project->takeNotices(),
            (std::vector<ControllerNotice>{{.severity = tessarel::UserNotificationSeverity::error,
                                            .text = "Could not attach the selected files."}}));
}

}  // namespace
}  // namespace cadix::files_tab_controller_test
