/*
 * Checks how a run of an assessment gets its delivery and what sending it does. The file listing
 * and the chat's own selection together decide the delivery, which is then handed to
 * runAssessmentInChat; that posts the run, and a reply that names a trigger makes the chat's
 * trigger list load again. The fixture answers the listing from files and filesStatus at the time
 * of the request, so changing them takes effect only after the providers that depend on them are
 * invalidated.
 */
#include "app/services/providers/agent_operations_controller.h"

#include <gtest/gtest.h>

#include "app/services/providers/assessment_files_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/providers/chat/effective_chat_delivery_provider.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/chat/go_agent_triggers_controller.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::agent_operations_controller_test {
namespace {

constexpr const char* kRunPath = "/go-api/assessment/a1/run";
constexpr const char* kFilesPath = "/go-api/assessments/a1/files";
constexpr const char* kTriggersPath = "/go-api/agent/sessions/s1/triggers";

class AgentOperationsTest : public test::ProvidersTest {
 protected:
  AgentOperationsTest() {
    backend_.on("GET", kFilesPath, [this](const test::FakeRequest&) {
      return test::FakeResponse{.status = filesStatus,
                                .body = Json{{"images", Json::array()}, {"files", files}}.dump()};
    });
  }

  // The assessment's chat has session s1, whose trigger list a view watches.
  void watchChatTriggers() {
    backend_.respond("GET", kTriggersPath, 200, R"({"triggers":[],"has_more":false})");
    // Puts the session straight into the chat's state, which the trigger list needs in order to
    // know its path.
    auto& chat = container_.notifier(goAgentSessionControllerProvider("a1"));
    chat.setState(
        chat.state().copyWith({.session = std::make_shared<const AgentSession>(AgentSession{.sessionId = "s1"})}));
    // The subscription is kept in a member so that the list stays watched, and the first load is
    // finished here so that later counts start from a settled number.
    triggers_ = watch(goAgentTriggersControllerProvider("a1"));
    (void)test::runUntilComplete(container_.future(goAgentTriggersControllerProvider("a1")));
  }
  // The first load counts as well, so tests compare with a number taken beforehand.
  std::size_t triggerLists() const { return backend_.requestCount("GET", kTriggersPath); }
  void setRuntimeStatus(SessionRuntimeStatus status) {
    auto& chat = container_.notifier(goAgentSessionControllerProvider("a1"));
    chat.setState(chat.state().copyWith({.runtimeStatus = status}));
    test::runPendingEvents();
  }

  ChatDeliverySelection delivery() {
    // Keeps the provider watched until its future has completed.
    auto watching = watch(assessmentRunDeliveryProvider("a1"));
    return test::runUntilComplete(container_.future(assessmentRunDeliveryProvider("a1")));
  }
  platform::Future<AssessmentRunDispatch> run(ChatDeliverySelection selection) {
    return container_.notifier(agentOperationsProvider).runAssessmentInChat("a1", selection, "DAMAGEASSESSMENT");
  }

  Json files = Json::array();
  unsigned filesStatus = 200;
  platform::ProviderSubscription triggers_;
};

TEST_F(AgentOperationsTest, OneQueuedFileMakesTheRunWaitForTheFileIndex) {
  // One finished file and one queued file: a single pending file is enough to make the run wait.
  files = Json::parse(R"([{"id":"f1","status":"SUCCEEDED"},{"id":"f2","status":"QUEUED"}])");
  EXPECT_EQ(toString(delivery()), "ChatDeliveryFileIndex");

  watchChatTriggers();
  const std::size_t lists = triggerLists();
  // The first POST is refused because indexing has ended in the meantime, and the second is
  // accepted. The caller sees only the second answer.
  backend_.script("POST", kRunPath,
                  {test::FakeResponse{.status = 409, .body = R"({"error":"indexing already finished"})"},
                   test::FakeResponse{.body = R"({"session_id":"s1","trigger_id":"t1"})"}});
  const AssessmentRunDispatch dispatch = test::runUntilComplete(run(ChatDeliveryFileIndex{}));
  EXPECT_EQ(dispatch.sessionId, "s1");
  ASSERT_EQ(backend_.requestCount("POST", kRunPath), 2U);
  // The repeated request leaves the trigger out, since there is no longer an index to wait for.
  EXPECT_FALSE(Json::parse(backend_.requests().back().body).contains("trigger"));
  // The reply named trigger t1, so exactly one more listing is expected. It may come after the
  // run's future completes, hence the loop.
  ASSERT_TRUE(test::runLoopUntil([&] { return triggerLists() == lists + 1; }))
      << "a scheduled run reloads the triggers";
}

TEST_F(AgentOperationsTest, FinishedOrDeletedFilesAndAFailingListingLeaveTheEffectiveDelivery) {
  // Neither file is pending: an errored one is finished, and a deleted one does not count although
  // its status is still QUEUED.
  files = Json::parse(
      R"([{"id":"f1","status":"ERRORED"},{"id":"f2","status":"QUEUED","deletedAt":"2024-05-01T10:00:00Z"}])");
  EXPECT_EQ(toString(delivery()), "ChatDeliveryImmediate");
  filesStatus = 403;
  // Both have to be invalidated: the listing so that it meets the 403, and the delivery so that it
  // is worked out again from that.
  container_.invalidate(assessmentFilesProvider("a1"));
  container_.invalidate(assessmentRunDeliveryProvider("a1"));
  EXPECT_EQ(toString(delivery()), "ChatDeliveryImmediate");
  // The failed listing does not fail the delivery; it is logged as a warning and treated as no
  // pending files.
  EXPECT_NE(lastRecordMatching({.level = "warn", .holds = {"AuthorizationError", "FORBIDDEN"}}), nullptr);

  // A choice the user made is what the chat's delivery says: a delay always applies, a file index only while pending.
  container_.notifier(chatDeliverySelectionControllerProvider("a1")).select(ChatDeliveryFileIndex{});
  // The file index was chosen, but no file is known to be pending, so the chat falls back to
  // immediate delivery.
  EXPECT_EQ(toString(container_.read(effectiveChatDeliveryProvider("a1"))), "ChatDeliveryImmediate");
  container_.notifier(chatDeliverySelectionControllerProvider("a1")).select(ChatDeliveryAfterCurrentTurn{});
  EXPECT_EQ(toString(delivery()), "ChatDeliveryImmediate") << "the chat is not running";
  // The selection is unchanged; the running chat alone turns the result from immediate to after
  // the current turn.
  setRuntimeStatus(SessionRuntimeStatus::running);
  EXPECT_EQ(toString(delivery()), "ChatDeliveryAfterCurrentTurn");
  container_.notifier(chatDeliverySelectionControllerProvider("a1"))
      .select(ChatDeliveryDelay{{3, AgentTriggerDelayUnit::minutes}});
  EXPECT_EQ(toString(delivery()), "ChatDeliveryDelay(3 minutes)");
}

TEST_F(AgentOperationsTest, AnUnscheduledRunReloadsNoTriggersAndFailuresAreRecorded) {
  watchChatTriggers();
  const std::size_t lists = triggerLists();
  // An empty trigger id means that the run started without being scheduled.
  backend_.respond("POST", kRunPath, 200, R"({"session_id":"s1","trigger_id":""})");
  const AssessmentRunDispatch dispatch = test::runUntilComplete(run(ChatDeliveryImmediate{}));
  EXPECT_FALSE(dispatch.isScheduled());
  // Gives a wrongly started reload time to send its request before the count is compared.
  test::runPendingEvents();
  EXPECT_EQ(triggerLists(), lists);
  EXPECT_EQ(Json::parse(backend_.requests().back().body)["category"], "DAMAGEASSESSMENT");

  // This conflict has another message than the one about indexing; it reaches the caller as an
  // exception and is kept in the controller's state as well.
  backend_.respond("POST", kRunPath, 409, R"({"error":"a run is under way"})");
  EXPECT_ANY_THROW(test::runUntilComplete(run(ChatDeliveryImmediate{})));
  EXPECT_EQ(container_.read(agentOperationsProvider).error, "ApiError: a run is under way (code: HTTP_409)");

  container_.notifier(test::fakeAuthControllerProvider).signOut();
  try {
    (void)test::runUntilComplete(run(ChatDeliveryImmediate{}));
    // Reached only if nothing was thrown. It records a failure without throwing, so the catch
    // below cannot hide it.
    ADD_FAILURE() << "ran without a user";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "User not authenticated");
  }
  // The new error replaces the one left by the refused run.
  EXPECT_EQ(container_.read(agentOperationsProvider).error, "User not authenticated");
}

}  // namespace
}  // namespace tessarel::agent_operations_controller_test
