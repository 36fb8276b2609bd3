/*
 * Runs the transcript's user actions (clear, rewind, cancel, reconnect) against a fake agent
 * backend, with a scripted context in place of the UI. An action that asks first stays pending:
 * the test starts it, calls settle() so that the question arrives, answers through the context and
 * then runs the future to its end. Outcomes are read from the requests the backend got, the
 * notices, the log and the session state.
 */
#include "shared/src/widgets/chat/state/chat_transcript_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/providers/chat/go_agent_triggers_controller.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::chat_transcript_actions_test {
namespace {

// Answers each question as the test says, when the test says.
class ScriptedContext final : public ChatTranscriptActionContext {
 public:
  [[nodiscard]] bool mounted() const override { return mounted_; }
  // Leaves the action waiting on a new completer, which replaces the one before, so answer()
  // reaches the latest question.
  [[nodiscard]] platform::Future<bool> confirm(ChatTranscriptQuestion question) override {
    questions.push_back(std::move(question));
    answer_ = std::make_unique<platform::Completer<bool>>();
    return answer_->future();
  }
  void notifyError(const std::string& message) override { notices.push_back(message); }

  // Needs a question first: answer_ is null until confirm() has run.
  void answer(bool yes) { answer_->complete(yes); }

  // Public so that a test can unmount the context between a question and its answer.
  bool mounted_ = true;
  std::vector<ChatTranscriptQuestion> questions;
  std::vector<std::string> notices;

 private:
  std::unique_ptr<platform::Completer<bool>> answer_;
};

class ChatTranscriptActionsTest : public test::GoAgentSessionTest {
 protected:
  // Member initializers run before this body, so the context and the trigger listener below exist
  // by the time init() is called.
  ChatTranscriptActionsTest() { init(); }
  static std::string path(const std::string& tail) { return test::FakeAgentService::sessionPath("s1", tail); }
  // Matches the method and the full path exactly, so a request to another session isn't counted.
  [[nodiscard]] std::size_t requestsTo(const std::string& method, const std::string& tail) const {
    return static_cast<std::size_t>(std::ranges::count_if(
        backend_.requests(), [&](const test::FakeRequest& r) { return r.method == method && r.path == path(tail); }));
  }
  [[nodiscard]] static bool loggedStartingWith(const std::string& prefix) {
    const std::vector<std::string> messages = loggedMessages();
    return std::ranges::any_of(messages, [&](const std::string& m) { return m.starts_with(prefix); });
  }
  void processing(bool on) {
    setState({.runtimeStatus = on ? SessionRuntimeStatus::running : SessionRuntimeStatus::idle});
  }

  std::shared_ptr<ScriptedContext> context_ = std::make_shared<ScriptedContext>();
  // The callback does nothing; holding the subscription as a member keeps the provider listened to
  // for the whole test.
  platform::ProviderSubscription triggers_ =
      container_.listen(goAgentTriggersControllerProvider(test::kChatKey), [](auto, const auto&) {});
};

TEST_F(ChatTranscriptActionsTest, ClearingAsksThenClearsTheSession) {
  platform::Future<void> clearing = clearChatMessages(container_, test::kChatKey, context_);
  // The action has to run up to its question before it can be answered.
  settle();
  ASSERT_EQ(context_->questions.size(), 1U);
  EXPECT_EQ(context_->questions[0],
            (ChatTranscriptQuestion{
                "Clear chat?", "This will remove the current chat history. This action cannot be undone.", "Clear"}));
  context_->answer(true);
  test::runUntilComplete(std::move(clearing));
  settle();
  EXPECT_EQ(agent_.bodies("POST", "s1", "/command").size(), 1U);
}

TEST_F(ChatTranscriptActionsTest, ClearingIsRefusedWhileTheAgentWorksAndCheckedAgainAfterTheQuestion) {
  processing(true);
  // Completes although nobody answers, since a working agent stops the action before its question.
  test::runUntilComplete(clearChatMessages(container_, test::kChatKey, context_));
  EXPECT_TRUE(context_->questions.empty()) << "not even asked";

  processing(false);
  platform::Future<void> clearing = clearChatMessages(container_, test::kChatKey, context_);
  settle();
  // The agent starts between question and answer. A check made just before asking would miss this
  // and clear a chat in use.
  processing(true);
  context_->answer(true);
  test::runUntilComplete(std::move(clearing));
  settle();
  EXPECT_TRUE(agent_.bodies("POST", "s1", "/command").empty()) << "the agent started meanwhile";
}

TEST_F(ChatTranscriptActionsTest, ADeclinedOrOrphanedQuestionDoesNothing) {
  platform::Future<void> clearing = clearChatMessages(container_, test::kChatKey, context_);
  settle();
  context_->answer(false);
  test::runUntilComplete(std::move(clearing));
  platform::Future<void> rewinding = rewindChatToMessage(container_, test::kChatKey, context_, "m1");
  settle();
  // Set before the yes, so the answer reaches an action whose context is already gone, and it must
  // be dropped.
  context_->mounted_ = false;
  context_->answer(true);
  test::runUntilComplete(std::move(rewinding));
  settle();
  EXPECT_TRUE(agent_.bodies("POST", "s1", "/command").empty());
  EXPECT_EQ(requestsTo("POST", "/rewind"), 0U);
}

TEST_F(ChatTranscriptActionsTest, RewindingAsksThenRewindsAndAFailureIsAddedToTheTranscript) {
  platform::Future<void> rewinding = rewindChatToMessage(container_, test::kChatKey, context_, "m1");
  settle();
  ASSERT_EQ(context_->questions.size(), 1U);
  EXPECT_EQ(context_->questions[0].title, "Rewind to here?");
  EXPECT_EQ(context_->questions[0].message,
            "The conversation after this message will be removed and you can continue from there. This cannot be "
            "undone from the UI.");
  EXPECT_EQ(context_->questions[0].confirmLabel, "Rewind");
  context_->answer(true);
  test::runUntilComplete(std::move(rewinding));
  EXPECT_EQ(agent_.bodies("POST", "s1", "/rewind"), (std::vector<nlohmann::ordered_json>{{{"fromMessageId", "m1"}}}));
  EXPECT_TRUE(context_->notices.empty());

  // From here the backend turns the rewind down with a 400, which leads into the failure path.
  backend_.respond("POST", path("/rewind"), 400, R"({"error":"nope"})");
  rewinding = rewindChatToMessage(container_, test::kChatKey, context_, "m1");
  settle();
  context_->answer(true);
  test::runUntilComplete(std::move(rewinding));
  ASSERT_EQ(context_->notices.size(), 1U);
  EXPECT_TRUE(context_->notices[0].starts_with("Failed to rewind: ")) << context_->notices[0];
  ASSERT_FALSE(state().messages.empty());
  // The failure is told twice with the same text: as a notice and as a system message at the end
  // of the transcript.
  EXPECT_EQ(state().messages.items().back().role, "system");
  EXPECT_EQ(state().messages.items().back().content, context_->notices[0]);
}

TEST_F(ChatTranscriptActionsTest, FailedCancelsAreLoggedAndNotifiedOnlyWhileShown) {
  backend_.respond("DELETE", path("/queue/q1"), 400, R"({"error":"bad"})");
  backend_.respond("DELETE", path("/triggers/t1"), 403, R"({"error":"no"})");
  // Neither cancel asks a question, so both run straight to the end. The notice is a fixed
  // sentence, while the log line has its own wording and is matched by its start.
  test::runUntilComplete(dequeueChatMessage(container_, test::kChatKey, context_, "q1"));
  test::runUntilComplete(cancelChatTrigger(container_, test::kChatKey, context_, "t1"));
  EXPECT_EQ(context_->notices, (std::vector<std::string>{"Failed to cancel deferred message.",
                                                         "Failed to cancel the scheduled trigger."}));
  EXPECT_TRUE(loggedStartingWith("Failed to dequeue message: "));
  EXPECT_TRUE(loggedStartingWith("Failed to cancel chat trigger: "));

  context_->mounted_ = false;
  // The same two calls with the context gone: the count must stay at the two notices of the first
  // round.
  test::runUntilComplete(dequeueChatMessage(container_, test::kChatKey, context_, "q1"));
  test::runUntilComplete(cancelChatTrigger(container_, test::kChatKey, context_, "t1"));
  EXPECT_EQ(context_->notices.size(), 2U) << "nothing shown once gone";
}

TEST_F(ChatTranscriptActionsTest, ReconnectOnlyWhileDisconnectedAndIdle) {
  test::runUntilComplete(reconnectChat(container_, test::kChatKey, context_));
  EXPECT_FALSE(logged("Manually reconnecting to agent...")) << "still connected";
  // The conditions are met one at a time: disconnected but working is still refused, then
  // disconnected and idle reconnects.
  controller().disconnect();
  settle();
  processing(true);
  test::runUntilComplete(reconnectChat(container_, test::kChatKey, context_));
  EXPECT_FALSE(logged("Manually reconnecting to agent...")) << "the agent works";
  processing(false);
  test::runUntilComplete(reconnectChat(container_, test::kChatKey, context_));
  settle();
  EXPECT_TRUE(logged("Manually reconnecting to agent..."));
  EXPECT_TRUE(state().isConnected);
  EXPECT_TRUE(context_->notices.empty());
}

}  // namespace
}  // namespace tessarel::chat_transcript_actions_test
