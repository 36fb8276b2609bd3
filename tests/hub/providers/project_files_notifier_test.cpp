/*
 * Checks how a project's file listing turns into sorted rows, and what adding or attaching files
 * sends and reloads. The row tests feed JSON straight to projectFileRowsOf, while the notifier
 * tests go through projectFilesProvider with a fake backend and upload storage. The fixture's list
 * and registration handlers read their replies from members at request time, so a test changes a
 * member before the call that should see it. The project id holds a slash, which tests the paths
 * built from it.
 */
#include "hub/providers/project_files_notifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hub/src/cadix_project_files_api.h"
#include "shared/src/config/config.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/storage/user_files_notifier.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::project_files_notifier_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runLoopUntil;
using tessarel::test::runUntilComplete;
using Rows = ProjectFilesNotifier::Rows;

// Requests report this form in `path`, with the slash of the id decoded; `rawPath` keeps it as
// %2F.
constexpr const char* kFiles = "/go-api/pm/projects/p/1/files";  // as routed

// Flattens each row to "name | group | owner", with "-" for a missing owner, so one comparison
// covers content and order together.
std::vector<std::string> describe(const Rows& rows) {
  std::vector<std::string> lines;
  for (const ProjectFileEntry& row : rows)
    lines.push_back(row.name() + " | " + row.groupLabel + " | " + row.ownerId.value_or("-"));
  return lines;
}

// Creates a real file for the upload to read. The stream is a temporary that closes at the end of
// its statement, so the bytes are on disk before the path is handed out.
tessarel::PlatformFile pickedFile(const std::string& name) {
  const std::filesystem::path path = tessarel::test::sandboxDir() / "project" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << "bytes of " << name;
  return tessarel::PlatformFile(path.string());
}

TEST(ProjectFileRowsTest, RowsComeFromEachOwnerAndSortByLowerCaseName) {
  // Covers the gaps a reply may have: an image without a name, a task without a name, a log
  // without an id or with an unreadable date, and owners without files. The unknown "extra" key
  // must be ignored.
  const Json reply = Json::parse(R"({
    "files": [{"id": "f1", "name": "b.pdf"}],
    "images": [{"id": "m1", "image": {"id": "s1", "bucket": "b", "key": "content/sha256/ab12"}}],
    "lineItems": [{"id": "t1", "name": "Tarp the roof", "attachments": [{"id": "f2", "name": "A.pdf"}]},
                  {"id": "t2", "attachments": [{"id": "f3", "name": "c.pdf"}]},
                  {"id": "t3"}],
    "dailyLogs": [{"id": "d1", "loggedAt": "2025-03-07T23:30:00Z", "files": [{"id": "f4", "name": "D.jpg"}]},
                  {"loggedAt": "yesterday", "files": [{"id": "f5", "name": "e.jpg"}]},
                  {"id": "d3"}],
    "extra": 1})");
  Rows rows = projectFileRowsOf(reply, "p1");
  sortByDisplayName(rows);
  // Sorting by raw bytes would put "D.jpg" ahead of "b.pdf"; ignoring case puts it fifth. The
  // nameless image shows its storage key. The log of 23:30 UTC on 7 March keeps that UTC date,
  // although at +10 hours it would already be 8 March.
  EXPECT_EQ(describe(rows), (std::vector<std::string>{
                                "A.pdf | Task: Tarp the roof | t1",
                                "b.pdf | Project | p1",
                                "c.pdf | Task: Unnamed | t2",
                                "content/sha256/ab12 | Project | p1",
                                "D.jpg | Daily Log: 7 Mar 2025 | d1",
                                "e.jpg | Daily Log | -",
                            }));
  // The indexes rely on the order checked above: 0 is the task's A.pdf and 4 is the daily log's
  // D.jpg.
  EXPECT_EQ(rows[0].ownerKind, ProjectFileOwnerKind::task);
  ASSERT_TRUE(rows[0].lineItem);
  EXPECT_EQ(rows[0].lineItem->name, "Tarp the roof");
  EXPECT_EQ(rows[4].ownerKind, ProjectFileOwnerKind::dailyLog);
  EXPECT_FALSE(rows[4].lineItem);
}

TEST(ProjectFileRowsTest, EmptyRepliesGiveNoRowsAndABrokenOneThrows) {
  // A missing, an empty and a null list all mean the same: no rows.
  for (const char* reply : {"{}", R"({"files": []})", R"({"files": null, "dailyLogs": null})"}) {
    EXPECT_TRUE(projectFileRowsOf(Json::parse(reply), "p1").empty()) << reply;
  }
  // Each reply has a wrong JSON type at a different place, from the top level down to a file
  // inside a log and a numeric task id. These must throw instead of being skipped.
  for (const char* reply : {"[]", R"({"files": {}})", R"({"images": [3]})", R"({"dailyLogs": ["x"]})",
                            R"({"dailyLogs": [{"files": [1]}]})", R"({"lineItems": [{"id": 4}]})"}) {
    EXPECT_ANY_THROW((void)projectFileRowsOf(Json::parse(reply), "p1")) << reply;
  }
}

// Project "p/1", whose id holds a "/", on a backend whose object store takes uploads.
class ProjectFilesNotifierTest : public tessarel::test::SignedInBackendTest {
 protected:
  ProjectFilesNotifierTest() {
    backend_.on("GET", kFiles, [this](const FakeRequest&) { return listReply; });
    backend_.on("POST", kFiles, [this](const FakeRequest&) { return registerReply; });
    backend_.respond("POST", std::string(kFiles) + "/attach", 200, "");
    // The f9 in this route has to match the uid in registerReply, since the new id is used to
    // build the index path.
    backend_.respond("POST", "/go-api/assessment/p/1/file/f9/index", 202, "{}");
    backend_.respond("GET", "/go-api/user/files", 200, R"({"files": []})");
  }

  ProjectFilesNotifier& notifier() { return container_.notifier(projectFilesProvider("p/1")); }
  // Overwrites the body on each match, so the latest registration wins; with none sent, the result
  // is a null value.
  Json lastRegistration() const {
    Json body;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "POST" && request.path == kFiles) body = Json::parse(request.body);
    }
    return body;
  }

  FakeResponse listReply{.status = 200, .body = R"({"files": [{"id": "f1", "name": "b.pdf"}]})"};
  FakeResponse registerReply{.status = 201, .body = R"({"uid": "f9"})"};
  tessarel::test::FakeUploadStorage storage_{backend_};
};

TEST_F(ProjectFilesNotifierTest, AddingAFileRegistersItsTypeAndWhetherItIsAnImageAndIndexesItUnderTheProject) {
  struct Case {
    const char* name;
    const char* contentType;
    bool isImage;
  };
  // The type follows the extension regardless of case, so photo.JPG is image/jpeg. A .dwg counts
  // as an image through its image/ type, and a name without an extension falls back to
  // application/octet-stream.
  for (const Case& row : {Case{"photo.JPG", "image/jpeg", true}, Case{"plan.dwg", "image/vnd.dwg", true},
                          Case{"README", "application/octet-stream", false}}) {
    // Drops the requests of the previous row, so the count of one index call below belongs to this
    // row alone.
    backend_.clearRequests();
    runUntilComplete(notifier().addFile(pickedFile(row.name)));
    const Json body = lastRegistration();
    EXPECT_EQ(body.value("contentType", ""), row.contentType) << row.name;
    // The default is the opposite of the expected value, so a missing key fails too.
    EXPECT_EQ(body.value("isImage", !row.isImage), row.isImage) << row.name;
    EXPECT_EQ(body.value("name", ""), row.name);
    EXPECT_EQ(backend_.requestCount("POST", "/go-api/assessment/p/1/file/f9/index"), 1u) << row.name;
  }
  std::vector<std::string> keys;
  const Json last = lastRegistration();
  for (const auto& [key, value] : last.items()) keys.push_back(key);
  // Comparing the whole key list makes an added, missing or reordered field fail.
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "bucket", "key", "contentType", "size", "fileHash", "isImage"}));
}

TEST_F(ProjectFilesNotifierTest, ARegistrationWithoutIdIsOnlyLoggedAndTheListIsNotReloaded) {
  (void)runUntilComplete(container_.future(projectFilesProvider("p/1")));
  // The status says success but the body is empty, so there is no id to index.
  registerReply = FakeResponse{.status = 201, .body = ""};
  // Counted after the first load, so an equal count at the end proves that no reload followed.
  const std::size_t lists = backend_.requestCount("GET", kFiles);
  tessarel::test::useTelemetryInThisTest("test");
  runUntilComplete(notifier().addFile(pickedFile("a.pdf")));
  EXPECT_EQ(
      tessarel::test::matchingLogRecords({.level = "warn", .holds = {"ProjectFilesNotifier: upload failed for a.pdf"}})
          .size(),
      1u);
  EXPECT_EQ(backend_.requestCount("GET", kFiles), lists);
}

TEST_F(ProjectFilesNotifierTest, AttachingExistingFilesSendsTheirIdsAndRefreshesTheList) {
  (void)runUntilComplete(container_.future(projectFilesProvider("p/1")));
  // Has to be set before attaching, because the refresh reads it while the call runs.
  listReply =
      FakeResponse{.status = 200, .body = R"({"files": [{"id": "f1", "name": "b.pdf"}, {"id": "x", "name": "A"}]})"};
  runUntilComplete(notifier().attachExistingFiles({std::make_shared<tessarel::AssessmentFile>(nullptr, "x", "A"),
                                                   std::make_shared<tessarel::AssessmentFile>(nullptr, "y", "B")}));
  bool sent = false;
  // Without the `sent` flag, a call that made no attach request would pass unnoticed, as the
  // checks sit inside the loop.
  for (const FakeRequest& request : backend_.requests()) {
    if (request.path != std::string(kFiles) + "/attach") continue;
    sent = true;
    EXPECT_EQ(request.rawPath, "/go-api/pm/projects/p%2F1/files/attach");
    EXPECT_EQ(request.body, R"({"assessmentFileIds":["x","y"]})");
  }
  EXPECT_TRUE(sent);
  // The rows come from the new reply and not from the objects attached: "B" was attached but is
  // absent here. A moves ahead of b.pdf through the sort.
  EXPECT_EQ(describe(*container_.read(projectFilesProvider("p/1")).value()),
            (std::vector<std::string>{"A | Project | p/1", "b.pdf | Project | p/1"}));
}

}  // namespace
}  // namespace cadix::project_files_notifier_test
