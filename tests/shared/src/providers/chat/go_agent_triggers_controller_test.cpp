/*
 * Drives the trigger list of a chat session against the fake agent service and checks how it stays
 * in step with the server. The list changes in three ways: by fetching it, by the caller's own
 * create, update and delete calls, and by announcements. Most tests hold back a response, let
 * something else happen in between, then release it and look at the listed ids and the number of
 * fetches. That order matters: the held request has to be on its way, which settle() ensures,
 * before the competing change is made.
 */
#include "shared/src/providers/chat/go_agent_triggers_controller.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "platform/state/state_error.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/providers/chat/go_agent_trigger_announcement.h"
#include "shared/src/services/chat/go_agent_rest_service.h"
#include "tests/shared/src/api/http_test_support.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::go_agent_triggers_controller_test {
namespace {

using test::FakeAgentService;
using test::FakeResponse;
using test::runUntilComplete;
using Triggers = std::vector<AgentSessionTrigger>;
using TriggersValue = platform::AsyncValue<Triggers>;

Json listBody(std::vector<Json> triggers) { return Json{{"triggers", std::move(triggers)}, {"has_more", false}}; }

class GoAgentTriggersControllerTest : public test::GoAgentSessionTest {
 protected:
  static std::string path(const std::string& tail) { return FakeAgentService::sessionPath("s1", tail); }

  // The server lists these triggers of s1 from now on; the answers carry `hold` when given.
  void serverLists(std::vector<Json> triggers, std::optional<test::FakeHold> hold = std::nullopt) {
    // With a hold the response waits until the test releases it, which leaves a gap in which other
    // changes can overtake the fetch.
    backend_.script("GET", path("/triggers"),
                    {FakeResponse{.body = listBody(std::move(triggers)).dump(), .hold = hold}});
  }
  void answerWith(const std::string& method, const std::string& tail, const Json& trigger) {
    backend_.respond(method, path(tail), 200, trigger.dump());
  }
  // Keeps the list built, as the chat panel's trigger list does.
  void watchList() {
    // The listener does nothing; being subscribed is what counts, since the controller is disposed
    // once nobody watches it.
    watching_ = container_.listen(goAgentTriggersControllerProvider(test::kChatKey),
                                  [](const TriggersValue*, const TriggersValue&) {});
  }
  // The session s1 with its list built.
  void startWith(std::vector<Json> triggers) {
    // The answer has to be in place before the session and the list are built, because building
    // the list fetches at once.
    serverLists(std::move(triggers));
    init();
    watchList();
    (void)runUntilComplete(container_.future(goAgentTriggersControllerProvider(test::kChatKey)));
    settle();
  }
  GoAgentTriggersController& triggers() {
    return container_.notifier(goAgentTriggersControllerProvider(test::kChatKey));
  }
  // Gives the ids in list order. A list that has no value yet yields an empty result too, the same
  // as a loaded list without triggers.
  std::vector<std::string> listedIds() {
    std::vector<std::string> ids;
    const TriggersValue& value = container_.read(goAgentTriggersControllerProvider(test::kChatKey));
    if (value.value()) {
      for (const AgentSessionTrigger& trigger : *value.value()) ids.push_back(trigger.id);
    }
    return ids;
  }
  // Counts from the start of the test, so after startWith() it is already 1.
  std::size_t lists() const { return backend_.requestCount("GET", path("/triggers")); }
  GoAgentTriggerAnnouncement& announcements() {
    return container_.notifier(goAgentTriggerAnnouncementProvider(test::kChatKey));
  }
  // The content matters only to the test that reads the sent body; elsewhere the resulting trigger
  // is decided by the scripted response.
  static AgentTriggerCreateRequest laterRequest() {
    return AgentTriggerCreateRequest::delayed({5, AgentTriggerDelayUnit::minutes}, {.content = "Later"});
  }

  platform::ProviderSubscription watching_;
};

// The list is built before there is a session: it loads as empty without asking the server, then
// fetches once when the session appears.
TEST_F(GoAgentTriggersControllerTest, AKeyWithoutASessionListsNothingUntilItsSessionIsCreated) {
  serverLists({FakeAgentService::triggerJson("t1")});
  watchList();
  EXPECT_TRUE(runUntilComplete(container_.future(goAgentTriggersControllerProvider(test::kChatKey))).empty());
  EXPECT_EQ(lists(), 0U);
  init();
  waitFor([this] { return listedIds() == std::vector<std::string>{"t1"}; }, "the list of the new session");
  EXPECT_EQ(lists(), 1U);
}

// The three operations pass the error to their caller, while reload() completes normally and
// leaves a warning in the log.
TEST_F(GoAgentTriggersControllerTest, WithoutASessionTheServerOperationsFailAndAReloadIsOnlyLogged) {
  watchList();
  (void)runUntilComplete(container_.future(goAgentTriggersControllerProvider(test::kChatKey)));
  EXPECT_EQ(test::failureMessageOf<platform::StateError>(triggers().create(laterRequest())), "No active chat session.");
  EXPECT_EQ(test::failureMessageOf<platform::StateError>(triggers().updateTrigger("t1", {})),
            "No active chat session.");
  EXPECT_EQ(test::failureMessageOf<platform::StateError>(triggers().delete_("t1")), "No active chat session.");
  runUntilComplete(triggers().reload());
  const Json* warning = lastRecordWith("Failed to reload agent triggers");
  ASSERT_NE(warning, nullptr);
  EXPECT_EQ((*warning)["error"], "No active chat session.");
  EXPECT_TRUE(warning->contains("stackTrace"));
  // The missing session is noticed before any request goes out.
  EXPECT_TRUE(backend_.requests().empty());
}

// Callers that arrive during a pass share it. A fresh caller cannot, as the running request may
// have been answered before the change it wants to see, so one further pass follows.
TEST_F(GoAgentTriggersControllerTest, OneReloadLoopRunsAtATimeAndAFreshCallerAddsOnePass) {
  startWith({FakeAgentService::triggerJson("t1")});
  test::FakeHold hold;
  serverLists({FakeAgentService::triggerJson("t1"), FakeAgentService::triggerJson("t2")}, hold);
  platform::Future<void> first = triggers().reload();
  // Finds the loop running and starts no request of its own.
  platform::Future<void> joined = triggers().reload();
  settle();
  EXPECT_EQ(lists(), 2U) << "the build's and one pass";
  platform::Future<void> fresh = triggers().reload(true);
  // Released only after all three callers have arrived, so that they meet in the same loop.
  hold.release();
  runUntilComplete(first);
  // Only the first future was waited for; the other two must be done by then, as the same loop
  // serves them.
  EXPECT_TRUE(joined.isReady());
  EXPECT_TRUE(fresh.isReady());
  EXPECT_EQ(lists(), 3U) << "one more pass for the fresh caller";
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"t1", "t2"}));

  runUntilComplete(triggers().reload(true));
  EXPECT_EQ(lists(), 4U) << "a fresh reload with none running is one pass";
}

// A response that was on its way during a change may predate it, and applying it would undo that
// change on screen.
TEST_F(GoAgentTriggersControllerTest, AListFetchedAcrossALocalChangeOrAnAnnouncementIsDropped) {
  startWith({FakeAgentService::triggerJson("t1")});
  test::FakeHold hold;
  serverLists({FakeAgentService::triggerJson("t1"), FakeAgentService::triggerJson("old")}, hold);
  platform::Future<void> reloading = triggers().reload();
  // Makes sure the old list has been requested before the create overtakes it.
  settle();
  answerWith("POST", "/triggers", FakeAgentService::triggerJson("t3"));
  (void)runUntilComplete(triggers().create(laterRequest()));
  hold.release();
  runUntilComplete(reloading);
  // "t3" was put in front by the create, and the held list with "old" left no trace.
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"t3", "t1"})) << "the older list was dropped";

  test::FakeHold second;
  serverLists({FakeAgentService::triggerJson("old")}, second);
  reloading = triggers().reload();
  settle();
  // The id "t9" is not in the list, yet the announcement is enough to make the running fetch
  // outdated.
  announcements().announce("t9", AgentTriggerState::firing);
  second.release();
  runUntilComplete(reloading);
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"t3", "t1"})) << "an announcement came in between";
}

// A build has no earlier list to fall back on, so instead of just dropping the outdated result it
// fetches again.
TEST_F(GoAgentTriggersControllerTest, ABuildWhoseFetchCrossesALocalChangeFetchesOnceMore) {
  test::FakeHold hold;
  serverLists({FakeAgentService::triggerJson("old")}, hold);
  init();
  watchList();
  settle();
  answerWith("POST", "/triggers", FakeAgentService::triggerJson("t3"));
  (void)runUntilComplete(triggers().create(laterRequest()));
  // Scripted before the release, so that the second fetch finds the newer list.
  serverLists({FakeAgentService::triggerJson("t3"), FakeAgentService::triggerJson("t1")});
  hold.release();
  waitFor([this] { return lists() == 2U; }, "a second fetch");
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"t3", "t1"}));
}

// The future completes without an error, so callers learn of the failure only through the log; the
// ids loaded before stay.
TEST_F(GoAgentTriggersControllerTest, AFailedReloadIsLoggedAndKeepsTheList) {
  startWith({FakeAgentService::triggerJson("t1")});
  backend_.respond("GET", path("/triggers"), 403, R"({"error":"no"})");
  runUntilComplete(triggers().reload());
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"t1"}));
  EXPECT_EQ((*lastRecordWith("Failed to reload agent triggers"))["error"], "AuthorizationError: no (code: FORBIDDEN)");
}

TEST_F(GoAgentTriggersControllerTest, ACreatedTriggerComesFirstUnlessItIsAlreadyOver) {
  startWith({FakeAgentService::triggerJson("t1"), FakeAgentService::triggerJson("t2")});
  answerWith("POST", "/triggers", FakeAgentService::triggerJson("t3"));
  EXPECT_EQ(runUntilComplete(triggers().create(laterRequest())).id, "t3");
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"t3", "t1", "t2"}));
  const Json sent = agent_.bodies("POST", "s1", "/triggers").back();
  EXPECT_EQ(sent["type"], "delay");
  EXPECT_EQ(sent["message"]["content"], "Later");

  // The server answers with an id that is already listed, but in an ended state. The old entry is
  // removed and no new one added, which turns t3, t1, t2 into t3, t2.
  answerWith("POST", "/triggers", FakeAgentService::triggerJson("t1", "COMPLETE"));
  const AgentSessionTrigger done = runUntilComplete(triggers().create(laterRequest()));
  EXPECT_EQ(done.state, AgentTriggerState::complete) << "returned to the caller";
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"t3", "t2"})) << "not listed, and the older t1 went";
}

TEST_F(GoAgentTriggersControllerTest, AnUpdateReplacesOrRemovesTheListedTriggerAndAddsNoUnlistedOne) {
  startWith({FakeAgentService::triggerJson("t1"), FakeAgentService::triggerJson("t2")});
  // Updates a trigger that is not in the list: the caller gets the result, and the list stays as
  // it was.
  answerWith("PATCH", "/triggers/t9", FakeAgentService::triggerJson("t9", "PAUSED"));
  EXPECT_EQ(runUntilComplete(triggers().updateTrigger("t9", {.action = AgentTriggerUpdateAction::pause})).id, "t9");
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"t1", "t2"}));

  answerWith("PATCH", "/triggers/t1", FakeAgentService::triggerJson("t1", "PAUSED", "Edited"));
  (void)runUntilComplete(triggers().updateTrigger("t1", {.action = AgentTriggerUpdateAction::pause}));
  // The edited trigger keeps its place at the front instead of being moved or added again.
  EXPECT_EQ(container_.read(goAgentTriggersControllerProvider(test::kChatKey)).value()->front().message.content,
            "Edited");
  // Only the field that was set is sent; the unset ones do not appear in the body.
  EXPECT_EQ(agent_.bodies("PATCH", "s1", "/triggers/t1"), (std::vector<Json>{Json{{"action", "pause"}}}));

  // A disabled trigger counts as ended, so the update takes it out of the list.
  answerWith("PATCH", "/triggers/t2", FakeAgentService::triggerJson("t2", "DISABLED"));
  (void)runUntilComplete(triggers().updateTrigger("t2", {}));
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"t1"}));

  backend_.respond("PATCH", path("/triggers/t1"), 403, R"({"error":"no"})");
  EXPECT_EQ(test::failureOf<ApiError>(triggers().updateTrigger("t1", {})).code(), "FORBIDDEN");
  EXPECT_EQ((*lastRecordWith("Failed to update agent trigger"))["triggerId"], "t1");
}

// A conflict means that the server's trigger has moved on, so the list is refreshed first. A
// caller that reacts to the error then already sees the new state.
TEST_F(GoAgentTriggersControllerTest, ACancelAnsweredWithAConflictReloadsFreshBeforeTheErrorReachesTheCaller) {
  startWith({FakeAgentService::triggerJson("t1"), FakeAgentService::triggerJson("t2")});
  runUntilComplete(triggers().delete_("t2"));
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"t1"}));

  backend_.respond("DELETE", path("/triggers/t1"), 409, R"({"error":"already firing"})");
  serverLists({FakeAgentService::triggerJson("t1", "FIRING")});
  const std::size_t before = lists();
  EXPECT_EQ(test::failureOf<ApiError>(triggers().delete_("t1")).code(), "HTTP_409");
  // Checked right after the error arrived, without settling, which shows that the reload was
  // finished by then.
  EXPECT_EQ(lists(), before + 1);
  EXPECT_EQ(container_.read(goAgentTriggersControllerProvider(test::kChatKey)).value()->front().state,
            AgentTriggerState::firing);
  const Json* logged = lastRecordWith("Failed to cancel agent trigger");
  ASSERT_NE(logged, nullptr);
  EXPECT_EQ((*logged)["triggerId"], "t1");
  EXPECT_EQ((*logged)["error"], "ApiError: already firing (code: HTTP_409)");

  backend_.respond("DELETE", path("/triggers/t1"), 403, R"({"error":"no"})");
  EXPECT_EQ(test::failureOf<ApiError>(triggers().delete_("t1")).code(), "FORBIDDEN");
  EXPECT_EQ(lists(), before + 1) << "any other failure reloads nothing";
}

// The status may come as the code "HTTP_409" or as the number 409. The text alone does not count:
// an ApiError whose message is "409" and a runtime_error saying "HTTP_409" are both refused, and a
// null exception pointer is simply no conflict.
TEST(TriggerConflictTest, BothFormsOf409AreAConflictAndNothingElseIs) {
  const std::vector<std::exception_ptr> conflicts = {
      std::make_exception_ptr(ApiError("taken", "HTTP_409")),
      std::make_exception_ptr(ApiException("Failed to cancel trigger: taken", 409))};
  for (const std::exception_ptr& failure : conflicts) EXPECT_TRUE(isTriggerConflict(failure));
  const std::vector<std::exception_ptr> others = {
      std::make_exception_ptr(ApiError("gone", "HTTP_404")), std::make_exception_ptr(ApiError("409")),
      std::make_exception_ptr(ApiException("Failed to cancel trigger: x", 410)),
      std::make_exception_ptr(std::runtime_error("HTTP_409")), std::exception_ptr()};
  for (const std::exception_ptr& failure : others) EXPECT_FALSE(isTriggerConflict(failure));
}

// An ended trigger can be dropped with what the announcement says. For any other state the listed
// trigger has to be fetched, as the announcement carries only an id and a state.
TEST_F(GoAgentTriggersControllerTest, AnnouncementsDropEndedTriggersAtOnceAndReloadForOtherStates) {
  startWith({FakeAgentService::triggerJson("t1"), FakeAgentService::triggerJson("t2")});
  const std::size_t built = lists();
  // Leaves out "t1" and pauses "t2", so a fetch would be visible both in the count and in the
  // state.
  serverLists({FakeAgentService::triggerJson("t2", "PAUSED")});

  announcements().announce("  t1 ", AgentTriggerState::complete);
  settle();
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"t2"}));
  EXPECT_EQ(lists(), built) << "no fetch";

  // Nothing is fetched for it, but it still marks a running fetch as outdated.
  announcements().announce("t9", AgentTriggerState::paused);
  settle();
  EXPECT_EQ(lists(), built) << "an unknown id only counts";

  announcements().announce("t2", AgentTriggerState::paused);
  waitFor([&] { return lists() == built + 1; }, "a fresh reload");
  EXPECT_EQ(container_.read(goAgentTriggersControllerProvider(test::kChatKey)).value()->front().state,
            AgentTriggerState::paused);

  // Without an id or state, the nonzero revision alone causes the reload.
  announcements().setState(TriggerAnnouncement{.id = "", .revision = 4, .state = std::nullopt});
  waitFor([&] { return lists() == built + 2; }, "a revision reloads");
  announcements().setState(TriggerAnnouncement{.id = "t2", .revision = 0, .state = std::nullopt});
  settle();
  EXPECT_EQ(lists(), built + 2) << "no revision and no state: ignored";
}

// With no list yet there is nothing to remove "t1" from, so even an ended state leads to a reload.
TEST_F(GoAgentTriggersControllerTest, AStateAnnouncementBeforeTheListIsLoadedReloadsIt) {
  test::FakeHold hold;
  serverLists({FakeAgentService::triggerJson("t1")}, hold);
  init();
  watchList();
  settle();
  announcements().announce("t1", AgentTriggerState::complete);
  hold.release();
  // The first fetch was overtaken by the announcement, the build's second replaces it, and the
  // reload asked for by the announcement is the third.
  waitFor([this] { return lists() == 3U; }, "the build's two fetches and a fresh reload");
  // The server still lists "t1", and its answer prevails over the earlier announcement.
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"t1"}));
}

TEST_F(GoAgentTriggersControllerTest, AControllerDisposedDuringAReloadTouchesNothingWhenTheAnswerComes) {
  startWith({FakeAgentService::triggerJson("t1")});
  test::FakeHold hold;
  // Answers with a failure, because a living controller would log it; silence then shows that the
  // disposed one did nothing.
  backend_.script("GET", path("/triggers"), {FakeResponse{.status = 403, .body = R"({"error":"no"})", .hold = hold}});
  platform::Future<void> reloading = triggers().reload();
  settle();
  watching_.close();
  // Lets the disposal happen while the response is still held, and before the log records are
  // counted.
  settle();
  const std::size_t records = loggedMessages().size();
  hold.release();
  // The caller's future must complete even though its controller is gone.
  runUntilComplete(reloading);
  settle();
  EXPECT_EQ(loggedMessages().size(), records) << "nothing is logged for a controller that is gone";
}

}  // namespace
}  // namespace tessarel::go_agent_triggers_controller_test
