/*
 * Drives dispatchAgentDocumentPrompt end to end against the fixture's fake agent and reads the
 * outcome from three places: the messages posted to session "s1", the adapter registry and the
 * log. The shared dispatch helper passes in a fit check, an adapter factory and a reveal callback,
 * and the counters those callbacks raise show which of them ran and in what order. The first three
 * tests run the dispatch to its end through that helper. The last one calls the function directly,
 * because it has to stop halfway and cancel the owner while session creation is still held.
 */
#include "shared/src/providers/chat/agent_document_prompt_dispatch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/state/provider.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::agent_document_prompt_dispatch_test {
namespace {

// Returns its own ref, so a test can get hold of the platform::Ref that the dispatch takes as an
// argument.
inline const auto dispatchRefProvider =
    platform::Provider<platform::Ref>("dispatchRefProvider", [](platform::Ref& ref) { return ref; });

class AgentDocumentPromptDispatchTest : public test::GoAgentSessionTest {
 protected:
  AgentDocumentPromptDispatchTest() {
    // The listener does nothing. The subscription is there to keep the provider in use, so the ref
    // read from it stays usable for the whole test.
    holding_ = container_.listen(dispatchRefProvider, [](const platform::Ref*, const platform::Ref&) {});
  }

  // Dispatches "Make it blue" for the report view; `fits` judges the registered adapter.
  bool dispatch(bool fits) {
    platform::Future<bool> sent =
        dispatchAgentDocumentPrompt([fits](const ChatDomainAdapter&) { return fits; },
                                    [this] {
                                      ++factoryCalls;
                                      return replacement;
                                    },
                                    "Make it blue", "ReportAppearance", Json{{"report_id", "r1"}},
                                    [this] {
                                      ++reveals;
                                      factoryCallsAtReveal = factoryCalls;
                                    },
                                    container_.read(dispatchRefProvider), test::kChatKey, "hidden_continue");
    const bool result = test::runUntilComplete(std::move(sent));
    // Work that is still queued after the future completes gets to run here, before the caller
    // counts messages or log lines.
    settle();
    return result;
  }
  std::vector<Json> messages() const { return agent_.bodies("POST", "s1", "/messages"); }

  std::shared_ptr<test::TestChatAdapter> replacement = std::make_shared<test::TestChatAdapter>();
  int factoryCalls = 0;
  int reveals = 0;
  // Starts at -1 so that a reveal that never ran can be told from one that ran before the factory,
  // which leaves 0.
  int factoryCallsAtReveal = -1;

 private:
  platform::ProviderSubscription holding_;
};

TEST_F(AgentDocumentPromptDispatchTest, AFittingAdapterStaysAndThePromptGoesAfterTheSessionIsCreated) {
  EXPECT_TRUE(dispatch(true));
  // The view is revealed even when the adapter already fits.
  EXPECT_EQ(reveals, 1);
  EXPECT_EQ(factoryCalls, 0);
  EXPECT_EQ(registry().maybeAdapterFor(test::kChatKey), adapter_) << "the registry is left alone";
  const std::vector<Json> sent = messages();
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0]["content"], "Make it blue");
  // The caller's metadata and the subtype end up in one flat object: report_id comes from the Json
  // argument, message_subtype from the last string passed to the dispatch.
  EXPECT_EQ(sent[0]["metadata"], (Json{{"report_id", "r1"}, {"message_subtype", "hidden_continue"}}));
}

TEST_F(AgentDocumentPromptDispatchTest, AnAdapterThatDoesNotFitIsReplacedByTheFactorysAndAnExistingSessionIsReused) {
  // With the session set up beforehand, the dispatch has one to reuse, and the single message
  // below still goes to "s1".
  init();
  EXPECT_TRUE(dispatch(false));
  EXPECT_EQ(factoryCalls, 1);
  EXPECT_EQ(factoryCallsAtReveal, 0) << "the view is revealed first";
  EXPECT_EQ(registry().maybeAdapterFor(test::kChatKey), replacement);
  EXPECT_EQ(messages().size(), 1U);
}

TEST_F(AgentDocumentPromptDispatchTest, AFailedSessionCreationSendsNothingAndAnswersFalse) {
  agent_.failCreations(500);
  EXPECT_FALSE(dispatch(true));
  EXPECT_TRUE(messages().empty());
  bool logged = false;
  for (const std::string& message : loggedMessages()) {
    // The text after this prefix is left unchecked; the prefix itself starts with the label given
    // to the dispatch.
    logged = logged || message.starts_with("ReportAppearance: prompt dispatch failed: ");
  }
  EXPECT_TRUE(logged);
}

TEST_F(AgentDocumentPromptDispatchTest, AnOwnerGoneWhileTheSessionIsMadeSendsAndLogsNothing) {
  test::FakeHold hold;
  agent_.holdCreations(hold);
  platform::CancellationScope owner;
  platform::Future<bool> sent = dispatchAgentDocumentPrompt(
      [](const ChatDomainAdapter&) { return true; }, nullptr, "Make it blue", "ReportAppearance", Json::object(), {},
      container_.read(dispatchRefProvider), test::kChatKey, "hidden_continue", owner.token());
  // Cancelling before the creation request has reached the agent would test a different path, so
  // the loop runs until exactly one request is held.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  owner.cancel();
  // Counted after the cancel and before the release, so the loop below looks only at lines written
  // once the dispatch resumes.
  const std::size_t logged = loggedMessages().size();
  hold.release();
  EXPECT_FALSE(test::runUntilComplete(std::move(sent)));
  settle();
  EXPECT_TRUE(messages().empty());
  for (std::size_t index = logged; index < loggedMessages().size(); ++index) {
    EXPECT_FALSE(loggedMessages()[index].starts_with("ReportAppearance")) << loggedMessages()[index];
  }
}

}  // namespace
}  // namespace tessarel::agent_document_prompt_dispatch_test
