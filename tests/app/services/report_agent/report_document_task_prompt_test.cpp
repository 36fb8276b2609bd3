/*
 * Sends a document task prompt to a report's own chat session and follows the task shown for that
 * report meanwhile. The fixture records each change of the task, and send() notes its value at the
 * moment the reveal callback runs. Together they show the order: task set, panel revealed, message
 * sent, and the task cleared only on failure.
 */
#include "app/services/report_agent/report_document_task_prompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/chat/screen_chat_adapters.h"
#include "platform/state/provider.h"
#include "shared/src/models/report.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel {
namespace {

// Hands out its own Ref, so that a test can call a function that expects one without being a
// provider itself.
inline const auto taskRefProvider =
    platform::Provider<platform::Ref>("taskRefProvider", [](platform::Ref& ref) { return ref; });

std::shared_ptr<const Report> reportOf(const char* json) {
  return std::make_shared<const Report>(Report::fromJson(Json::parse(json)));
}

// The recorded tasks are declared before the subscriptions, so they are destroyed after them and
// the listener cannot write into a dead vector.
class ReportDocumentTaskPromptTest : public test::GoAgentSessionTest {
 protected:
  ReportDocumentTaskPromptTest() {
    // The listener does nothing; it keeps taskRefProvider listened to for as long as the fixture
    // holds the subscription.
    holding_ = container_.listen(taskRefProvider, [](const platform::Ref*, const platform::Ref&) {});
    watching_ = container_.listen(reportDocumentTaskProvider("r1"),
                                  [this](const std::optional<ReportDocumentTask>*,
                                         const std::optional<ReportDocumentTask>& next) { tasks.push_back(next); });
  }

  // Waits for the result and then drains the loop, so messages and task changes can be checked as
  // soon as it returns.
  bool send(const std::shared_ptr<const Report>& report) {
    platform::Future<bool> sent = sendReportDocumentTaskPrompt(
        "Restyle it.", [this] { taskWhenRevealed = task(); }, container_.read(taskRefProvider), report,
        ReportDocumentTask{"Applying the new style"});
    const bool result = test::runUntilComplete(std::move(sent));
    settle();
    return result;
  }
  [[nodiscard]] std::optional<ReportDocumentTask> task() { return container_.read(reportDocumentTaskProvider("r1")); }

  std::vector<std::optional<ReportDocumentTask>> tasks;
  std::optional<ReportDocumentTask> taskWhenRevealed;

 private:
  platform::ProviderSubscription holding_;
  platform::ProviderSubscription watching_;
};

TEST_F(ReportDocumentTaskPromptTest, TheTaskIsSetFirstAndAHiddenMessageGoesToTheReportSession) {
  container_.notifier(floatingChatPanelControllerProvider).setMinimized(true, {});
  EXPECT_TRUE(send(reportOf(R"({"id":"r1","name":"Roof","assessment":{"id":"a9"}})")));
  EXPECT_FALSE(container_.read(floatingChatPanelControllerProvider).isMinimized);
  EXPECT_EQ(taskWhenRevealed, ReportDocumentTask{"Applying the new style"}) << "set before the send";
  // A successful send leaves the task in place; it is not cleared by the sending itself.
  EXPECT_EQ(task(), ReportDocumentTask{"Applying the new style"}) << "the agent's write clears it";
  // The session is keyed by report:r1, the report id with a prefix, and not by the linked
  // assessment a9.
  EXPECT_NE(dynamic_cast<const ReportChatAdapter*>(registry().maybeAdapterFor("report:r1").get()), nullptr);
  const std::vector<Json> sent = agent_.bodies("POST", "s1", "/messages");
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0]["content"], "Restyle it.");
  // Compares the whole object, so an extra key would fail as much as a missing one.
  EXPECT_EQ(sent[0]["metadata"],
            (Json{{"report_id", "r1"}, {"assessment_id", "a9"}, {"message_subtype", "hidden_continue"}}));
}

// Without an assessment the assessment_id key is absent, not null or empty.
TEST_F(ReportDocumentTaskPromptTest, AnUnlinkedReportSendsOnlyItsId) {
  EXPECT_TRUE(send(reportOf(R"({"id":"r1"})")));
  const std::vector<Json> sent = agent_.bodies("POST", "s1", "/messages");
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0]["metadata"], (Json{{"report_id", "r1"}, {"message_subtype", "hidden_continue"}}));
}

TEST_F(ReportDocumentTaskPromptTest, AFailedSendIsLoggedAndClearsTheTask) {
  agent_.failCreations(500);
  EXPECT_FALSE(send(reportOf(R"({"id":"r1"})")));
  EXPECT_EQ(task(), std::nullopt);
  // At least two changes are needed: the task being set, checked as the first, and its clearing
  // after the failure.
  ASSERT_GE(tasks.size(), 2U);
  EXPECT_EQ(tasks.front(), ReportDocumentTask{"Applying the new style"});
  bool logged = false;
  for (const std::string& message : loggedMessages()) {
    // Only the fixed start of the message is compared, as the error text follows it.
    logged = logged || message.starts_with("ReportAppearance: prompt dispatch failed: ");
  }
  EXPECT_TRUE(logged);
  EXPECT_TRUE(agent_.bodies("POST", "s1", "/messages").empty());
}

}  // namespace
}  // namespace tessarel
