/*
 * Tests the composer's inline completion, the ghost text offered after the caret, from keystroke
 * to request to telemetry report. Text goes in through the recording host, virtual time is
 * advanced past the typing delay, and the fake agent service answers or holds the completion
 * request. The tests then read the ghost from the host, and the requests and reports from the
 * bodies the service received. A report goes out when a ghost is accepted, partly taken or
 * rejected, and also for suppressed requests, at a limited rate.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/widgets/chat/state/chat_composer_controller.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/shared/src/widgets/chat/state/chat_composer_test_host.h"

namespace tessarel::chat_composer_completion_test {
namespace {

using std::chrono::milliseconds;

class ChatComposerCompletionTest : public test::GoAgentSessionTest {
 protected:
  // init() prepares the session fixture before the composer is bound to its chat key. The pointer
  // is good for as long as the controller lives, which in the last test ends after unbind().
  ChatComposerCompletionTest() {
    init();
    composer_ = &host_.bind(container_, test::kChatKey);
  }
  static std::string path(const std::string& tail) { return test::FakeAgentService::sessionPath("s1", tail); }
  void answer(const std::string& completion) {
    backend_.respond("POST", path("/completion"), 200, nlohmann::ordered_json{{"completion", completion}}.dump());
  }
  // Answers every completion request with `completion` once the hold is released.
  void holdCompletions(const test::FakeHold& hold, const std::string& completion) {
    backend_.on("POST", path("/completion"), [hold, completion](const test::FakeRequest&) {
      test::FakeResponse response;
      response.body = nlohmann::ordered_json{{"completion", completion}}.dump();
      response.hold = hold;
      return response;
    });
  }
  std::size_t requests() { return agent_.bodies("POST", "s1", "/completion").size(); }
  std::vector<nlohmann::ordered_json> reports() { return agent_.bodies("POST", "s1", "/completion/telemetry"); }
  // Settles after the key so that the telemetry post it may cause has arrived before reports() is
  // read.
  void key(ComposerKey which, bool control = false) {
    composer_->handleKey({which, ComposerKeyPhase::press, control});
    settle();
  }

  test::RecordingComposerHost host_;
  ChatComposerController* composer_ = nullptr;
};

TEST_F(ChatComposerCompletionTest, TabTakesTheWholeGhostAndReportsItAccepted) {
  answer("abc def");
  host_.type("Hello ");
  // 259 ms is one short of the delay, and the single millisecond added below reaches it, so the
  // two checks pin the limit exactly.
  advance(milliseconds(259));
  EXPECT_EQ(requests(), 0U) << "a first keystroke waits the normal 260 ms";
  advance(milliseconds(1));
  ASSERT_EQ(requests(), 1U);
  EXPECT_EQ(agent_.bodies("POST", "s1", "/completion")[0],
            (nlohmann::ordered_json{{"prefix", "Hello "}, {"suffix", ""}}));
  EXPECT_EQ(host_.ghost, "abc def");

  key(ComposerKey::tab);
  EXPECT_EQ(composer_->text(), "Hello abc def");
  EXPECT_EQ(host_.ghost, "");
  ASSERT_EQ(reports().size(), 1U);
  EXPECT_EQ(reports()[0]["outcome"], "accepted");
  // "abc def" is 7 characters and was taken whole, so accepted and completion length agree. The
  // prefix "Hello " is 6 with its space.
  EXPECT_EQ(reports()[0]["acceptedLength"], 7);
  EXPECT_EQ(reports()[0]["completionLength"], 7);
  EXPECT_EQ(reports()[0]["prefixLength"], 6);
}

TEST_F(ChatComposerCompletionTest, AWordTakenThenEscapeReportsPartial) {
  answer("abc def");
  host_.type("Hello ");
  advance(milliseconds(260));
  // Control with the right arrow takes one word, "abc", and leaves " def" with its leading space
  // as the ghost. The report waits until the ghost ends: Escape then gives "partial" with 3
  // characters accepted.
  key(ComposerKey::right, true);
  EXPECT_EQ(composer_->text(), "Hello abc");
  EXPECT_EQ(host_.ghost, " def");
  EXPECT_TRUE(reports().empty());
  key(ComposerKey::escape);
  EXPECT_EQ(host_.ghost, "");
  ASSERT_EQ(reports().size(), 1U);
  EXPECT_EQ(reports()[0]["outcome"], "partial");
  EXPECT_EQ(reports()[0]["acceptedLength"], 3);
}

TEST_F(ChatComposerCompletionTest, TypingAlongTheGhostShortensItAndADifferentCharacterRejectsIt) {
  answer("abc def");
  host_.type("Hello ");
  advance(milliseconds(260));
  // "ab" matches the start of the ghost, so the rest stays without a new request. The "x" differs
  // from the expected "c" and ends it. The two letters typed along do not count as taken: the
  // outcome is "rejected", not "partial".
  host_.type("Hello ab");
  EXPECT_EQ(host_.ghost, "c def");
  host_.type("Hello abx");
  settle();
  EXPECT_EQ(host_.ghost, "");
  ASSERT_EQ(reports().size(), 1U);
  EXPECT_EQ(reports()[0]["outcome"], "rejected");
  EXPECT_EQ(requests(), 1U);
}

TEST_F(ChatComposerCompletionTest, ALateAnswerIsNeitherShownNorCached) {
  test::FakeHold hold;
  holdCompletions(hold, "abc");
  host_.type("Hello ");
  advance(milliseconds(260));
  ASSERT_EQ(hold.held(), 1U);
  // The text changes while the answer to "Hello " is still held, so that answer is out of date
  // when it arrives. Going back to "Hello " then shows whether it was stored: a cached answer
  // would leave the request count at 1.
  host_.type("Hello w");
  hold.release();
  settle();
  EXPECT_EQ(host_.ghost, "");
  host_.type("Hello ");
  advance(milliseconds(400));
  EXPECT_EQ(requests(), 2U) << "asked again: the stale answer was not cached";
}

TEST_F(ChatComposerCompletionTest, NothingIsAskedWhileTheAgentRuns) {
  answer("abc");
  // The running state is set before the typing, and a full second is well past the 260 ms delay,
  // so the missing request is due to the agent's state.
  setState({.runtimeStatus = SessionRuntimeStatus::running});
  host_.type("Hello ");
  advance(milliseconds(1000));
  EXPECT_EQ(requests(), 0U);
  EXPECT_EQ(host_.ghost, "");
}

TEST_F(ChatComposerCompletionTest, SuppressionsAreReportedAtMostEveryTenSeconds) {
  // The first suppression is reported at once and stands for itself. "b" and the "Hello " call are
  // counted silently. At 1000 + 8999 = 9999 ms nothing more is sent; at 10000 ms "c" triggers the
  // next report, which stands for three: "b", "Hello " and "c".
  host_.type("a");
  settle();
  ASSERT_EQ(reports().size(), 1U);
  EXPECT_EQ(reports()[0]["outcome"], "suppressed");
  EXPECT_EQ(reports()[0]["reason"], "tooShort");
  EXPECT_EQ(reports()[0]["features"]["suppressions_represented"], 1.0);
  advance(milliseconds(1000));
  host_.type("b");
  host_.type("Hello ", "world");
  advance(milliseconds(8999));
  EXPECT_EQ(reports().size(), 1U) << "counted only";
  advance(milliseconds(1));
  host_.type("c");
  settle();
  ASSERT_EQ(reports().size(), 2U);
  EXPECT_EQ(reports()[1]["features"]["suppressions_represented"], 3.0);
}

TEST_F(ChatComposerCompletionTest, AComposerWhoseViewsWentAbortsItsCompletionAndReportsNothing) {
  test::FakeHold hold;
  holdCompletions(hold, "abc");
  host_.type("Hello ");
  advance(milliseconds(260));
  ASSERT_EQ(hold.held(), 1U);
  // The view goes while the request is in flight. The controller has to be gone before the hold is
  // released, so the late answer finds nothing to update and no outcome is reported.
  host_.unbind();
  settle();
  EXPECT_FALSE(container_.exists(chatComposerControllerProvider(test::kChatKey)))
      << "a completion is the composer's own read: it does not hold it";
  hold.release();
  settle();
  EXPECT_EQ(host_.ghost, "");
  EXPECT_TRUE(reports().empty());
}

}  // namespace
}  // namespace tessarel::chat_composer_completion_test
