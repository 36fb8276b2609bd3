/*
 * Drives the actions behind a chat's question card, goal menu and auto-answer switch against a
 * fake backend, then reads back what was posted. Each test sets the session state, runs an action
 * to completion and checks the request bodies, the notices given to the context and, for a failed
 * answer, the kept draft. The context stands in for the card: it records what it is asked and
 * told, and its fields steer its replies.
 */
#include "shared/src/widgets/chat/state/chat_question_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/errors/api_error.h"
#include "shared/src/widgets/chat/state/chat_question_draft.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::chat_question_actions_test {
namespace {

// Replies to a confirmation at once with the value of yes, so no test has to wait for a dialog.
// The fields are public so that a test can change them between actions; the fixture shares the
// object with the action through a shared_ptr.
class ConfirmingContext final : public ChatTranscriptActionContext {
 public:
  [[nodiscard]] bool mounted() const override { return mounted_; }
  [[nodiscard]] platform::Future<bool> confirm(ChatTranscriptQuestion question) override {
    questions.push_back(std::move(question));
    return platform::Future<bool>::ready(yes);
  }
  void notifyError(const std::string& message) override { notices.push_back(message); }

  bool mounted_ = true;
  bool yes = true;
  std::vector<ChatTranscriptQuestion> questions;
  std::vector<std::string> notices;
};

class ChatQuestionActionsTest : public test::GoAgentSessionTest {
 protected:
  ChatQuestionActionsTest() { init(); }
  static std::string path(const std::string& tail) { return test::FakeAgentService::sessionPath("s1", tail); }
  // Puts up a pending permission question. Its suggested rule is what an "Always allow" answer is
  // expected to send back.
  void permission() {
    auto question = std::make_shared<PendingQuestion>();
    question->id = "p1";
    question->question = "Write the file?";
    question->options = std::vector<std::string>{"Approve", "Deny", "Always allow"};
    question->source = PendingQuestionSource::permission;
    question->permission = PermissionMeta{.permissionId = "perm-1", .suggestedRule = "file_write:/tmp/*"};
    setState({.pendingQuestion = question});
  }
  std::vector<nlohmann::ordered_json> posts(const std::string& tail) { return agent_.bodies("POST", "s1", tail); }

  std::shared_ptr<ConfirmingContext> context_ = std::make_shared<ConfirmingContext>();
};

TEST_F(ChatQuestionActionsTest, AlwaysAllowResolvesWithTheRuleAndDenyWithout) {
  permission();
  test::runUntilComplete(answerChatQuestion(container_, test::kChatKey, context_, "Always allow"));
  settle();
  // The question is put up afresh so that the second answer has something pending to resolve.
  permission();
  test::runUntilComplete(answerChatQuestion(container_, test::kChatKey, context_, "Deny"));
  settle();
  ASSERT_EQ(posts("/permission").size(), 2U);
  // Objects in ordered_json compare in key order, so the order id, decision, rule is part of the
  // expectation. The deny body below has no rule key at all, rather than an empty one.
  EXPECT_EQ(posts("/permission")[0],
            (nlohmann::ordered_json{{"id", "perm-1"}, {"decision", "allow_always"}, {"rule", "file_write:/tmp/*"}}));
  EXPECT_EQ(posts("/permission")[1], (nlohmann::ordered_json{{"id", "perm-1"}, {"decision", "deny"}}));
  EXPECT_TRUE(context_->notices.empty());
}

TEST_F(ChatQuestionActionsTest, AFailedAnswerIsLoggedNotifiedAndKeptForTheQuestionAskedAgain) {
  backend_.respond("POST", path("/answer"), 400, R"({"error":"gone"})");
  auto question = std::make_shared<PendingQuestion>();
  question->id = "q1";
  question->question = "Which roof?";
  setState({.pendingQuestion = question});
  // The failure is reported and also rethrown, so the caller can tell that the answer did not go
  // through.
  EXPECT_THROW(test::runUntilComplete(answerChatQuestion(container_, test::kChatKey, context_, "North")), ApiError)
      << "the answer control keeps what was typed";
  ASSERT_EQ(context_->notices.size(), 1U);
  EXPECT_TRUE(context_->notices[0].starts_with("Failed to send answer: ")) << context_->notices[0];
  const std::vector<std::string> lines = loggedMessages();
  EXPECT_TRUE(
      std::ranges::any_of(lines, [](const std::string& l) { return l.starts_with("Failed to answer question: "); }));
  ChatQuestionDraftController& draft = container_.notifier(chatQuestionDraftProvider(test::kChatKey));
  // The draft is tied to the question's id: asking for q2 finds nothing, so a kept answer cannot
  // show up under another question.
  EXPECT_EQ(draft.answerTo("q1"), "North");
  EXPECT_EQ(draft.answerTo("q2"), std::nullopt);

  // Unmounting silences the notice but not the error: the call must still throw, while the notice
  // count stays at 1.
  context_->mounted_ = false;
  setState({.pendingQuestion = question});
  EXPECT_THROW(test::runUntilComplete(answerChatQuestion(container_, test::kChatKey, context_, "North")), ApiError);
  EXPECT_EQ(context_->notices.size(), 1U) << "nothing shown once the card is gone";

  // The same answer now succeeds, which must drop the draft that the two failures left behind.
  backend_.respond("POST", path("/answer"), 200, "{}");
  setState({.pendingQuestion = question});
  test::runUntilComplete(answerChatQuestion(container_, test::kChatKey, context_, "North"));
  EXPECT_EQ(draft.answerTo("q1"), std::nullopt) << "an answer that got through is not kept";
}

TEST_F(ChatQuestionActionsTest, ClearingTheGoalAsksFirst) {
  // Declining must stop before any request is sent, so the question is recorded but no command is
  // posted.
  context_->yes = false;
  test::runUntilComplete(runGoalMenuAction(container_, test::kChatKey, context_, GoalMenuAction::clear));
  settle();
  ASSERT_EQ(context_->questions.size(), 1U);
  EXPECT_EQ(context_->questions[0],
            (ChatTranscriptQuestion{"Clear goal?", "This will clear the active goal and task list.", "Clear"}));
  EXPECT_TRUE(posts("/command").empty());
  context_->yes = true;
  test::runUntilComplete(runGoalMenuAction(container_, test::kChatKey, context_, GoalMenuAction::clear));
  // Both actions go to the same endpoint and differ in the action argument, and the posts are
  // expected in the order of the calls.
  test::runUntilComplete(runGoalMenuAction(container_, test::kChatKey, context_, GoalMenuAction::pause));
  settle();
  ASSERT_EQ(posts("/command").size(), 2U);
  EXPECT_EQ(posts("/command")[0]["args"]["action"], "clear") << posts("/command")[0].dump();
  EXPECT_EQ(posts("/command")[1]["args"]["action"], "pause") << posts("/command")[1].dump();
}

TEST_F(ChatQuestionActionsTest, AutoAnswerIsInertWithoutAWorker) {
  setState({.workerConnected = false});
  // An absent future means that nothing was started, which differs from a future that is already
  // complete.
  EXPECT_EQ(toggleChatAutoAnswer(container_, test::kChatKey), std::nullopt);
  setState({.workerConnected = true});
  std::optional<platform::Future<void>> toggling = toggleChatAutoAnswer(container_, test::kChatKey);
  ASSERT_TRUE(toggling.has_value());
  // Checked before the future is run: the flag is expected to flip at once, not when the request
  // finishes.
  EXPECT_TRUE(state().autoAnswer);
  test::runUntilComplete(std::move(*toggling));
}

}  // namespace
}  // namespace tessarel::chat_question_actions_test
