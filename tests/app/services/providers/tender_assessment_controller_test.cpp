/*
 * Runs a tender assessment controller against a fake backend and a fake clock, and checks what it
 * publishes as it loads, polls, listens to the event stream and starts summary runs. A test shapes
 * the answers first, then loads, then moves the clock, sends an event or changes the chat's
 * status. Answers arrive through the event loop, so runLoopUntil waits for what should happen, and
 * settle comes before a check that something did not. Request counts are totals for the test and
 * are mostly compared with a count taken beforehand.
 */
#include "app/services/providers/tender_assessment_controller.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/services/providers/assessment_files_provider.h"
#include "app/services/providers/line_items_notifications.h"
#include "platform/digest/sha256.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user_role.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/services/chat/go_agent_event_payloads.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"

namespace tessarel::tender_assessment_controller_test {
namespace {

using namespace std::chrono_literals;
using test::fileJson;
using test::runLoopUntil;
using test::runUntilComplete;

// The plural and the singular spelling belong to different routes: the record is read under
// assessments, a run is posted under assessment. A fake answer registered under the wrong one
// would not match the controller's request.
constexpr const char* kAssessmentPath = "/go-api/assessments/a1";
constexpr const char* kRunPath = "/go-api/assessment/a1/run";
constexpr const char* kStreamPath = "/go-api/agent/sessions/by-assessment/a1/stream";

// Builds a payload that passes the controller's checks: bodySha256 is computed from the very html
// it carries. Replacing either one afterwards breaks the match, which is how a rejected payload is
// made.
Json summaryPayload(const std::string& html) {
  return Json{{"documentUid", "0xA1"},   {"documentKind", "assessment-summary"},
              {"assessmentUid", "0xA1"}, {"html", html},
              {"contentFormat", "HTML"}, {"bodySha256", platform::sha256Hex(html)}};
}

// The chat adapter of a1 while one of its files is still being indexed.
class IndexingChatAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return "a1"; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {.assessmentUid = "a1"}; }
  [[nodiscard]] bool eventTriggerPending(const platform::Ref&) const override { return true; }
};

class TenderAssessmentControllerTest : public test::TenderAssessmentTest {
 protected:
  // Changes only the status inside the canned record, so the next GET of a1 sees it and the other
  // fields stay. The body must be a JSON object at that time; a test that has emptied it cannot
  // call this.
  void setAssessmentStatus(const char* status) {
    Json body = Json::parse(assessmentAnswer.body);
    body["status"] = status;
    assessmentAnswer.body = body.dump();
  }
  // Moves time to the next tick and waits until `path` was asked `count` times in all.
  void nextTick(const std::string& path, std::size_t count) {
    // The clock moves first and the loop runs after, since the timer only sends the request and
    // the answer comes later. The count is a total: with one request after the load, the first
    // tick waits for 2. A failed ASSERT leaves this helper only; the calling test goes on.
    clock_.advance(TenderAssessmentController::kPollInterval);
    ASSERT_TRUE(runLoopUntil([&] { return requestsTo("GET", path) >= count; })) << path;
    settle();
  }
  void setRuntimeStatus(SessionRuntimeStatus status) {
    // Writes the status straight into the chat's state, without an event on the stream, so a test
    // controls the exact transition, such as waiting to idle, that the tender controller gets to
    // see.
    auto& chat = container_.notifier(goAgentSessionControllerProvider("a1"));
    chat.setState(chat.state().copyWith({.runtimeStatus = status}));
  }
  // Some buffered log message starts with `prefix`.
  static bool logged(const std::string& prefix) {
    const std::vector<std::string> messages = loggedMessages();
    return std::any_of(messages.begin(), messages.end(), [&prefix](const auto& m) { return m.starts_with(prefix); });
  }
  // Counts the controller's publications from now on.
  void countWrites() {
    (void)tender();
    // Publications made before this call, such as those of a load, are not counted. The total is
    // never reset, so a second call would go on from the old one.
    counting_ = container_.listen(tenderAssessmentControllerProvider("a1"),
                                  [this](const TenderAssessmentState*, const TenderAssessmentState&) { ++writes_; });
  }
  // Starts a summary run answered at once; the controller is then generating.
  void startSummaryRun() {
    // No delivery choice was made, and the answer has a session_id but no trigger_id: a run that
    // begins at once. The delayed runs further down leave the generating flag off.
    backend_.respond("POST", kRunPath, 200, R"({"session_id":"s1"})");
    (void)runUntilComplete(tender().regenerateSummary());
    ASSERT_TRUE(state().isSummaryGenerating);
  }

  int writes_ = 0;
  platform::ProviderSubscription counting_;
};

TEST_F(TenderAssessmentControllerTest, ALoadFetchesTheAssessmentFilesSummaryAndLineItemsAndSelectsTheFirstFile) {
  files = {fileJson("f1"), fileJson("f2")};
  fileSummaries = {{"f2", "Drawings of the hall"}};
  tree = Json::parse(R"({"allItems":[{"id":"l1","name":"Roof"}]})");
  auto given = std::make_shared<Assessment>("a1");
  given->userRoles = {std::make_shared<UserRole>("r1"), std::make_shared<UserRole>("r2")};
  // The record carries only r2, the given assessment r1 and r2. The merged list is the record's r2
  // followed by the missing r1; simply joining the two would give r2 twice.
  assessmentAnswer.body = R"({"id":"a1","category":"TENDERASSESSMENT","name":"Depot","userRoles":[{"id":"r2"}]})";

  runUntilComplete(tender().loadAssessment(given));
  settle();
  EXPECT_FALSE(state().isLoading);
  EXPECT_FALSE(state().error);
  EXPECT_EQ(state().assessment->name, "Depot");
  std::vector<std::string> roles;
  for (const auto& role : state().assessment->userRoles) roles.push_back(role->id.value_or("-"));
  EXPECT_EQ(roles, (std::vector<std::string>{"r2", "r1"})) << "the given roles the record lacks are kept";
  EXPECT_EQ(fileIds(), (std::vector<std::string>{"f1", "f2"}));
  EXPECT_EQ(selectedFileId(), "f1");
  EXPECT_EQ(state().files[1]->summary, "Drawings of the hall");
  // Two files were listed and only f2 has a summary, hence 1/2.
  EXPECT_NE(lastRecordMatching({.level = "info", .startsWith = kFileSummariesMatchedLog, .holds = {"1/2"}}), nullptr);
  ASSERT_EQ(state().lineItems.size(), 1U);
  EXPECT_EQ(state().lineItems[0]->id, "l1");
  EXPECT_EQ(state().allFilesSummary, "The depot needs a new roof.");
  EXPECT_FALSE(tender().isPolling()) << "nothing is being worked on";
  EXPECT_NE(lastRecordMatching({.level = "info", .holds = {"a1", "TENDERASSESSMENT", "Depot"}}), nullptr);
}

TEST_F(TenderAssessmentControllerTest, ALoadThatFindsNoAssessmentEndsInItsError) {
  assessmentAnswer.body = "";
  load();
  EXPECT_FALSE(state().isLoading);
  EXPECT_EQ(state().error, "ApiError: Assessment not found (code: ASSESSMENT_NOT_FOUND)");
  EXPECT_FALSE(state().assessment);

  assessmentAnswer.body = R"({"id":"a1","category":"TENDERASSESSMENT"})";
  load();
  EXPECT_FALSE(state().error) << "a later load retries";
}

TEST_F(TenderAssessmentControllerTest, AReloadOfTheSameAssessmentKeepsItsSummaryAndAnotherAssessmentStartsWithout) {
  summaryAnswer.body = Json{{"summary", "Roof and walls"}, {"htmlRenderPayload", summaryPayload("<p>Roof</p>")}}.dump();
  load();
  ASSERT_EQ(state().allFilesSummary, "Roof and walls");
  ASSERT_TRUE(state().summaryRenderPayload);
  EXPECT_EQ(state().summaryRenderPayload->html(), "<p>Roof</p>");
  startSummaryRun();

  // A summary endpoint without a summary leaves the summary as it is.
  summaryAnswer.body = "{}";
  const std::size_t summaries = requestsTo("GET", test::kSummaryPath);
  load();
  // Proves that the reload really asked; otherwise the unchanged summary could just mean that
  // nothing was fetched.
  EXPECT_EQ(requestsTo("GET", test::kSummaryPath), summaries + 1);
  EXPECT_EQ(state().allFilesSummary, "Roof and walls");
  EXPECT_TRUE(state().summaryRenderPayload);
  EXPECT_TRUE(state().isSummaryGenerating);

  backend_.respond("GET", "/go-api/assessments/a2", 200, R"({"id":"a2","category":"TENDERASSESSMENT"})");
  backend_.respond("GET", "/go-api/assessments/a2/files", 200, R"({"files":[]})");
  backend_.respond("GET", "/go-api/assessments/a2/line-items-tree", 200, R"({"allItems":[]})");
  // The 404 leaves a2 without a summary of its own, so a value still in the state could come only
  // from a1.
  backend_.respond("GET", "/go-api/assessment/a2/summary", 404, R"({"error":"none yet"})");
  load("a2");
  EXPECT_EQ(state().assessment->id, "a2");
  EXPECT_FALSE(state().allFilesSummary);
  EXPECT_FALSE(state().summaryRenderPayload);
  EXPECT_FALSE(state().isSummaryGenerating);
}

TEST_F(TenderAssessmentControllerTest, ASummaryWhosePayloadFailsItsChecksChangesNothing) {
  load();
  Json payload = summaryPayload("<p>Roof</p>");
  // Has the length of a SHA-256 digest in hex, 64 characters, but is not the digest of the html,
  // so the payload is turned down.
  payload["bodySha256"] = std::string(64, 'a');
  summaryAnswer.body = Json{{"summary", "Changed"}, {"htmlRenderPayload", payload}}.dump();
  load();
  // The answer is taken whole or not at all: its plain summary, "Changed", is dropped along with
  // the bad payload.
  EXPECT_EQ(state().allFilesSummary, "The depot needs a new roof.");
  EXPECT_NE(lastRecordWith(kSummaryFetchFailedLog + std::string("Summary HTML render payload metadata is invalid")),
            nullptr);
}

TEST_F(TenderAssessmentControllerTest, ANewFileListWithoutSummariesKeepsThoseFetchedBeforeByFileId) {
  files = {fileJson("f1"), fileJson("f2")};
  fileSummaries = {{"f1", "Plan"}, {"f2", "Spec"}};
  load();
  files = {fileJson("f1"), fileJson("f2"), fileJson("f3")};
  // Three cases in one list: f1 comes without a summary and keeps the fetched "Plan", f2 brings
  // "Own", which wins over the fetched "Spec", and f3 had no summary before, so it has none now.
  files[1]["summary"] = "Own";
  (void)runUntilComplete(container_.refresh(assessmentFilesProvider("a1")));
  settle();
  ASSERT_EQ(fileIds(), (std::vector<std::string>{"f1", "f2", "f3"}));
  EXPECT_EQ(state().files[0]->summary, "Plan");
  EXPECT_EQ(state().files[1]->summary, "Own");
  EXPECT_FALSE(state().files[2]->summary);
}

TEST_F(TenderAssessmentControllerTest, TheEndOfFileProcessingFetchesTheFileSummariesAndTheSummaryOnce) {
  files = {fileJson("f1", "QUEUED"), fileJson("f2")};
  load();
  ASSERT_TRUE(tender().isPolling());
  EXPECT_TRUE(state().hasProcessingFiles());
  const std::size_t fileSummaryFetches = requestsTo("GET", test::kFileSummariesPath);
  const std::size_t summaryFetches = requestsTo("GET", test::kSummaryPath);

  files[0]["status"] = "INDEXING";
  // The load accounts for two requests of the file list, so the first tick brings the third and
  // the second tick the fourth. A change from one processing status to another, QUEUED to
  // INDEXING, is not the end of processing.
  nextTick(test::kFilesPath, 3);
  EXPECT_EQ(requestsTo("GET", test::kFileSummariesPath), fileSummaryFetches) << "still processing";

  files[0]["status"] = "SUCCEEDED";
  fileSummaries = {{"f1", "Ground floor"}};
  nextTick(test::kFilesPath, 4);
  // The summary is fetched in answer to the new file list, after the tick itself, so it needs its
  // own wait; settle then lets the remaining answers reach the state.
  ASSERT_TRUE(runLoopUntil([&] { return requestsTo("GET", test::kSummaryPath) == summaryFetches + 1; }));
  settle();
  EXPECT_EQ(requestsTo("GET", test::kFileSummariesPath), fileSummaryFetches + 1);
  EXPECT_EQ(state().files[0]->summary, "Ground floor");

  // Lists without processing files trigger nothing further, and the poll stops.
  (void)runUntilComplete(container_.refresh(assessmentFilesProvider("a1")));
  clock_.advance(30s);
  settle();
  EXPECT_EQ(requestsTo("GET", test::kFileSummariesPath), fileSummaryFetches + 1);
  EXPECT_EQ(requestsTo("GET", test::kSummaryPath), summaryFetches + 1);
  EXPECT_FALSE(tender().isPolling());
}

TEST_F(TenderAssessmentControllerTest, ThePollAsksForTheAssessmentEvery5SecondsWhileItsScopeIsGenerated) {
  setAssessmentStatus("IN_PROGRESS");
  load();
  ASSERT_TRUE(tender().isPolling()) << "no files, but the scope is being generated";
  const std::size_t fetches = requestsTo("GET", kAssessmentPath);
  // One millisecond short of the interval, so nothing is asked yet. The next tick adds a full 5 s
  // and ends at 9.999 s, past the 5 s mark but before the one at 10 s; the tick after it ends at
  // 14.999 s. Each therefore brings one request.
  clock_.advance(4999ms);
  settle();
  EXPECT_EQ(requestsTo("GET", kAssessmentPath), fetches);
  nextTick(kAssessmentPath, fetches + 1);

  tree = Json::parse(R"({"allItems":[{"id":"l1","name":"Scope"}]})");
  setAssessmentStatus("SUCCEEDED");
  // Read before the tick that finds the scope finished, so the check for version + 1 shows a
  // single bump.
  const int version = container_.read(lineItemsVersionProvider);
  nextTick(kAssessmentPath, fetches + 2);
  ASSERT_TRUE(runLoopUntil([this] { return !state().lineItems.empty(); }));
  EXPECT_EQ(state().assessment->status, ProcessingStatus::succeeded);
  EXPECT_EQ(container_.read(lineItemsVersionProvider), version + 1);
  EXPECT_NE(lastRecordMatching({.level = "info", .holds = {"Scope generation succeeded"}}), nullptr);
  EXPECT_FALSE(tender().isPolling());
  clock_.advance(30s);
  settle();
  EXPECT_EQ(requestsTo("GET", kAssessmentPath), fetches + 2);
}

TEST_F(TenderAssessmentControllerTest, APollTickThatFindsThePreviousPassStillRunningIsSkipped) {
  setAssessmentStatus("QUEUED");
  load();
  test::FakeHold slow;
  // Answers with the current record but ties it to the hold, so the request is counted at once
  // while its answer waits for release(). The hold is captured by copy, yet releasing slow frees
  // it: copies share one state.
  backend_.on("GET", kAssessmentPath, [this, slow](const test::FakeRequest&) {
    test::FakeResponse held = assessmentAnswer;
    held.hold = slow;
    return held;
  });
  countWrites();
  const std::size_t fetches = requestsTo("GET", kAssessmentPath);
  clock_.advance(5s);
  ASSERT_TRUE(runLoopUntil([&] { return requestsTo("GET", kAssessmentPath) == fetches + 1; }));
  // The answer takes longer than the next tick (but less than the HTTP client's 30 s limit).
  clock_.advance(5s);
  settle();
  EXPECT_EQ(requestsTo("GET", kAssessmentPath), fetches + 1);
  slow.release();
  ASSERT_TRUE(runLoopUntil([this] { return writes_ == 1; }));
  settle();
  // A skipped tick is lost, not made up for: releasing the answer brings one publication and no
  // second request. The next request comes with the next tick, and its answer is not held up,
  // since the hold stays released.
  EXPECT_EQ(requestsTo("GET", kAssessmentPath), fetches + 1);
  nextTick(kAssessmentPath, fetches + 2);
}

TEST_F(TenderAssessmentControllerTest, AnOpenTenderAsksAtMost24TimesAMinuteWhileItsFilesAreProcessed) {
  files = {fileJson("f1", "IN_PROGRESS")};
  setAssessmentStatus("IN_PROGRESS");
  load();
  waitForStream();
  // Taken after the stream is open, so the stream's own request is not part of the count.
  const std::size_t before = backend_.requests().size();
  for (std::size_t tick = 1; tick <= 12; ++tick) {
    clock_.advance(TenderAssessmentController::kPollInterval);
    ASSERT_TRUE(runLoopUntil([&] {
      // The load is taken as one request for the record and two for the file list, hence the 1 and
      // the 2. Twelve ticks of 5 s make one minute, and two requests a tick make the 24 checked
      // below.
      return requestsTo("GET", kAssessmentPath) >= 1 + tick && requestsTo("GET", test::kFilesPath) >= 2 + tick;
    }));
    settle();
  }
  EXPECT_EQ(backend_.requests().size() - before, 24U) << "one assessment and one file list every 5 s";
}

TEST_F(TenderAssessmentControllerTest, AfterTheScreenClosesNothingIsAskedFor60SecondsAndNoTimerIsLeft) {
  files = {fileJson("f1", "QUEUED")};
  tree = Json::parse(R"({"allItems":[{"id":"l1","name":"Roof"}]})");
  load();
  waitForStream();
  TenderAssessmentController& held = tender();
  // The delete under way holds the controller only until it ends; the test looks at it afterwards.
  const std::shared_ptr<TenderAssessmentController> keep = held.shared_from_this();
  ASSERT_TRUE(held.isPolling());
  ASSERT_TRUE(held.isStreamOpen());
  const platform::CancellationToken lifetime = held.lifetime();

  // A poll waiting for its retry when the screen goes is stopped; a delete on the wire completes and writes nothing.
  test::FakeHold late;
  backend_.on("GET", kAssessmentPath, [](const test::FakeRequest&) { return test::FakeResponse{.status = 503}; });
  backend_.on("DELETE", "/go-api/assessment/a1/file/f1",
              [late](const test::FakeRequest&) { return test::FakeResponse{.status = 204, .hold = late}; });
  const std::size_t polls = requestsTo("GET", kAssessmentPath);
  clock_.advance(5s);
  ASSERT_TRUE(runLoopUntil([&] { return requestsTo("GET", kAssessmentPath) == polls + 1; }));
  ASSERT_EQ(held.jumpToLineItem("l1"), CitationJumpResult::lineItem);
  // Started but not awaited: the request has to be on the wire, held back by late, when the screen
  // closes.
  platform::Future<void> deleting = held.deleteFile(held.current().files[0]);
  ASSERT_TRUE(runLoopUntil([&] { return requestsTo("DELETE", "/go-api/assessment/a1/file/f1") == 1; }));
  closeScreen(held);
  EXPECT_TRUE(lifetime.isCancelled());
  EXPECT_FALSE(held.isPolling());
  EXPECT_FALSE(held.isStreamOpen());
  EXPECT_TRUE(streamEnded());
  late.release();
  runUntilComplete(deleting);
  // A 204 normally takes the file out of the list; f1 is still there because the controller was
  // closed before the answer came.
  EXPECT_EQ(held.current().files.size(), 1U);
  EXPECT_EQ(held.current().highlightedLineItemIds, std::set<std::string>{"l1"});
  settle();
  // Covers the poll timer and the retry after the 503: either one left behind would still be
  // pending here.
  EXPECT_FALSE(clock_.hasPendingTimers());

  const std::size_t before = backend_.requests().size();
  clock_.advance(60s);
  settle();
  EXPECT_EQ(backend_.requests().size(), before);
  EXPECT_FALSE(logged(kPollingErrorLog)) << "a cancellation is no failure";
}

TEST_F(TenderAssessmentControllerTest, AStreamEventAboutLineItemsRefreshesThemAndOneAboutTodosReloadsTheTodos) {
  watchTree();
  load();
  waitForStream();
  EXPECT_NE(lastRecordMatching({.level = "info", .holds = {"SSE", "a1"}}), nullptr);
  const auto stream = std::find_if(backend_.requests().begin(), backend_.requests().end(),
                                   [](const test::FakeRequest& request) { return request.path == kStreamPath; });
  ASSERT_NE(stream, backend_.requests().end());
  EXPECT_EQ(stream->headers.get("Accept"), "text/event-stream");

  // The tree changes on the backend only; the state keeps its empty list until the event makes the
  // controller fetch again.
  tree = Json::parse(R"({"allItems":[{"id":"l2","name":"New"}]})");
  const int version = container_.read(lineItemsVersionProvider);
  sendEvent("assessment_entity_changed", {{"assessmentId", "a1"}, {"entityType", "line_item"}, {"action", "created"}});
  ASSERT_TRUE(runLoopUntil([this] { return !state().lineItems.empty(); }));
  EXPECT_EQ(state().lineItems[0]->id, "l2");
  EXPECT_EQ(container_.read(lineItemsVersionProvider), version + 1);

  sendEvent("assessment_entity_changed", {{"assessmentId", "a1"}, {"entityType", "todo"}, {"action", "updated"}});
  ASSERT_TRUE(runLoopUntil([this] { return requestsTo("GET", test::kTodosPath) == 1; }));

  AssessmentEntityChangedEventData data;
  data.assessmentId = "a1";
  data.action = "updated";
  data.entityType = "damage_item";
  EXPECT_FALSE(notifyTenderLineItemEntityChanged(providerRef(), data));
  data.entityType = "line_item";
  EXPECT_TRUE(notifyTenderLineItemEntityChanged(providerRef(), data));
  // One step came from the stream event and one from the direct call for a line_item; the
  // damage_item call returned false and left the version alone.
  EXPECT_EQ(container_.read(lineItemsVersionProvider), version + 2);
}

TEST_F(TenderAssessmentControllerTest, ASummaryEventEndsTheSummaryRunOnlyWhenASummaryArrives) {
  load();
  waitForStream();
  startSummaryRun();

  // The event only says that something changed; the fetch it causes decides. A null summary leaves
  // the run generating, a text ends it.
  summaryAnswer.body = R"({"summary":null})";
  const std::size_t fetches = requestsTo("GET", test::kSummaryPath);
  sendEvent("assessment_entity_changed", {{"assessmentId", "a1"}, {"entityType", "summary"}, {"action", "updated"}});
  ASSERT_TRUE(runLoopUntil([&] { return requestsTo("GET", test::kSummaryPath) == fetches + 1; }));
  // Lets the null answer reach the controller; without it the flag could be checked before the
  // answer had a chance to change it.
  settle();
  EXPECT_TRUE(state().isSummaryGenerating);
  EXPECT_NE(lastRecordMatching({.level = "info", .holds = {"summary", "updated"}}), nullptr);

  summaryAnswer.body = R"({"summary":"A fresh summary"})";
  sendEvent("assessment_entity_changed", {{"assessmentId", "a1"}, {"entityType", "summary"}, {"action", "updated"}});
  ASSERT_TRUE(runLoopUntil([this] { return !state().isSummaryGenerating; }));
  EXPECT_EQ(state().allFilesSummary, "A fresh summary");
}

TEST_F(TenderAssessmentControllerTest, AChatTurnThatStopsRunningEndsTheSummaryRunAndAWaitingOneThatGoesIdleDoesNot) {
  load();
  // The chat already waits when the run starts, so its first change is waiting to idle, which must
  // not count as the end of a turn. What counts is leaving running: running to running changes
  // nothing, running to idle clears the flag.
  setRuntimeStatus(SessionRuntimeStatus::waiting);
  startSummaryRun();
  setRuntimeStatus(SessionRuntimeStatus::idle);
  EXPECT_TRUE(state().isSummaryGenerating) << "waiting to idle";
  setRuntimeStatus(SessionRuntimeStatus::running);
  setRuntimeStatus(SessionRuntimeStatus::running);
  EXPECT_TRUE(state().isSummaryGenerating);
  setRuntimeStatus(SessionRuntimeStatus::idle);
  EXPECT_FALSE(state().isSummaryGenerating) << "running to idle";
  EXPECT_NE(lastRecordMatching({.level = "info", .holds = {"idle"}}), nullptr);
}

TEST_F(TenderAssessmentControllerTest, RegeneratingTheSummaryRunsTheSummaryKindInTheChatAndShowsThePanel) {
  // Without a loaded assessment the future completes with an empty optional, not with an error.
  EXPECT_FALSE(runUntilComplete(tender().regenerateSummary())) << "nothing loaded";
  load();
  container_.notifier(floatingChatPanelControllerProvider).setMinimized(true, {1280, 800});

  // A delayed run leaves the flag as it was, and the choice is carried out.
  container_.notifier(chatDeliverySelectionControllerProvider("a1"))
      .select(ChatDeliveryDelay{{5, AgentTriggerDelayUnit::minutes}});
  backend_.respond("POST", kRunPath, 200, R"({"session_id":"s1","trigger_id":"t1"})");
  ASSERT_TRUE(runUntilComplete(tender().regenerateSummary()));
  EXPECT_TRUE(tender().isStreamOpen()) << "the run's summary arrives on the stream";
  EXPECT_FALSE(container_.read(floatingChatPanelControllerProvider).isMinimized);
  Json body = Json::parse(backend_.requests().back().body);
  EXPECT_EQ(body["kind"], "summary");
  EXPECT_TRUE(body.contains("trigger"));
  EXPECT_FALSE(state().isSummaryGenerating);
  // The choice is used up by the run: it is empty again, so the next run is not delayed unless a
  // new choice is made.
  EXPECT_FALSE(container_.read(chatDeliverySelectionControllerProvider("a1")));

  // The file-index choice applies while the chat's adapter reports a file being indexed.
  container_.read(chatAdapterRegistryProvider)->registerAdapter("a1", std::make_shared<IndexingChatAdapter>());
  container_.notifier(chatDeliverySelectionControllerProvider("a1")).select(ChatDeliveryFileIndex{});
  ASSERT_TRUE(runUntilComplete(tender().regenerateSummary()));
  EXPECT_EQ(Json::parse(backend_.requests().back().body)["trigger"],
            (Json{{"type", "assessment_file_index_finished"}}));
  // The backend still gives the earlier answer with a trigger_id, so this run too is a delayed one
  // and the flag stays off.
  EXPECT_FALSE(state().isSummaryGenerating);

  // No choice is left from before and the answer has no trigger_id, so this run goes out without a
  // trigger and the controller is generating when it returns.
  backend_.respond("POST", kRunPath, 200, R"({"session_id":"s2"})");
  const std::optional<AssessmentRunDispatch> dispatch = runUntilComplete(tender().regenerateSummary());
  ASSERT_TRUE(dispatch);
  EXPECT_EQ(dispatch->sessionId, "s2");
  EXPECT_TRUE(state().isSummaryGenerating);
  EXPECT_FALSE(Json::parse(backend_.requests().back().body).contains("trigger"));
}

TEST_F(TenderAssessmentControllerTest, ASummaryRunThatCannotStartPutsTheFlagBack) {
  load();
  // The 409 does not reach the caller as an error: regenerateSummary() completes with an empty
  // optional, a log entry is written, and the flag is off afterwards.
  backend_.respond("POST", kRunPath, 409, R"({"error":"a run is under way"})");
  EXPECT_FALSE(runUntilComplete(tender().regenerateSummary()));
  EXPECT_FALSE(state().isSummaryGenerating);
  EXPECT_TRUE(logged(kSummaryRunFailedLog));
}

}  // namespace
}  // namespace tessarel::tender_assessment_controller_test
