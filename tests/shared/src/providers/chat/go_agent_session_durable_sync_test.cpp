/*
 * Drives a chat session controller against a fake backend and checks how it keeps a durable
 * position in the server's event history. A bootstrap delivers the transcript and a cursor, the
 * stream opens from that cursor, and change notices make the controller fetch pages of changes
 * until it has caught up. The free functions build the JSON bodies, the fixture reads back what
 * was requested, and each test scripts the server's replies before sending the event that asks for
 * them. The position is observed from outside, through the cursors asked for and the Last-Event-ID
 * header of a reopened stream.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_trigger_announcement.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::go_agent_session_durable_sync_test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kStreamPath = "/go-api/agent/sessions/s1/stream";

// The defaults are the baseline that initDurable() starts from, so a page built with them moves
// nothing but the event revision. The parameter order differs from the order of the JSON keys:
// revisions(6, 3, 5) raises admissions from 2 to 5, and revisions(6, 3, 2, 4) raises triggers from
// 1 to 4.
Json revisions(int event, int transcript = 3, int admissions = 2, int triggers = 1, int generation = 1) {
  return {{"event", event},
          {"transcript", transcript},
          {"triggers", triggers},
          {"admissions", admissions},
          {"transcript_generation", generation}};
}

// Cursor and event revision come from the same number, so bootstrapBody(5) carries "v2:5" and
// event 5 and cannot contradict itself. A protocol other than 2 makes the controller ignore the
// cursor.
Json bootstrapBody(int event, std::vector<Json> messages = {}, int protocol = 2) {
  return {{"protocol_version", protocol},
          {"event_cursor", "v2:" + std::to_string(event)},
          {"projection_revisions", revisions(event)},
          {"transcript", {{"messages", messages}}}};
}

Json changes(std::vector<int> events) {
  // Starting from an array keeps an empty list as [] in the page instead of null.
  Json list = Json::array();
  for (const int event : events) list.push_back({{"revisions", {{"event", event}}}});
  return list;
}

// A page of the events after the cursor, up to `next`, with the revisions of the bootstrap otherwise.
Json page(std::vector<int> events, int next, Json projection = {}, bool hasMore = false) {
  // An omitted or `{}` projection is a null Json and selects revisions(next), which lets a caller
  // set `hasMore` without spelling out the revisions.
  return {{"changes", changes(std::move(events))},
          {"projection_revisions", projection.is_null() ? revisions(next) : projection},
          {"next_cursor", "v2:" + std::to_string(next)},
          {"has_more", hasMore}};
}

// Sequence and creation time are the same for all messages, so tests tell them apart by id and
// content.
Json message(const std::string& id, const std::string& content, const std::string& role = "assistant") {
  return {{"id", id}, {"role", role}, {"content", content}, {"sequence", 1}, {"created_at", "2024-05-01T10:00:00Z"}};
}

class GoAgentSessionDurableSyncTest : public test::GoAgentSessionTest {
 protected:
  // A session whose server offers durable chat at event revision 5.
  void initDurable(std::vector<Json> messages = {}) {
    // The body has to be in place before init(), which requests it while starting the session;
    // without one the session falls back to the compatibility stream.
    agent_.setChatSyncBootstrap("s1", bootstrapBody(5, std::move(messages)));
    init();
  }
  void chatChanged(const std::string& cursor) { send("chat.changed", {{"event_cursor", cursor}}); }
  std::vector<const test::RecordedRequest*> streamRequests() const {
    std::vector<const test::RecordedRequest*> found;
    // The pointers refer to the backend's own records, so tests collect them again after a
    // reconnect instead of keeping an earlier result.
    for (const test::RecordedRequest& request : backend_.requests()) {
      if (request.path == kStreamPath) found.push_back(&request);
    }
    return found;
  }
  // Starting the session counts as 1; a 2 therefore means that the controller gave up on its
  // position and loaded everything again.
  std::size_t bootstraps() const { return agent_.chatSyncBootstraps("s1"); }
  // The stream drops without a word; the stream client opens it again by itself.
  void loseStream() {
    agent_.streams("s1").back().close();
    // The loss has to be noticed before the clock moves, because the retry waits on the fake
    // clock. Advancing by the longest delay covers whatever delay the client chose.
    waitFor([&] { return state().phase == GoAgentSessionPhase::reconnecting; }, "the stream lost");
    clock_.advance(GoAgentSseService::kMaxReconnectDelay);
    // The count is absolute, so this helper fits a test once, after exactly one stream was opened.
    waitFor([&] { return streamRequests().size() == 2U; }, "the stream client's own retry");
  }
  // Holds one entry per request for changes, in order, with the cursor it asked from. A repeated
  // "v2:5" thus means that the position did not move between two requests.
  std::vector<std::string> cursors() const { return agent_.chatSyncChangeCursors("s1"); }
};

TEST_F(GoAgentSessionDurableSyncTest, TheBootstrapLoadsTheTranscriptAndTheStreamResumesFromItsCursor) {
  initDurable({message("m1", "Hello", "user"), message("m2", "Hi there")});
  const test::RecordedRequest* bootstrap = nullptr;
  for (const test::RecordedRequest& request : backend_.requests()) {
    if (request.path == "/go-api/agent/sessions/s1/chat-sync/bootstrap") bootstrap = &request;
  }
  ASSERT_NE(bootstrap, nullptr);
  EXPECT_EQ(bootstrap->query, "messages_limit=100");
  const auto streams = streamRequests();
  ASSERT_EQ(streams.size(), 1U);
  EXPECT_EQ(streams[0]->query, "sync_version=2");
  // Resuming at the bootstrap's own cursor leaves no hole between the loaded transcript and the
  // first live event.
  EXPECT_EQ(streams[0]->headers.get("Last-Event-ID"), "v2:5");
  ASSERT_EQ(state().messages.size(), 2U);
  EXPECT_EQ(state().messages[1].content, "Hi there");
  EXPECT_EQ(state().messages[1].timestamp, DateTime::utc(2024, 5, 1, 10));
  EXPECT_TRUE(state().stateLoaded);
}

TEST_F(GoAgentSessionDurableSyncTest, AChangeNoticeCatchesUpAcknowledgesAndALostStreamResumesFromTheNewCursor) {
  initDurable();
  // The position is 5, so events 6 and 7 follow without a gap and the page can be applied as a
  // whole, moving the position to 7.
  agent_.setChatSyncChanges("s1", "v2:5", page({6, 7}, 7));
  chatChanged("v2:7");
  EXPECT_EQ(cursors(), (std::vector<std::string>{"v2:5"}));
  const test::RecordedRequest* request = nullptr;
  for (const test::RecordedRequest& r : backend_.requests()) {
    if (r.path == "/go-api/agent/sessions/s1/chat-sync/changes") request = &r;
  }
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->queryParams.at("limit"), "100");
  // Still the bootstrap of the start: a page that fits needs no reload.
  EXPECT_EQ(bootstraps(), 1U);

  loseStream();
  // The reopened stream shows the new position; "v2:5" here would make the server repeat changes
  // already applied.
  EXPECT_EQ(streamRequests().back()->headers.get("Last-Event-ID"), "v2:7");

  // The notice names position 7, which is already reached, so no second request goes out.
  chatChanged("v2:7");
  EXPECT_EQ(cursors().size(), 1U) << "already there";
}

TEST_F(GoAgentSessionDurableSyncTest, AChangeNoticeWithoutCursorNamesItByItsEventRevision) {
  initDurable();
  agent_.setChatSyncChanges("s1", "v2:5", page({6}, 6));
  // Neither a revision of 0 nor a notice without any position gives a target beyond 5, so both
  // pass without a request.
  send("chat.changed", {{"revisions", {{"event", 0}}}});
  send("chat.changed", Json::object());
  EXPECT_TRUE(cursors().empty());
  // A blank cursor counts as absent, and the event revision in projection_revisions is taken
  // before the one in revisions. The target is then 6, which the one page reaches; with 9 that
  // page would not be enough.
  send("chat.changed",
       {{"event_cursor", " "}, {"projection_revisions", {{"event", 6}}}, {"revisions", {{"event", 9}}}});
  EXPECT_EQ(cursors(), (std::vector<std::string>{"v2:5"}));
}

TEST_F(GoAgentSessionDurableSyncTest, AChangeNoticeIsHandledWhateverItsSequence) {
  initDurable();
  agent_.setChatSyncChanges("s1", "v2:5", page({6}, 6));
  // Sequence 8 is applied first, so an ordinary event numbered 3 would be dropped as old. The
  // change notice carries its own position in the cursor and must get through regardless.
  send("suggestions", {{"content", "[\"a\"]"}}, "8");
  send("chat.changed", {{"event_cursor", "v2:6"}}, "3");
  EXPECT_EQ(cursors(), (std::vector<std::string>{"v2:5"}));
}

TEST_F(GoAgentSessionDurableSyncTest, OnlyVersionTwoCursorsWithADecimalRevisionAreFollowed) {
  // Surrounding blanks are trimmed, so " v2:17 " gives 17, and 0 is a valid revision. The prefix
  // is required and case-sensitive, which rules out "17" and "V2:17".
  const struct {
    const char* cursor;
    std::optional<std::int64_t> revision;
  } cases[] = {{" v2:17 ", 17},        {"v2:0", 0},        {"v3:17", std::nullopt}, {"17", std::nullopt},
               {"v2:x", std::nullopt}, {"", std::nullopt}, {"V2:17", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(durableCursorRevision(c.cursor), c.revision) << '"' << c.cursor << '"';

  initDurable();
  // A notice whose cursor cannot be read starts no catch-up at all, not even from the known
  // position.
  for (const char* cursor : {"v3:17", "17", "v2:x"}) chatChanged(cursor);
  EXPECT_TRUE(cursors().empty());
}

// A change page that cannot be applied as it is; none for a cursor the server no longer knows (410).
struct FeedCase {
  const char* label;
  std::optional<Json> page;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// FeedCase. It makes a failing case print its label.
void PrintTo(const FeedCase& c, std::ostream* out) { *out << c.label; }

class InconsistentFeedTest : public GoAgentSessionDurableSyncTest, public testing::WithParamInterface<FeedCase> {};

TEST_P(InconsistentFeedTest, IsAnsweredWithABootstrapAndNothingOfThePageIsApplied) {
  initDurable();
  if (GetParam().page) agent_.setChatSyncChanges("s1", "v2:5", *GetParam().page);
  // Replaces the body served at the start. The reload is recognised by message m7, since the first
  // bootstrap had no messages.
  agent_.setChatSyncBootstrap("s1", bootstrapBody(7, {message("m7", "Reloaded")}));
  chatChanged("v2:7");
  EXPECT_EQ(cursors(), (std::vector<std::string>{"v2:5"}));
  // One request for changes and then one more bootstrap: the bad page is not asked for again.
  EXPECT_EQ(bootstraps(), 2U);
  ASSERT_EQ(state().messages.size(), 1U);
  EXPECT_EQ(state().messages[0].content, "Reloaded");
  EXPECT_TRUE(state().queuedMessages.empty()) << "no admissions were read";
  // Several of the pages raise admissions from 2 to 5, so applying any part of those would show up
  // as a state read.
  EXPECT_EQ(agent_.stateReads("s1"), 0U);
}

// All pages answer a request from position 5. The gap starts at 7 where 6 is due, the page without
// progress lists event 6 but returns to cursor 5, and the contradictory one ends at 7 while its
// revisions say 8. The short final page stops at 6 with nothing more to come although the server
// stands at 9. A new transcript revision or generation needs a reload because a change page
// carries no messages.
INSTANTIATE_TEST_SUITE_P(
    Pages, InconsistentFeedTest,
    testing::Values(FeedCase{"a gap", page({7}, 7, revisions(7, 3, 5))}, FeedCase{"no changes", page({}, 7)},
                    FeedCase{"no next cursor", Json{{"changes", changes({6})}, {"projection_revisions", revisions(6)}}},
                    FeedCase{"no progress", page({6}, 5)},
                    FeedCase{"a page that contradicts itself", page({6, 7}, 7, revisions(8, 3, 5))},
                    FeedCase{"a short final page", Json{{"changes", changes({6})},
                                                        {"projection_revisions", revisions(6, 3, 5)},
                                                        {"current_revisions", revisions(9)},
                                                        {"next_cursor", "v2:6"},
                                                        {"has_more", false}}},
                    FeedCase{"a new transcript revision", page({6}, 6, revisions(6, 4, 5))},
                    FeedCase{"a new transcript generation", page({6}, 6, revisions(6, 3, 5, 1, 2))},
                    FeedCase{"a cursor the server no longer knows", std::nullopt}));

TEST_F(GoAgentSessionDurableSyncTest, NewAdmissionsReReadThePendingMessages) {
  initDurable();
  agent_.setState("s1", {{"version", 1}, {"pending_messages", {{{"id", "q1"}, {"content", "next"}}}}});
  // Admissions go from 2 to 3 while the transcript stays at 3, so the queue is read again and no
  // bootstrap is needed.
  agent_.setChatSyncChanges("s1", "v2:5", page({6}, 6, revisions(6, 3, 3)));
  chatChanged("v2:6");
  EXPECT_EQ(agent_.stateReads("s1"), 1U);
  ASSERT_EQ(state().queuedMessages.size(), 1U);
  EXPECT_EQ(state().queuedMessages[0].id, "q1");
  // Admissions are compared with the last applied value, now 3. Comparing with the bootstrap's 2
  // would read the state again for each page.
  agent_.setChatSyncChanges("s1", "v2:6", page({7}, 7, revisions(7, 3, 3)));
  chatChanged("v2:7");
  EXPECT_EQ(cursors(), (std::vector<std::string>{"v2:5", "v2:6"}));
  EXPECT_EQ(agent_.stateReads("s1"), 1U) << "the admissions did not move";
}

TEST_F(GoAgentSessionDurableSyncTest, AdmissionsThatCannotBeReadStopTheCatchUpWhereItStood) {
  initDurable();
  // This state has no pending_messages, so it cannot answer what the new admissions are.
  agent_.setState("s1", {{"version", 1}});
  agent_.setChatSyncChanges("s1", "v2:5", page({6}, 6, revisions(6, 3, 3)));
  chatChanged("v2:6");
  // The position advances after the pending messages were read, not before; the same notice can
  // therefore ask from "v2:5" again and the admissions are not lost.
  chatChanged("v2:6");
  EXPECT_EQ(cursors(), (std::vector<std::string>{"v2:5", "v2:5"})) << "the position did not advance";

  agent_.failStateReads(400);
  chatChanged("v2:6");
  EXPECT_EQ(lastRecordWith("Failed to reconcile durable pending messages")->value("sessionId", ""), "s1");
}

TEST_F(GoAgentSessionDurableSyncTest, ANewTriggerRevisionIsAnnouncedForTheSessionKey) {
  std::vector<std::optional<TriggerAnnouncement>> announced;
  const platform::ProviderSubscription listening = recordAnnouncements(announced);
  initDurable();
  // Triggers go from 1 to 4 here, and the second page repeats 4, so the two catch-ups give a
  // single announcement.
  agent_.setChatSyncChanges("s1", "v2:5", page({6}, 6, revisions(6, 3, 2, 4)));
  agent_.setChatSyncChanges("s1", "v2:6", page({7}, 7, revisions(7, 3, 2, 4)));
  chatChanged("v2:6");
  chatChanged("v2:7");
  ASSERT_EQ(announced.size(), 1U);
  // A page tells that triggers changed but not which one or how, hence the empty id and the absent
  // state.
  EXPECT_EQ(announced[0], (TriggerAnnouncement{.id = "", .revision = 4, .state = std::nullopt}));
}

TEST_F(GoAgentSessionDurableSyncTest, OneCatchUpRunsAtATimeAndLaterNoticesRaiseItsTarget) {
  initDurable();
  // Holding the reply keeps the first catch-up in flight while the other notices arrive.
  test::FakeHold changesReply;
  agent_.holdChatSyncChanges(changesReply);
  agent_.setChatSyncChanges("s1", "v2:5", page({6}, 6));
  agent_.setChatSyncChanges("s1", "v2:6", page({7, 8}, 8));
  chatChanged("v2:6");
  chatChanged("v2:8");
  chatChanged("v2:7");
  EXPECT_EQ(cursors(), (std::vector<std::string>{"v2:5"}));
  changesReply.release();
  settle();
  // Three notices cost two requests: the first page ends at 6, short of the raised target 8, and
  // the second runs from there to 8.
  EXPECT_EQ(cursors(), (std::vector<std::string>{"v2:5", "v2:6"}));
  chatChanged("v2:8");
  EXPECT_EQ(cursors().size(), 2U);
}

TEST_F(GoAgentSessionDurableSyncTest, APageWithMoreIsFollowedAtOnce) {
  initDurable();
  // The page ends at 6 and announces more, so the controller goes on from "v2:6" without waiting
  // for another notice.
  agent_.setChatSyncChanges("s1", "v2:5", page({6}, 6, {}, true));
  agent_.setChatSyncChanges("s1", "v2:6", page({7}, 7));
  chatChanged("v2:7");
  EXPECT_EQ(cursors(), (std::vector<std::string>{"v2:5", "v2:6"}));
}

TEST_F(GoAgentSessionDurableSyncTest, AFailedCatchUpIsLoggedAndTheNextNoticeRetriesFromTheSameCursor) {
  initDurable();
  // A 400 is an ordinary failure. Unlike a cursor the server no longer knows, it keeps the
  // position and causes no bootstrap.
  backend_.respond("GET", "/go-api/agent/sessions/s1/chat-sync/changes", 400, R"({"error":"bad"})");
  chatChanged("v2:6");
  const Json* failed = lastRecordWith("Durable chat catch-up failed");
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ((*failed)["sessionId"], "s1");
  chatChanged("v2:6");
  EXPECT_EQ(cursors(), (std::vector<std::string>{"v2:5", "v2:5"}));
  EXPECT_EQ(bootstraps(), 1U);
}

TEST_F(GoAgentSessionDurableSyncTest, AResetNoticeBootstrapsAndOnlyTheNewestBootstrapIsApplied) {
  initDurable();
  test::FakeHold replies;
  agent_.holdChatSyncBootstraps(replies);
  agent_.setChatSyncBootstrap("s1", bootstrapBody(6, {message("a", "first")}));
  send("chat.reset_required", Json::object());
  agent_.setChatSyncBootstrap("s1", bootstrapBody(7, {message("b", "second")}));
  send("chat.reset_required", Json::object());
  // Both requests have to be open before the release, otherwise their answers would not compete
  // for the state.
  ASSERT_EQ(replies.held(), 2U);
  replies.release();
  settle();
  ASSERT_EQ(state().messages.size(), 1U);
  EXPECT_EQ(state().messages[0].id, "b");
}

TEST_F(GoAgentSessionDurableSyncTest, ABootstrapOlderThanTheAppliedPositionIsIgnored) {
  initDurable();
  agent_.setChatSyncChanges("s1", "v2:5", page({6, 7}, 7));
  chatChanged("v2:7");
  // The bootstrap stands at 6 and the applied position at 7. Taking it would bring back an older
  // transcript and rewind the cursor.
  agent_.setChatSyncBootstrap("s1", bootstrapBody(6, {message("old", "older view")}));
  send("chat.reset_required", Json::object());
  EXPECT_TRUE(state().messages.empty());
  loseStream();
  EXPECT_EQ(streamRequests().back()->headers.get("Last-Event-ID"), "v2:7");
}

TEST_F(GoAgentSessionDurableSyncTest, TheBootstrapKeepsLocalNotesAfterTheServerTranscript) {
  agent_.setChatSyncBootstrap("s1", bootstrapBody(5, {message("m1", "Hello")}));
  init();
  controller().addSystemMessage("Note of the client");
  // Event 6 is newer than 5, so this bootstrap is applied. The note was added behind m1 and still
  // ends up last, after m2.
  agent_.setChatSyncBootstrap("s1", bootstrapBody(6, {message("m1", "Hello"), message("m2", "More")}));
  send("chat.reset_required", Json::object());
  ASSERT_EQ(state().messages.size(), 3U);
  EXPECT_EQ(state().messages[2].content, "Note of the client");
}

TEST_F(GoAgentSessionDurableSyncTest, WithDurableSyncAConnectNeedsNoStateRead) {
  initDurable();
  send("connected", {{"worker_connected", true}});
  // Well past the one second after which compatibility mode reads the state.
  advance(5s);
  EXPECT_EQ(agent_.stateReads("s1"), 0U);
}

TEST_F(GoAgentSessionDurableSyncTest, AFailedBootstrapFallsBackToTheCompatibilityStream) {
  // No bootstrap body was set, so the request for it fails.
  init();
  const Json* fallback = lastRecordWith("Durable chat bootstrap unavailable; using compatibility sync");
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ((*fallback)["sessionId"], "s1");
  EXPECT_FALSE((*fallback).value("error", "").empty());
  const auto streams = streamRequests();
  ASSERT_EQ(streams.size(), 1U);
  // Without a cursor the stream asks for neither the sync version nor a position to resume from.
  EXPECT_EQ(streams[0]->query, "");
  EXPECT_FALSE(streams[0]->headers.has("Last-Event-ID"));
  chatChanged("v2:9");
  EXPECT_TRUE(cursors().empty()) << "no durable cursor to catch up from";
}

TEST_F(GoAgentSessionDurableSyncTest, AnotherProtocolVersionLoadsTheTranscriptAndStreamsWithoutTheCursor) {
  // Protocol 1 still brings a usable transcript; its cursor is dropped and the session runs as if
  // it had none.
  agent_.setChatSyncBootstrap("s1", bootstrapBody(5, {message("m1", "Hello")}, 1));
  init();
  EXPECT_EQ(state().messages.size(), 1U);
  EXPECT_EQ(streamRequests().back()->query, "");
  send("connected", {{"worker_connected", true}});
  advance(2s);
  EXPECT_EQ(agent_.stateReads("s1"), 1U) << "compatibility mode reads the state after a connect";
}

TEST_F(GoAgentSessionDurableSyncTest, DisposingDuringABootstrapSendsAndLogsNothingMore) {
  test::FakeHold reply;
  agent_.holdChatSyncBootstraps(reply);
  agent_.setChatSyncBootstrap("s1", bootstrapBody(5, {message("m1", "Hello")}));
  platform::Future<void> starting = controller().initSession();
  // Disposal has to hit an open request, so the test waits until the reply is held before it
  // counts what was sent.
  ASSERT_TRUE(test::runLoopUntil([&] { return reply.held() == 1; }));
  const std::size_t sent = backend_.requests().size();
  container_.dispose();
  reply.release();
  settle();
  // A minute on the fake clock gives any surviving retry, poll or fallback timer the chance to
  // send something.
  advance(60s);
  EXPECT_EQ(backend_.requests().size(), sent);
  // An answer arriving after disposal is dropped silently; it must not be reported as a failed
  // bootstrap.
  EXPECT_FALSE(logged("Durable chat bootstrap unavailable; using compatibility sync"));
  EXPECT_FALSE(clock_.hasPendingTimers());
}

}  // namespace
}  // namespace tessarel::go_agent_session_durable_sync_test
