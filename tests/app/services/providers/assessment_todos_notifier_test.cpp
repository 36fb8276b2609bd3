#include "app/services/providers/assessment_todos_notifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/state/async_value.h"
#include "platform/state/state_error.h"
#include "shared/src/config/config.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/record_kinds.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/support/published_changes.h"
#include "tests/support/sandbox.h"

namespace tessarel::assessment_todos_notifier_test {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::runLoopUntil;
using test::runUntilComplete;

Json todoJson(const std::string& id, const std::string& name = "Check the gutter", const char* status = "QUEUED") {
  return Json{{"id", id}, {"name", name}, {"status", status}, {"lineItemType", "TASK"}};
}

Json pageJson(int page, std::vector<Json> todos, bool hasMore, bool includeCompleted = false) {
  return Json{{"todos", todos},       {"page", page},       {"pageSize", 20},
              {"total", 45},          {"allTotal", 47},     {"completedTotal", 2},
              {"remainingTotal", 45}, {"hasMore", hasMore}, {"includeCompleted", includeCompleted}};
}

// Serves both as the key of `pages` and as the expected request, so the parameter order and the
// spelling of the flag must match the sent query character for character.
std::string queryOf(int page, bool includeCompleted) {
  return "page=" + std::to_string(page) + "&includeCompleted=" + (includeCompleted ? "true" : "false");
}

// Test bodies are classes derived from this fixture, so they can edit `pages` and `failing`
// directly, while the subscription stays private and is opened through notifier().
class AssessmentTodosNotifierTest : public test::AssessmentBackendTest {
 protected:
  AssessmentTodosNotifierTest() {
    // The map is searched when a request arrives, not when the handler is set up, so a page edited
    // in the middle of a test is what the next load gets.
    backend_.on("GET", test::kTodosPath, [this](const FakeRequest& request) {
      const auto reply = pages.find(request.query);
      // An unexpected query gets a 400 instead of an empty page, so a wrong page number shows up
      // as a failed load. `failing` affects this route alone: a PUT or POST can still succeed
      // while the list can't be read.
      if (failing || reply == pages.end()) return FakeResponse{.status = 400, .body = R"({"error":"no page"})"};
      return FakeResponse{.body = reply->second.dump()};
    });
    pages[queryOf(1, false)] = pageJson(1, {todoJson("t1"), todoJson("t2")}, true);
    pages[queryOf(2, false)] = pageJson(2, {todoJson("t3")}, true);
    pages[queryOf(3, false)] = pageJson(3, {todoJson("t4")}, false);
  }
  // The body of this destructor runs before the inherited container is destroyed, so the
  // subscription ends while its container still exists.
  ~AssessmentTodosNotifierTest() override { watching_.close(); }

  // The first call opens the subscription, later ones reuse it. Since that is what starts the
  // first load, a test can still prepare `pages` or `failing` at the top of its body.
  AssessmentTodosNotifier& notifier() {
    if (!watching_.isActive()) watching_ = watch(assessmentTodosProvider("a1"));
    return container_.notifier(assessmentTodosProvider("a1"));
  }
  const platform::AsyncValue<AssessmentTodosState>& value() { return container_.read(assessmentTodosProvider("a1")); }
  // Throws when no data is held, which ends the test with a message instead of dereferencing null.
  // Data from before a reload also counts as held, so a result here does not mean that loading is
  // over.
  const AssessmentTodosState& data() {
    const AssessmentTodosState* held = value().value();
    if (held == nullptr) throw std::runtime_error("no todos data");
    return *held;
  }
  // Checking hasValue() alone would not do, because a reload keeps the previous data while it
  // runs. The ASSERT leaves this helper only, not the calling test; if the load never succeeded,
  // the test's next data() call throws.
  void loaded() {
    (void)notifier();
    ASSERT_TRUE(runLoopUntil([this] { return value().hasValue() && !value().isLoading(); }));
  }
  // Keeps the order and any repeats of the recorded requests, so comparing the whole vector also
  // proves that no extra page was asked for.
  std::vector<std::string> todoQueries() const {
    std::vector<std::string> queries;
    for (const auto& request : backend_.requests()) {
      if (request.method == "GET" && request.path == test::kTodosPath) queries.push_back(request.query);
    }
    return queries;
  }
  std::vector<std::string> itemNames() {
    std::vector<std::string> names;
    for (const auto& todo : data().items) names.push_back(todo->id.value_or("-") + ":" + todo->name.value_or("-"));
    return names;
  }

  // Each match overwrites the one before, so the latest request wins. Without a match the result
  // is a null Json, which equals no expected object.
  [[nodiscard]] Json lastBodyOf(const std::string& method, const std::string& path) const {
    Json body;
    for (const auto& request : backend_.requests()) {
      if (request.method == method && request.path == path) body = Json::parse(request.body);
    }
    return body;
  }

  std::map<std::string, Json> pages;
  bool failing = false;

 private:
  platform::ProviderSubscription watching_;
};

// Needs no backend, as it looks at a default-constructed state before any load has filled it.
TEST(AssessmentTodosStateTest, AFreshStateIsPageOneOfTwentyWithNothingCountedOrFlagged) {
  const AssessmentTodosState state;
  EXPECT_EQ(state.loadedPage, 1);
  EXPECT_EQ(state.pageSize, 20);
  EXPECT_EQ(state.total + state.allTotal + state.completedTotal + state.remainingTotal, 0);
  EXPECT_FALSE(state.hasMore || state.includeCompleted || state.isLoadingMore);
  EXPECT_TRUE(state.items.empty());
}

TEST_F(AssessmentTodosNotifierTest, TheFirstReadLoadsPageOneWithoutCompletedTodos) {
  loaded();
  EXPECT_EQ(todoQueries(), std::vector<std::string>{queryOf(1, false)});
  EXPECT_EQ(itemNames(), (std::vector<std::string>{"t1:Check the gutter", "t2:Check the gutter"}));
  EXPECT_EQ(data().loadedPage, 1);
  EXPECT_EQ(data().allTotal, 47);
  EXPECT_TRUE(data().hasMore);
}

TEST_F(AssessmentTodosNotifierTest, ARefreshReloadsThroughTheLoadedPageAndStopsWhereNoPageFollows) {
  loaded();
  runUntilComplete(notifier().loadMore());
  runUntilComplete(notifier().loadMore());
  // Three pages must be loaded before the refresh; with fewer, ending at page 2 would not show
  // that the refresh stopped early.
  ASSERT_EQ(data().loadedPage, 3);
  backend_.clearRequests();
  // Page 2 now ends the list and repeats t1 with newer data.
  pages[queryOf(2, false)] = pageJson(2, {todoJson("t3"), todoJson("t1", "Gutter checked")}, false);

  runUntilComplete(notifier().refresh());
  // Page 3 was loaded before, yet is not asked for again, because the new page 2 reports that
  // nothing follows.
  EXPECT_EQ(todoQueries(), (std::vector<std::string>{queryOf(1, false), queryOf(2, false)}));
  EXPECT_EQ(data().loadedPage, 2);
  EXPECT_FALSE(data().hasMore);
  EXPECT_EQ(itemNames(), (std::vector<std::string>{"t1:Gutter checked", "t2:Check the gutter", "t3:Check the gutter"}));
}

TEST_F(AssessmentTodosNotifierTest, ARefreshWhoseLaterPagesAreEmptyKeepsTheLastPageWithTodos) {
  loaded();
  runUntilComplete(notifier().loadMore());
  runUntilComplete(notifier().loadMore());
  pages[queryOf(2, false)] = pageJson(2, {}, true);
  pages[queryOf(3, false)] = pageJson(3, {}, false);
  runUntilComplete(notifier().refresh());
  EXPECT_EQ(data().loadedPage, 1);
  EXPECT_EQ(data().items.size(), 2U);
}

TEST_F(AssessmentTodosNotifierTest, LoadMoreAsksOnceWhileItRunsAndNeverWithoutAFurtherPage) {
  loaded();
  // Not awaited yet, so the flag and the second call are checked while the request for page 2 is
  // still under way.
  platform::Future<void> first = notifier().loadMore();
  EXPECT_TRUE(data().isLoadingMore);
  platform::Future<void> second = notifier().loadMore();
  runUntilComplete(first);
  // The ignored call's future has to complete as well, or a caller awaiting it would hang.
  runUntilComplete(second);
  EXPECT_EQ(todoQueries(), (std::vector<std::string>{queryOf(1, false), queryOf(2, false)}));
  EXPECT_FALSE(data().isLoadingMore);
  EXPECT_EQ(data().loadedPage, 2);

  runUntilComplete(notifier().loadMore());
  ASSERT_FALSE(data().hasMore);
  // Page 3 ended the list, so this call completes without a request and the total stays at three,
  // one for each page.
  runUntilComplete(notifier().loadMore());
  EXPECT_EQ(todoQueries().size(), 3U);
}

TEST_F(AssessmentTodosNotifierTest, ALoadMoreWhosePageHasNoNumberIsOnPageOne) {
  loaded();
  pages[queryOf(2, false)].erase("page");
  runUntilComplete(notifier().loadMore());
  EXPECT_EQ(data().loadedPage, 1);
  EXPECT_EQ(data().items.size(), 3U);
}

TEST_F(AssessmentTodosNotifierTest, AFailedLoadMoreRestoresTheDataAndRaises) {
  loaded();
  failing = true;
  EXPECT_ANY_THROW(runUntilComplete(notifier().loadMore()));
  // The flag was raised before the request went out, so the failure has to lower it again;
  // otherwise the list would look busy for good.
  EXPECT_FALSE(data().isLoadingMore);
  EXPECT_EQ(data().loadedPage, 1);
  EXPECT_EQ(data().items.size(), 2U);
}

TEST_F(AssessmentTodosNotifierTest, TheCompletedFilterReloadsPageOneOnlyWhenItChanges) {
  loaded();
  // Moves to page 2 first, so that the return to page 1 after the filter changes is visible.
  runUntilComplete(notifier().loadMore());
  backend_.clearRequests();
  runUntilComplete(notifier().setIncludeCompleted(false));
  EXPECT_TRUE(todoQueries().empty()) << "the filter already holds";

  // This page reports a further one, yet just page 1 is requested: unlike a refresh, a filter
  // change does not reload through the page reached before.
  pages[queryOf(1, true)] = pageJson(1, {todoJson("t9", "Done", "SUCCEEDED")}, true, true);
  platform::Future<void> switching = notifier().setIncludeCompleted(true);
  // Read before the loop runs again, so the loading state must be set by the call itself and not
  // once the reply is in.
  EXPECT_TRUE(value().isLoading());
  ASSERT_NE(value().value(), nullptr) << "the previous data stays reachable while loading";
  EXPECT_EQ(value().value()->allTotal, 47);
  runUntilComplete(switching);
  EXPECT_EQ(todoQueries(), std::vector<std::string>{queryOf(1, true)});
  EXPECT_EQ(data().loadedPage, 1);
  EXPECT_TRUE(data().includeCompleted);
  EXPECT_EQ(itemNames(), std::vector<std::string>{"t9:Done"});

  // Switching back fails, so the value leaves loading and returns to the data of the last
  // successful load, with the filter that belongs to it.
  failing = true;
  EXPECT_ANY_THROW(runUntilComplete(notifier().setIncludeCompleted(false)));
  EXPECT_FALSE(value().isLoading());
  EXPECT_TRUE(data().includeCompleted) << "the old filter stays with the old data";
}

TEST_F(AssessmentTodosNotifierTest, AServerThatOmitsTheFilterLeavesItOff) {
  loaded();
  pages[queryOf(1, true)] = Json{{"todos", Json::array({todoJson("t1")})}};
  runUntilComplete(notifier().setIncludeCompleted(true));
  EXPECT_FALSE(data().includeCompleted);
}

TEST_F(AssessmentTodosNotifierTest, AFailedRefreshKeepsTheDataAndRaises) {
  loaded();
  failing = true;
  EXPECT_ANY_THROW(runUntilComplete(notifier().refresh()));
  // The exception reaches the caller through the future, while the published value stays data, so
  // a list already on screen is not replaced by an error.
  EXPECT_FALSE(value().hasError());
  EXPECT_EQ(data().items.size(), 2U);
}

TEST_F(AssessmentTodosNotifierTest, ARefreshWithoutDataLoadsPageOneAndLeavesAnError) {
  // Must be set before notifier() is called, since that starts the first load. loaded() can't be
  // used here because it waits for a value.
  failing = true;
  (void)notifier();
  ASSERT_TRUE(runLoopUntil([this] { return value().hasError(); }));
  failing = false;
  backend_.clearRequests();
  runUntilComplete(notifier().refresh());
  EXPECT_EQ(todoQueries(), std::vector<std::string>{queryOf(1, false)});
  EXPECT_FALSE(value().hasError());
  EXPECT_EQ(data().items.size(), 2U);
}

TEST_F(AssessmentTodosNotifierTest, AStatusIsPutTheTodoReplacedInPlaceAndTheListRefreshed) {
  const struct {
    ProcessingStatus status;
    const char* wire;
  } cases[] = {{ProcessingStatus::succeeded, "SUCCEEDED"},
               {ProcessingStatus::queued, "QUEUED"},
               {ProcessingStatus::inProgress, "IN_PROGRESS"}};
  loaded();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    // The PUT answers with the name "Now ..." and the later list with "Refreshed", so the name
    // tells which of the two replies a state came from.
    backend_.respond("PUT", "/go-api/assessments/a1/todos/t2/status", 200,
                     todoJson("t2", std::string("Now ") + c.wire, c.wire).dump());
    backend_.clearRequests();
    // The refresh's answer is held back until the replaced todo has been seen in place.
    pages[queryOf(1, false)] = pageJson(1, {todoJson("t1"), todoJson("t2", "Refreshed", c.wire)}, false);
    const std::string placed = std::string("t2:Now ") + c.wire;
    bool seenInPlace = false;
    auto listening = container_.listen(
        assessmentTodosProvider("a1"),
        [&](const platform::AsyncValue<AssessmentTodosState>*, const platform::AsyncValue<AssessmentTodosState>& now) {
          if (now.value() && now.value()->items.size() > 1 &&
              now.value()->items[1]->name == "Now " + std::string(c.wire))
            seenInPlace = true;
        });
    const LineItem updated = runUntilComplete(notifier().updateStatus(data().items[1], c.status));
    // Closed on every pass, as the callback refers to locals of this loop body.
    listening.close();
    EXPECT_TRUE(seenInPlace) << placed;
    EXPECT_EQ(updated.name, std::string("Now ") + c.wire);
    EXPECT_EQ(lastBodyOf("PUT", "/go-api/assessments/a1/todos/t2/status"), (Json{{"status", c.wire}}));
    EXPECT_EQ(todoQueries(), std::vector<std::string>{queryOf(1, false)});
    EXPECT_EQ(itemNames()[1], "t2:Refreshed");
  }
}

TEST_F(AssessmentTodosNotifierTest, AStatusTheServerTookIsNotReportedAsFailedWhenTheRefreshFails) {
  loaded();
  backend_.respond("PUT", "/go-api/assessments/a1/todos/t1/status", 200, todoJson("t1", "Done", "SUCCEEDED").dump());
  // Makes just the list's GET fail, so the PUT is accepted and the refresh that follows it is what
  // goes wrong.
  failing = true;
  const LineItem updated = runUntilComplete(notifier().updateStatus(data().items[0], ProcessingStatus::succeeded));
  EXPECT_EQ(updated.status, ProcessingStatus::succeeded);
  EXPECT_EQ(itemNames()[0], "t1:Done") << "the replaced todo stays";
  EXPECT_NE(
      lastRecordMatching({.level = "warn", .startsWith = "Failed to refresh assessment Todos after a status change"}),
      nullptr);

  backend_.respond("PUT", "/go-api/assessments/a1/todos/t2/status", 400, R"({"error":"locked"})");
  // Here the PUT itself is refused, so the future does fail and t2 keeps its old data.
  EXPECT_ANY_THROW(runUntilComplete(notifier().updateStatus(data().items[1], ProcessingStatus::succeeded)));
  EXPECT_EQ(itemNames()[1], "t2:Check the gutter");
}

TEST_F(AssessmentTodosNotifierTest, AMessageIsPostedAndItsTodoReplacedWithoutARefresh) {
  loaded();
  Json answered = todoJson("t1");
  // Only the POST's reply has the message; the list page still lacks it. A message found in the
  // state must therefore come from that reply and not from a reload.
  answered["messages"] = Json::array({Json{{"id", "m1"}, {"content", "On my way"}}});
  backend_.respond("POST", "/go-api/assessments/a1/todos/t1/messages", 200, answered.dump());
  backend_.clearRequests();
  const LineItem answeredTodo = runUntilComplete(notifier().addMessage(data().items[0], "On my way"));
  EXPECT_EQ(answeredTodo.messages.size(), 1U) << "the stored todo is answered";
  EXPECT_EQ(lastBodyOf("POST", "/go-api/assessments/a1/todos/t1/messages"), (Json{{"content", "On my way"}}));
  ASSERT_EQ(data().items[0]->messages.size(), 1U);
  EXPECT_TRUE(todoQueries().empty());
}

class AssessmentTodoUploadTest : public AssessmentTodosNotifierTest {
 protected:
  AssessmentTodoUploadTest() {
    // An upload also makes the user's files reload, and this empty list is their answer.
    backend_.on("GET", "/go-api/user/files",
                [](const FakeRequest&) { return FakeResponse{.body = R"({"files":[]})"}; });
    // This path has "assessment" in the singular, whereas the attachments path has the plural; the
    // fake matches paths as written.
    backend_.respond("POST", "/go-api/assessment/a1/file/f1/index", 200, "{}");
  }
  // The nine bytes written here determine both the size and the hash expected after an upload.
  // Binary mode keeps the count the same on every platform, and the temporary stream is closed at
  // the end of its statement, before the file is handed out.
  static PlatformFile sitePlan() {
    const std::filesystem::path path = test::sandboxDir() / "plans" / "site.pdf";
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "site plan";
    return PlatformFile(path.string());
  }

  test::FakeUploadStorage storage_{backend_};
};

TEST_F(AssessmentTodoUploadTest, AFileIsStoredByItsHashAttachedIndexedAndTheListsReload) {
  // Belongs to the content sitePlan() writes, so the two have to be changed together.
  constexpr const char* kHash = "b002b1153fb6c48f12d0d0505e55b587cc86a0939432f8ba8c982393620232b1";
  backend_.respond("POST", "/go-api/assessments/a1/todos/t1/attachments", 201, R"({"id":"f1","name":"site.pdf"})");
  loaded();
  backend_.clearRequests();
  const test::PublishedChanges published(container_);

  runUntilComplete(notifier().uploadAttachment(data().items[0], sitePlan()));
  // The storage key is built from the content's hash; the file's own name travels only in the
  // attachment request.
  const auto stored = storage_.store.object(Config::bucket(), std::string("content/sha256/") + kHash);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(lastBodyOf("POST", "/go-api/assessments/a1/todos/t1/attachments"),
            (Json{{"name", "site.pdf"},
                  {"bucket", Config::bucket()},
                  {"key", std::string("content/sha256/") + kHash},
                  {"contentType", "application/pdf"},
                  {"size", 9},
                  {"fileHash", kHash}}));
  EXPECT_EQ(requestsTo("POST", "/go-api/assessment/a1/file/f1/index"), 1U);
  EXPECT_EQ(todoQueries(), std::vector<std::string>{queryOf(1, false)});
  EXPECT_TRUE(published.contains({record_kinds::userFile, ""})) << "the user's files follow";
}

TEST_F(AssessmentTodoUploadTest, AnUploadWithoutAnAssessmentFileFailsWithItsMessage) {
  // The attachment is accepted with 201 but has no id, so there is no file to index and the upload
  // has to fail.
  backend_.respond("POST", "/go-api/assessments/a1/todos/t1/attachments", 201, R"({"name":"site.pdf"})");
  loaded();
  try {
    runUntilComplete(notifier().uploadAttachment(data().items[0], sitePlan()));
    ADD_FAILURE() << "the upload passed";
  } catch (const platform::StateError& error) {
    // The catch is there to compare the message. An exception of another type passes it by and
    // fails the test as uncaught.
    EXPECT_STREQ(error.what(), kTodoUploadWithoutFileMessage);
  }
}

}  // namespace
}  // namespace tessarel::assessment_todos_notifier_test
