/*
 * Runs ChatPanelConnection against a fake backend and checks when it connects, drops and mirrors
 * an agent session. A panel puts its work off until after the current frame, so the tests act,
 * check that nothing has changed yet, call settle and then check the result. Connection state is
 * read from the session's controller, while the mirror is the panel's own copy of what it shows. A
 * session is dropped only if no other panel owns its key by the time the put-off work runs.
 */
#include "shared/src/widgets/chat/state/chat_panel_connection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::chat_panel_connection_test {
namespace {

class ChatPanelConnectionTest : public test::GoAgentSessionTest {
 protected:
  // The callback counts redraws in the fixture, not in the panel, so the count can still be read
  // after the panel has ended. The unique_ptr lets a test end a panel at a chosen moment with
  // reset.
  [[nodiscard]] std::unique_ptr<ChatPanelConnection> panel(const std::string& key = test::kChatKey) {
    return std::make_unique<ChatPanelConnection>(container_, key, adapter_, [this] { ++redraws_; });
  }
  // Counts the session creation requests that reached the backend, which tells a real attempt from
  // one that was held back.
  [[nodiscard]] std::size_t creations() const {
    return static_cast<std::size_t>(std::ranges::count_if(backend_.requests(), [](const test::FakeRequest& request) {
      return request.method == "POST" && request.path == "/go-api/agent/sessions";
    }));
  }
  // Asks the session's controller and not a panel's mirror, so it also works once the panel is
  // gone.
  [[nodiscard]] bool connected(const std::string& key) {
    return container_.read(goAgentSessionControllerProvider(key)).isConnected;
  }
  // Compares only the start, as the rest of the message depends on the error.
  static bool loggedStartingWith(const std::string& prefix) {
    const std::vector<std::string> messages = loggedMessages();
    return std::ranges::any_of(messages, [&prefix](const std::string& message) { return message.starts_with(prefix); });
  }

  int redraws_ = 0;
};

TEST_F(ChatPanelConnectionTest, ASignedInPanelConnectsAfterTheNextFrameAndMirrorsTheSession) {
  const std::unique_ptr<ChatPanelConnection> shown = panel();
  EXPECT_EQ(creations(), 0U) << "not within the frame";
  settle();
  EXPECT_EQ(creations(), 1U);
  EXPECT_TRUE(connected(test::kChatKey));
  EXPECT_TRUE(shown->mirror().isConnected);
  EXPECT_GT(redraws_, 0);
  // Showing the panel also registers it as an owner of the key, which the handover tests below
  // rely on.
  EXPECT_TRUE(container_.read(chatAdapterRegistryProvider)->hasOwnerRegistration(test::kChatKey));
}

TEST_F(ChatPanelConnectionTest, ASignedOutPanelConnectsNothingUntilTheUserSignsIn) {
  // Signing out comes before the panel is made, so the later sign-in is the only thing that can
  // start the connect.
  container_.notifier(test::fakeAuthControllerProvider).signOut();
  settle();
  const std::unique_ptr<ChatPanelConnection> shown = panel();
  settle();
  EXPECT_EQ(creations(), 0U);
  container_.notifier(test::fakeAuthControllerProvider).signIn("user-a");
  settle();
  EXPECT_EQ(creations(), 1U);
  EXPECT_TRUE(shown->mirror().isConnected);
  container_.notifier(test::fakeAuthControllerProvider).signOut();
  settle();
  EXPECT_FALSE(connected(test::kChatKey)) << "signing out disconnects";
  EXPECT_EQ(shown->mirror(), ChatPanelConnection::Mirror{}) << "and resets the mirror";
}

TEST_F(ChatPanelConnectionTest, AFailedConnectIsLoggedAndASecondOneWithinTenSecondsDoesNotTryAgain) {
  agent_.failCreations(500);
  const std::unique_ptr<ChatPanelConnection> shown = panel();
  settle();
  EXPECT_EQ(creations(), 1U);
  EXPECT_TRUE(loggedStartingWith("_connectToGoAgent: Connection failed: "));
  // A throttled call sends nothing and completes with the connected flag of the mirror, which is
  // still false after the failure.
  EXPECT_FALSE(test::runUntilComplete(shown->connectToGoAgent())) << "the mirror's flag";
  EXPECT_EQ(creations(), 1U) << "throttled";
  // Moves the time on by exactly ten seconds, which is already enough for a new attempt.
  advance(std::chrono::seconds(10));
  (void)test::runUntilComplete(shown->connectToGoAgent());
  EXPECT_EQ(creations(), 2U) << "ten seconds later";
}

TEST_F(ChatPanelConnectionTest, ANewKeyReconnectsAfterTheFrameAndTheOldOneIsDroppedUnlessAnotherPanelOwnsIt) {
  registry().registerAdapter("a2",
                             std::make_shared<test::TestChatAdapter>(ChatSessionParams{.assessmentUid = "a2"}, "a2"));
  const std::unique_ptr<ChatPanelConnection> shown = panel();
  settle();
  ASSERT_TRUE(connected(test::kChatKey));
  // The change of key is logged at once, but the old session stays connected until the frame is
  // over.
  shown->update("a2", adapter_);
  EXPECT_TRUE(logged("Session key changed, reconnecting to Go agent..."));
  EXPECT_TRUE(connected(test::kChatKey)) << "not within the frame";
  settle();
  EXPECT_FALSE(connected(test::kChatKey));
  EXPECT_TRUE(connected("a2"));

  // A second panel now owns "a2", so when the first one moves back to its old key it must leave
  // that session connected.
  const std::unique_ptr<ChatPanelConnection> other = panel("a2");
  shown->update(test::kChatKey, adapter_);
  settle();
  EXPECT_TRUE(connected("a2")) << "the other panel owns it";
}

TEST_F(ChatPanelConnectionTest, AnEndedPanelDropsItsSessionAfterTheFrameUnlessAReplacementOwnsIt) {
  auto first = panel();
  settle();
  // The replacement is made before settle, so when the put-off drop runs it finds a new owner and
  // the session stays connected.
  first.reset();
  auto replacement = panel();
  settle();
  EXPECT_TRUE(connected(test::kChatKey)) << "handed over";
  replacement.reset();
  EXPECT_TRUE(connected(test::kChatKey)) << "not within the frame";
  settle();
  EXPECT_FALSE(connected(test::kChatKey)) << "no owner left";
}

TEST_F(ChatPanelConnectionTest, APanelThatEndsWhileConnectingDropsTheSessionOnceTheConnectEnds) {
  // Holds the creation request open, so that the panel ends in the middle of its connect.
  test::FakeHold creations;
  agent_.holdCreations(creations);
  auto shown = panel();
  ASSERT_TRUE(test::runLoopUntil([&creations] { return creations.held() == 1; }));
  const int before = redraws_;
  shown.reset();
  // Lets the put-off drop run while the request is still held; the session must also be gone after
  // the late answer arrives.
  settle();
  creations.release();
  settle();
  EXPECT_FALSE(connected(test::kChatKey));
  EXPECT_EQ(redraws_, before) << "the ended panel is not touched";
}

TEST_F(ChatPanelConnectionTest, TheMirrorFollowsTheSessionAFrameLaterOnceAFrameWithTheMetadataOnlyGoingAlong) {
  const std::unique_ptr<ChatPanelConnection> shown = panel();
  settle();
  // Two changes are made before the next settle. The mirror must show both of them, yet redraw
  // only once.
  const int before = redraws_;
  setState({.runtimeStatus = SessionRuntimeStatus::running,
            .agentStatus = AgentStatus::thinking,
            .currentTool = "search_file_content"});
  setState({.currentToolContext = "roof", .stateMetadata = Json{{"mode", "draft"}}});
  EXPECT_FALSE(shown->mirror().isProcessing) << "not within the frame";
  settle();
  const ChatPanelConnection::Mirror& mirror = shown->mirror();
  EXPECT_TRUE(mirror.isProcessing);
  EXPECT_EQ(mirror.statusLabel, "thinking");
  EXPECT_EQ(mirror.currentTool, "search_file_content");
  EXPECT_EQ(mirror.currentToolContext, "roof");
  EXPECT_EQ(mirror.stateMetadata, (Json{{"mode", "draft"}}));
  EXPECT_EQ(redraws_, before + 1) << "one refresh for the frame";

  // A change of metadata alone is not mirrored by itself. "final" shows up only when the next
  // change of status refreshes the mirror, as the last check of this test requires.
  setState({.stateMetadata = Json{{"mode", "final"}}});
  settle();
  EXPECT_EQ(shown->mirror().stateMetadata, (Json{{"mode", "draft"}})) << "the metadata alone refreshes nothing";
  setState({.runtimeStatus = SessionRuntimeStatus::idle, .agentStatus = AgentStatus::idle});
  settle();
  EXPECT_FALSE(shown->mirror().isProcessing);
  EXPECT_EQ(shown->mirror().statusLabel, std::nullopt) << "a label only while processing";
  EXPECT_EQ(shown->mirror().stateMetadata, (Json{{"mode", "final"}}));
}

TEST_F(ChatPanelConnectionTest, AFailedSendClearsTheMirroredActivityUntilTheSessionChangesAgain) {
  const std::unique_ptr<ChatPanelConnection> shown = panel();
  settle();
  setState({.runtimeStatus = SessionRuntimeStatus::running,
            .currentTool = "search_file_content",
            .currentToolContext = "roof",
            .stateMetadata = Json{{"mode", "draft"}},
            .isSubagentActive = true,
            .subagentTool = "read_file"});
  settle();
  // Taken after the running state has been mirrored, so just the redraws caused by clearing are
  // counted.
  const int before = redraws_;
  // Clears the panel's copy only; the session keeps its tool and subagent values.
  shown->clearMirroredActivity();
  const ChatPanelConnection::Mirror& mirror = shown->mirror();
  EXPECT_EQ(mirror.currentTool, std::nullopt);
  EXPECT_EQ(mirror.currentToolContext, std::nullopt);
  EXPECT_EQ(mirror.stateMetadata, std::nullopt);
  EXPECT_FALSE(mirror.isSubagentActive);
  EXPECT_EQ(mirror.subagentTool, std::nullopt);
  EXPECT_TRUE(mirror.isProcessing) << "the run itself is the session's to end";
  EXPECT_EQ(redraws_, before + 1);
  shown->clearMirroredActivity();
  EXPECT_EQ(redraws_, before + 1) << "nothing left to clear redraws nothing";

  // Only the tool is set here, yet the subagent flag comes back as well, because the refresh
  // copies the session's state again and the session never lost the flag.
  setState({.currentTool = "write_file"});
  settle();
  EXPECT_EQ(shown->mirror().currentTool, "write_file");
  EXPECT_TRUE(shown->mirror().isSubagentActive);
}

}  // namespace
}  // namespace tessarel::chat_panel_connection_test
