/*
 * Follows files as they are attached to and removed from an issue or a daily log, from the upload
 * to the lists held in memory. The notifiers are loaded first, since the tests compare the list
 * they hold before and after a change. A fake backend counts requests and a fake object store
 * takes the uploads, so a test can tell a list changed in place from one fetched again. The last
 * tests go through the daily log's actions, which turn results and failures into labels and
 * toasts.
 */
#include "hub/providers/attachment_notifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hub/providers/cadix_daily_logs_provider.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/daily_log_attachment_actions.h"
#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/project_files_notifier.h"
#include "shared/src/config/config.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/storage/user_files_notifier.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/hub_notifier_test_fixture.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::attachment_notifier_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runLoopUntil;
using tessarel::test::runUntilComplete;
using File = AttachmentNotifier::File;

// The issue's id holds a slash on purpose. Replies are registered under the plain path, while the
// raw paths checked below must show it encoded as i%2F1, or the id would read as two path
// segments.
constexpr const char* kAttachments = "/go-api/pm/issues/i/1/attachments";  // as routed
constexpr const char* kLogAttachments = "/go-api/pm/daily-logs/d1/attachments";

// Only the id and name are filled in, which is enough where a test needs a file to attach or
// remove by id.
File fileWithId(const std::string& id) { return std::make_shared<tessarel::AssessmentFile>(nullptr, id, id + ".pdf"); }

// Writes a real file into the sandbox because an upload reads its contents from disk. The contents
// decide the hash and the size that are checked later.
tessarel::PlatformFile pickedFile(const std::string& name, const std::string& contents) {
  const std::filesystem::path path = tessarel::test::sandboxDir() / "picked" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contents;
  return tessarel::PlatformFile(path.string());
}

// Issue "i/1" with two attachments, one id listed twice, and daily log "d1" of project "p1", on a backend whose
// object store takes uploads; a registration answers the body with an id, and indexing is accepted.
class AttachmentNotifierTest : public test::HubNotifierTest {
 protected:
  AttachmentNotifierTest() {
    backend_.respond("GET", kAttachments, 200, R"([{"id": "a1"}, {"id": "a2"}, {"id": "a2"}])");
    backend_.respond("GET", kLogAttachments, 200, R"([{"id": "a1"}])");
    // The reply is looked up at each request, so a test can let the detail fail first and succeed
    // on a later load.
    backend_.on("GET", "/go-api/pm/issues/i/1", [this](const FakeRequest&) { return detailReply; });
    // New files get the id "new/1", again with a slash, and it is this id that joins the held
    // lists.
    for (const char* path : {kAttachments, kLogAttachments}) answerCreatesAndDeletes(path, "new/1");
    backend_.respond("POST", std::string(kAttachments) + "/attach", 200, "");
    backend_.respond("POST", "/go-api/files/new/1/index", 202, "{}");
    backend_.respond("GET", "/go-api/user/files", 200, R"({"files": []})");
    backend_.respond("GET", "/go-api/pm/projects/p1/daily-logs", 200, "[]");
    backend_.respond("GET", "/go-api/pm/projects/p1/files", 200, "{}");
  }

  AttachmentNotifier& issue() { return container_.notifier(attachmentProvider("i/1")); }
  DailyLogAttachmentNotifier& log() { return container_.notifier(dailyLogAttachmentProvider("d1")); }
  // Keeps a provider listened to without looking at its values. The returned subscription has to
  // be held for as long as the provider should stay active.
  template <class P>
  tessarel::platform::ProviderSubscription watch(const P& provider) {
    using Value = typename P::Value;
    return container_.listen(provider, [](const Value*, const Value&) {});
  }
  std::size_t gets(const std::string& path) const { return backend_.requestCount("GET", path); }
  // Runs the main loop until nothing is pending, so that reloads already under way are counted
  // before a test compares request numbers.
  void settle() {
    ASSERT_TRUE(runLoopUntil([] { return !g_main_context_pending(nullptr); }));
  }

  // The detail starts with no attachments of its own, so one attachment found there later must
  // have come from the add.
  FakeResponse detailReply{.status = 200, .body = R"({"id": "i/1", "name": "Tarp the roof", "attachments": []})"};
  tessarel::test::FakeUploadStorage storage_{backend_};
};

TEST_F(AttachmentNotifierTest, AnAddedFileIsStoredByItsHashRegisteredAndJoinsTheHeldDetailInPlace) {
  using Detail = tessarel::platform::AsyncValue<IssueDetailNotifier::Issue>;
  int detailChanges = 0;
  auto detail = container_.listen(issueDetailProvider("i/1"),
                                  [&detailChanges](const Detail*, const Detail&) { ++detailChanges; });
  auto files = watch(tessarel::userFilesProvider);
  (void)runUntilComplete(container_.future(attachmentProvider("i/1")));
  // Holds the very issue object that the detail provider has, so that a change made in place can
  // be seen through this pointer.
  const auto held = runUntilComplete(container_.future(issueDetailProvider("i/1")));
  settle();
  // Loading the detail counts as changes too, so the counter restarts once everything is quiet.
  detailChanges = 0;
  const std::size_t userFileLoads = gets("/go-api/user/files");

  runUntilComplete(issue().addAttachment(pickedFile("site plan.pdf", "plan")));

  // The key is derived from the contents, not the file name: the same bytes give the same key
  // whatever the file is called.
  const std::string key = tessarel::test::contentKeyOf("plan");
  EXPECT_TRUE(storage_.store.object(tessarel::Config::bucket(), key).has_value());
  const auto registrations = backend_.requestCount("POST", kAttachments);
  ASSERT_EQ(registrations, 1u);
  for (const FakeRequest& request : backend_.requests()) {
    if (request.method != "POST" || request.path != kAttachments) continue;
    EXPECT_EQ(request.rawPath, "/go-api/pm/issues/i%2F1/attachments");
    // The size is 4 because "plan" is four bytes long, and fileHash is the storage key without its
    // content/sha256/ prefix. The body is compared as dumped text, so an extra or missing member
    // fails as well.
    EXPECT_EQ(request.body, (Json{{"name", "site plan.pdf"},
                                  {"bucket", tessarel::Config::bucket()},
                                  {"key", key},
                                  {"contentType", "application/pdf"},
                                  {"size", 4},
                                  {"fileHash", key.substr(std::string("content/sha256/").size())}})
                                .dump());
  }
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/files/new/1/index"), 1u);
  // The new file is added at the end, and the doubled a2 in the loaded list is left as it was.
  EXPECT_EQ(heldIds(attachmentProvider("i/1")), (std::vector<std::string>{"a1", "a2", "a2", "new/1"}));
  ASSERT_EQ(held->attachments.size(), 1u) << "the held issue itself gained the file";
  EXPECT_EQ(held->attachments[0]->id, "new/1");
  // Gives a reload of the detail time to show itself before the counter is read; without this
  // wait, zero would prove little.
  settle();
  EXPECT_EQ(detailChanges, 0) << "no new state of the detail";
  EXPECT_GT(gets("/go-api/user/files"), userFileLoads) << "the user's files reload";
}

TEST_F(AttachmentNotifierTest, AnAcceptedAddSucceedsWhenTheDetailHoldsAnErrorAndTheDetailReloads) {
  // A list where an object is expected makes the detail fail to load even though the status is
  // 200.
  detailReply = FakeResponse{.status = 200, .body = "[]"};
  auto detail = watch(issueDetailProvider("i/1"));
  // Waits until the load has both failed and finished, so the add below meets a settled error and
  // not a load in progress.
  ASSERT_TRUE(runLoopUntil([this] {
    const auto& state = container_.read(issueDetailProvider("i/1"));
    return state.hasError() && !state.isLoading();
  }));
  (void)runUntilComplete(container_.future(attachmentProvider("i/1")));
  // The good reply is put in place before the add, because the reload that the add causes may ask
  // for it straight away.
  detailReply = FakeResponse{.status = 200, .body = R"({"id": "i/1", "attachments": [{"id": "new/1"}]})"};

  runUntilComplete(issue().addAttachment(pickedFile("a.pdf", "a")));

  EXPECT_EQ(heldIds(attachmentProvider("i/1")), (std::vector<std::string>{"a1", "a2", "a2", "new/1"}));
  // There is no held issue to add the file to, so the detail is fetched again, and the one
  // attachment counted next comes from the server's reply.
  ASSERT_TRUE(runLoopUntil([this] { return container_.read(issueDetailProvider("i/1")).hasValue(); }));
  EXPECT_EQ(container_.read(issueDetailProvider("i/1")).value()->get()->attachments.size(), 1u);
}

TEST_F(AttachmentNotifierTest, AttachingExistingFilesSendsEveryIdAndAddsOnlyNewOnes) {
  (void)runUntilComplete(container_.future(attachmentProvider("i/1")));
  // The earlier loads are dropped from the record so that onlyRequest can find the attach call
  // alone.
  backend_.clearRequests();
  runUntilComplete(issue().attachExistingFiles({fileWithId("a2"), fileWithId("b1"), fileWithId("b1")}));
  EXPECT_EQ(onlyRequest().body, R"({"assessmentFileIds":["a2","b1","b1"]})");
  EXPECT_EQ(onlyRequest().rawPath, "/go-api/pm/issues/i%2F1/attachments/attach");
  // Files are compared with the list as it was before the call: a2 is already there and is
  // skipped, while b1 is new and is added both times it was passed.
  EXPECT_EQ(heldIds(attachmentProvider("i/1")), (std::vector<std::string>{"a1", "a2", "a2", "b1", "b1"}));

  backend_.clearRequests();
  // With nothing to attach, no request is made at all.
  runUntilComplete(issue().attachExistingFiles({}));
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(AttachmentNotifierTest, RemovingADoubledIdDropsBothEntries) {
  (void)runUntilComplete(container_.future(attachmentProvider("i/1")));
  runUntilComplete(issue().removeAttachment(fileWithId("a2")));
  // Every entry with the removed id goes, so a list of a1, a2, a2 shrinks to a1 after a single
  // DELETE.
  EXPECT_EQ(heldIds(attachmentProvider("i/1")), (std::vector<std::string>{"a1"}));
  EXPECT_EQ(backend_.requests().back().rawPath, "/go-api/pm/issues/i%2F1/attachments/a2");
}

TEST_F(AttachmentNotifierTest, ADailyLogsFileChangesReloadTheProjectsDailyLogsAndFiles) {
  // The three lists are listened to so that invalidating them leads to a real request, which the
  // counts below can measure.
  auto logs = watch(cadixDailyLogsProvider("p1"));
  auto projectFiles = watch(projectFilesProvider("p1"));
  auto userFiles = watch(tessarel::userFilesProvider);
  (void)runUntilComplete(container_.future(dailyLogAttachmentProvider("d1")));
  settle();
  // Counts are taken once the first loads are over, and the later checks are relative to them: an
  // add raises each of the three by one.
  const auto before = std::array{gets("/go-api/user/files"), gets("/go-api/pm/projects/p1/daily-logs"),
                                 gets("/go-api/pm/projects/p1/files")};

  runUntilComplete(log().addAttachment(pickedFile("photo.jpg", "jpeg"), "p1"));
  EXPECT_EQ(heldIds(dailyLogAttachmentProvider("d1")), (std::vector<std::string>{"a1", "new/1"}));
  settle();
  EXPECT_EQ((std::array{gets("/go-api/user/files"), gets("/go-api/pm/projects/p1/daily-logs"),
                        gets("/go-api/pm/projects/p1/files")}),
            (std::array{before[0] + 1, before[1] + 1, before[2] + 1}));

  runUntilComplete(log().removeAttachment(fileWithId("a1"), "p1"));
  EXPECT_EQ(heldIds(dailyLogAttachmentProvider("d1")), (std::vector<std::string>{"new/1"}));
  settle();
  // Two more than at the start: one reload from the add and one from the removal.
  EXPECT_EQ(gets("/go-api/pm/projects/p1/daily-logs"), before[1] + 2);
  EXPECT_EQ(gets("/go-api/pm/projects/p1/files"), before[2] + 2);
  EXPECT_EQ(gets("/go-api/user/files"), before[0] + 1) << "a removal leaves the user's files";
}

TEST_F(AttachmentNotifierTest, ARefusedRegistrationFailsTheAddAndLeavesTheList) {
  (void)runUntilComplete(container_.future(attachmentProvider("i/1")));
  // The upload itself still works and only the registration is refused, so the error comes after
  // the file has been stored. It must reach the caller, and the file must not appear in the list.
  backend_.respond("POST", kAttachments, 403, R"({"message": "no"})");
  EXPECT_ANY_THROW(runUntilComplete(issue().addAttachment(pickedFile("a.pdf", "a"))));
  EXPECT_EQ(heldIds(attachmentProvider("i/1")), (std::vector<std::string>{"a1", "a2", "a2"}));
}

TEST_F(AttachmentNotifierTest, TheDailyLogsAttachReadsAttachingUntilTheFileIsAddedAndSaysSo) {
  (void)runUntilComplete(container_.future(dailyLogAttachmentProvider("d1")));
  test::BoundController actions(
      container_, dailyLogAttachmentActionsProvider(PanelKey{std::make_shared<const DailyLogInspector>("d1", "p1")}));
  EXPECT_EQ(actions->attachLabel(), "+ Attach");
  // The future is not awaited yet, so the label can be read while the upload is running.
  tessarel::platform::Future<void> attaching = actions->attachFile(pickedFile("photo.jpg", "jpeg"));
  EXPECT_EQ(actions->attachLabel(), "Attaching\u2026");
  // The second file is turned away with a future that is already complete. It is not kept for
  // later either: the list below gains one entry only.
  EXPECT_TRUE(actions->attachFile(pickedFile("other.jpg", "x")).isReady()) << "one upload at a time";
  runUntilComplete(attaching);
  EXPECT_EQ(actions->attachLabel(), "+ Attach");
  EXPECT_EQ(heldIds(dailyLogAttachmentProvider("d1")), (std::vector<std::string>{"a1", "new/1"}));
  // The toast names the file that was attached, which also shows that it belongs to the first
  // call.
  const auto toast = container_.read(cadixToastProvider);
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->title + " / " + toast->subtitle, "Attachment added / photo.jpg");
}

TEST_F(AttachmentNotifierTest, TheDailyLogsFileActionsReportTheirFailuresAsToastsAndKeepTheList) {
  (void)runUntilComplete(container_.future(dailyLogAttachmentProvider("d1")));
  test::BoundController actions(
      container_, dailyLogAttachmentActionsProvider(PanelKey{std::make_shared<const DailyLogInspector>("d1", "p1")}));
  backend_.respond("POST", kLogAttachments, 403, R"({"message": "no"})");
  // Unlike the notifier's own add, which throws, the action completes normally and reports the
  // refusal as a toast, so the caller has no error to handle.
  runUntilComplete(actions->attachFile(pickedFile("a.pdf", "a")));
  EXPECT_EQ(container_.read(cadixToastProvider)->title, "Attach failed");
  // Replaces the accepting reply for any file under the log, so that the removal is refused too.
  backend_.onPrefix("DELETE", std::string(kLogAttachments) + "/",
                    [](const FakeRequest&) { return FakeResponse{.status = 403, .body = R"({"message": "no"})"}; });
  runUntilComplete(actions->remove(fileWithId("a1")));
  EXPECT_EQ(container_.read(cadixToastProvider)->title, "Remove failed");
  // The file is taken out of the list only after the server agrees, so a refused removal leaves a1
  // in place.
  EXPECT_EQ(heldIds(dailyLogAttachmentProvider("d1")), (std::vector<std::string>{"a1"}));
}

}  // namespace
}  // namespace cadix::attachment_notifier_test
