#include "app/services/providers/agent_operations_controller.h"

#include <gtest/gtest.h>

#include "app/services/providers/assessment_files_provider.h"
#include "app/services/providers/chat_delivery_selection_controller.h"
#include "app/services/providers/effective_chat_delivery_provider.h"
#include "app/services/providers/go_agent_triggers_controller.h"
#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

constexpr const char* kRunPath = "/go-api/assessment/a1/run";
constexpr const char* kFilesPath = "/go-api/assessments/a1/files";

class AgentOperationsTest : public test::ProvidersTest {
 protected:
  AgentOperationsTest() {
    backend_.on("GET", kFilesPath, [this](const test::FakeRequest&) {
      return test::FakeResponse{.status = filesStatus,
                                .body = Json{{"images", Json::array()}, {"files", files}}.dump()};
    });
  }

  ChatDeliverySelection delivery() {
    auto watching = watch(assessmentRunDeliveryProvider("a1"));
    return test::runUntilComplete(container_.future(assessmentRunDeliveryProvider("a1")));
  }
  platform::Future<AssessmentRunDispatch> run(ChatDeliverySelection selection) {
    return container_.notifier(agentOperationsProvider).runAssessmentInChat("a1", selection, "DAMAGEASSESSMENT");
  }

  Json files = Json::array();
  unsigned filesStatus = 200;
};

TEST_F(AgentOperationsTest, OneQueuedFileMakesTheRunWaitForTheFileIndex) {
  files = Json::parse(R"([{"id":"f1","status":"SUCCEEDED"},{"id":"f2","status":"QUEUED"}])");
  EXPECT_EQ(toString(delivery()), "ChatDeliveryFileIndex");

  backend_.script("POST", kRunPath,
                  {test::FakeResponse{.status = 409, .body = R"({"error":"indexing already finished"})"},
                   test::FakeResponse{.body = R"({"session_id":"s1","trigger_id":"t1"})"}});
  const AssessmentRunDispatch dispatch = test::runUntilComplete(run(ChatDeliveryFileIndex{}));
  EXPECT_EQ(dispatch.sessionId, "s1");
  ASSERT_EQ(backend_.requestCount("POST", kRunPath), 2U);
  EXPECT_FALSE(Json::parse(backend_.requests().back().body).contains("trigger"));
  EXPECT_EQ(container_.notifier(goAgentTriggersControllerProvider("a1")).reloads(), 1) << "a scheduled run";
}

TEST_F(AgentOperationsTest, FinishedOrDeletedFilesAndAFailingListingLeaveTheEffectiveDelivery) {
  files = Json::parse(
      R"([{"id":"f1","status":"ERRORED"},{"id":"f2","status":"QUEUED","deletedAt":"2024-05-01T10:00:00Z"}])");
  EXPECT_EQ(toString(delivery()), "ChatDeliveryImmediate");
  filesStatus = 403;
  container_.invalidate(assessmentFilesProvider("a1"));
  container_.invalidate(assessmentRunDeliveryProvider("a1"));
  EXPECT_EQ(toString(delivery()), "ChatDeliveryImmediate");
  EXPECT_NE(lastRecordMatching({.level = "warn", .holds = {"AuthorizationError", "FORBIDDEN"}}), nullptr);

  // A choice the user made is what the chat's delivery says: a delay always applies, a file index only while pending.
  container_.notifier(chatDeliverySelectionControllerProvider("a1")).select(ChatDeliveryFileIndex{});
  EXPECT_EQ(toString(container_.read(effectiveChatDeliveryProvider("a1"))), "ChatDeliveryImmediate");
  container_.notifier(chatDeliverySelectionControllerProvider("a1"))
      .select(ChatDeliveryDelay{{3, AgentTriggerDelayUnit::minutes}});
  EXPECT_EQ(toString(delivery()), "ChatDeliveryDelay(3 minutes)");
}

TEST_F(AgentOperationsTest, AnUnscheduledRunReloadsNoTriggersAndFailuresAreRecorded) {
  backend_.respond("POST", kRunPath, 200, R"({"session_id":"s1","trigger_id":""})");
  const AssessmentRunDispatch dispatch = test::runUntilComplete(run(ChatDeliveryImmediate{}));
  EXPECT_FALSE(dispatch.isScheduled());
  EXPECT_EQ(container_.notifier(goAgentTriggersControllerProvider("a1")).reloads(), 0);
  EXPECT_EQ(Json::parse(backend_.requests().back().body)["category"], "DAMAGEASSESSMENT");

  backend_.respond("POST", kRunPath, 409, R"({"error":"a run is under way"})");
  EXPECT_ANY_THROW(test::runUntilComplete(run(ChatDeliveryImmediate{})));
  EXPECT_EQ(container_.read(agentOperationsProvider).error, "ApiError: a run is under way (code: HTTP_409)");

  container_.notifier(test::fakeAuthControllerProvider).signOut();
  try {
    (void)test::runUntilComplete(run(ChatDeliveryImmediate{}));
    ADD_FAILURE() << "ran without a user";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "User not authenticated");
  }
  EXPECT_EQ(container_.read(agentOperationsProvider).error, "User not authenticated");
}

}  // namespace
}  // namespace tessarel
