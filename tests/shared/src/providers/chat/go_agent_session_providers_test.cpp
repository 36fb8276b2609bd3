/*
 * Checks the read views over the chat session controller and the providers that ask the server.
 * The views are driven by writing the controller's state and observing which of them notify, while
 * the server-backed providers run against a fake backend whose recorded requests show what was
 * asked for and how often. Most of the providers here go away with their last watcher, so a test
 * that reads one repeatedly keeps a subscription for its whole length.
 */
#include "shared/src/providers/chat/go_agent_session_providers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::go_agent_session_providers_test {
namespace {

using test::kChatKey;

// Gathers the ways of observing a provider: counting its notifications, keeping it alive, or
// waiting for its value.
class GoAgentSessionProvidersTest : public test::GoAgentSessionTest {
 protected:
  // Counts the notifications of a provider from now on.
  template <class P>
  std::shared_ptr<int> countNotifications(const P& provider) {
    // Shared between the callback and the test, so the count is valid whichever of them lasts
    // longer.
    auto count = std::make_shared<int>(0);
    using Value = typename P::Value;
    // Kept in the fixture because the subscription would otherwise end when this function returns.
    subscriptions_.push_back(container_.listen(provider, [count](const Value*, const Value&) { ++*count; }));
    return count;
  }
  // Listens without reacting. The caller must hold the result, since dropping it lets an
  // auto-disposed provider go and a later read would start afresh.
  template <class P>
  platform::ProviderSubscription watch(const P& provider) {
    using Value = typename P::Value;
    return container_.listen(provider, [](const Value*, const Value&) {});
  }
  // Gives the session nothing but an id, the part the suggestions provider needs for its request.
  void giveSession(const std::string& id) {
    setState({.session = std::make_shared<const AgentSession>(AgentSession{.sessionId = id})});
  }
  template <class P>
  auto loaded(const P& provider) {
    // Drives the fake environment until the future has completed, so the provider must be able to
    // finish without further events from the test.
    return test::runUntilComplete(container_.future(provider));
  }
  // Counts requests for one session's suggestions, so tests can tell a value taken from the state
  // from one fetched from the server.
  [[nodiscard]] std::size_t suggestionRequests(const std::string& sessionId) const {
    return backend_.requestCount("GET", "/go-api/agent/sessions/" + sessionId + "/suggestions");
  }

  // Destroyed before the base fixture's container_, which the subscriptions refer to.
  std::vector<platform::ProviderSubscription> subscriptions_;
};

TEST_F(GoAgentSessionProvidersTest, TheProvidersHaveTheirNamesAndDisposal) {
  struct Row {
    std::string name;
    bool autoDispose;
  };
  // Each pair holds the actual values and then the expected ones. The key appears in parentheses
  // after the name, and the controller is the one entry that is not disposed automatically: it
  // holds the conversation, which must outlast the views on it.
  const std::vector<std::pair<Row, Row>> cases = {
      {{goAgentSessionControllerProvider("k").name(), goAgentSessionControllerProvider("k").isAutoDispose()},
       {"goAgentSessionControllerProvider(k)", false}},
      {{goAgentIsConnectedProvider("k").name(), goAgentIsConnectedProvider("k").isAutoDispose()},
       {"goAgentIsConnectedProvider(k)", true}},
      {{goAgentIsProcessingProvider("k").name(), goAgentIsProcessingProvider("k").isAutoDispose()},
       {"goAgentIsProcessingProvider(k)", true}},
      {{goAgentSessionIdProvider("k").name(), true}, {"goAgentSessionIdProvider(k)", true}},
      {{goAgentStatusProvider("k").name(), true}, {"goAgentStatusProvider(k)", true}},
      {{goAgentPendingQuestionProvider("k").name(), true}, {"goAgentPendingQuestionProvider(k)", true}},
      {{goAgentMessagesProvider("k").name(), true}, {"goAgentMessagesProvider(k)", true}},
      {{goAgentCompactionMetricsProvider("k").name(), goAgentCompactionMetricsProvider("k").isAutoDispose()},
       {"goAgentCompactionMetricsProvider(k)", true}},
      {{goAgentStreamingMessageProvider("k").name(), true}, {"goAgentStreamingMessageProvider(k)", true}},
      {{goAgentQueuedMessagesProvider("k").name(), true}, {"goAgentQueuedMessagesProvider(k)", true}},
      {{goAgentGoalProvider("k").name(), true}, {"goAgentGoalProvider(k)", true}},
      {{goAgentSuggestionsProvider("k").name(), goAgentSuggestionsProvider("k").isAutoDispose()},
       {"goAgentSuggestionsProvider(k)", true}},
      {{goAgentRestServiceProvider.name(), goAgentRestServiceProvider.isAutoDispose()},
       {"goAgentRestServiceProvider", true}},
      {{goAgentSlashCommandsProvider.name(), goAgentSlashCommandsProvider.isAutoDispose()},
       {"goAgentSlashCommandsProvider", true}},
  };
  for (const auto& [actual, expected] : cases) {
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.autoDispose, expected.autoDispose) << expected.name;
  }
  // The family itself, before it is given a key, has the bare name.
  EXPECT_EQ(goAgentIsConnectedProvider.name(), "goAgentIsConnectedProvider");
  EXPECT_EQ(goAgentMessageHistoryProvider.name(), "") << "the history has no name";
}

TEST_F(GoAgentSessionProvidersTest, WatchingAReadViewOfANewKeyCreatesItsControllerWhichOutlivesTheView) {
  // A key of its own, because the controller must not exist before the view is watched.
  const std::string key = "report:r1";
  EXPECT_FALSE(container_.exists(goAgentSessionControllerProvider(key)));
  {
    // The subscription ends with this block, which leaves the view without a watcher.
    const platform::ProviderSubscription watching = watch(goAgentIsConnectedProvider(key));
    EXPECT_TRUE(container_.exists(goAgentSessionControllerProvider(key)));
    EXPECT_FALSE(container_.read(goAgentIsConnectedProvider(key)));
  }
  // Lets the pending disposal run before the check.
  settle();
  EXPECT_FALSE(container_.exists(goAgentIsConnectedProvider(key))) << "the view went with its last watcher";
  EXPECT_TRUE(container_.exists(goAgentSessionControllerProvider(key))) << "the controller is kept";
}

TEST_F(GoAgentSessionProvidersTest, AReadViewNotifiesOnlyWhenItsValueChanges) {
  const auto status = countNotifications(goAgentStatusProvider(kChatKey));
  const auto streaming = countNotifications(goAgentStreamingMessageProvider(kChatKey));
  const auto messages = countNotifications(goAgentMessagesProvider(kChatKey));
  const auto whole = countNotifications(goAgentSessionControllerProvider(kChatKey));
  // Five different texts notify the streaming view five times. With the empty change below, the
  // whole record is published six times, while the status and message views stay silent.
  for (const char* text : {"H", "He", "Hel", "Hell", "Hello"}) setState({.streamingMessage = text});
  setState({});  // the same values: watchers of the whole record see a change all the same
  EXPECT_EQ(*whole, 6);
  EXPECT_EQ(*streaming, 5);
  EXPECT_EQ(*status, 0);
  EXPECT_EQ(*messages, 0);
  setState({.agentStatus = AgentStatus::thinking});
  // Repeats the same status, so the view's count stays at 1.
  setState({.agentStatus = AgentStatus::thinking});
  EXPECT_EQ(*status, 1);
  const std::vector<ChatMessage> transcript = {ChatMessage{.id = "m1"}};
  setState({.messages = transcript});
  // Hands back the list the state already holds. The view compares lists by identity and not by
  // content, which avoids walking a long transcript on each change.
  setState({.messages = state().messages});
  EXPECT_EQ(*messages, 1) << "the same list is no change";
  // The vector is turned into a new list, so this counts as a change although the content is
  // equal.
  setState({.messages = transcript});
  EXPECT_EQ(*messages, 2) << "a new list is one, whatever it holds";
  EXPECT_EQ(container_.read(goAgentMessagesProvider(kChatKey)).size(), 1U);
}

TEST_F(GoAgentSessionProvidersTest, TheReadViewsSelectTheirFields) {
  const auto question = std::make_shared<const PendingQuestion>(PendingQuestion{.id = "q1"});
  const auto goal = std::make_shared<const GoAgentGoalSummary>();
  setState({.session = std::make_shared<const AgentSession>(AgentSession{.sessionId = "s9"}),
            .isConnected = true,
            .runtimeStatus = SessionRuntimeStatus::running,
            .pendingQuestion = question,
            .queuedMessages = std::vector<QueuedMessageData>{{.id = "q"}},
            .goal = goal});
  EXPECT_TRUE(container_.read(goAgentIsConnectedProvider(kChatKey)));
  // Nothing but the runtime status was set to running, and that is enough to count as processing.
  EXPECT_TRUE(container_.read(goAgentIsProcessingProvider(kChatKey)));
  EXPECT_EQ(container_.read(goAgentSessionIdProvider(kChatKey)), "s9");
  // Compares pointers: the view passes on the state's own object and makes no copy.
  EXPECT_EQ(container_.read(goAgentPendingQuestionProvider(kChatKey)), question);
  EXPECT_EQ(container_.read(goAgentQueuedMessagesProvider(kChatKey)).size(), 1U);
  EXPECT_EQ(container_.read(goAgentGoalProvider(kChatKey)), goal);
}

TEST_F(GoAgentSessionProvidersTest, CompactionIsSuggestedPastHalfAKnownThreshold) {
  // The threshold and input are token counts, and the name is printed when a row fails.
  struct Row {
    const char* name;
    std::int64_t threshold;
    std::int64_t input;
    bool suggested;
  };
  // Half of 1001 is 500.5, so 501 is past it and 500 is not. Rounding the half up to 501 would
  // wrongly refuse the first of these. A threshold of 0 or less gives no suggestion, however large
  // the input is.
  const std::vector<Row> cases = {
      {"an unknown threshold never", 0, 5000, false},
      {"a negative threshold never", -4, 5000, false},
      {"501 of 1001 is past half", 1001, 501, true},
      {"500 of 1001 is not: the half is not rounded", 1001, 500, false},
      {"exactly half is not past it", 1000, 500, false},
      {"a threshold of 1", 1, 1, true},
  };
  // Keeps the view alive between rows, so each row tests an update and not a first computation.
  const auto watching = watch(goAgentCompactionMetricsProvider(kChatKey));
  for (const Row& row : cases) {
    setState({.llmInputTokens = row.input, .compactionThresholdTokens = row.threshold});
    EXPECT_EQ(container_.read(goAgentCompactionMetricsProvider(kChatKey)).compactionSuggested, row.suggested)
        << row.name;
  }
}

TEST_F(GoAgentSessionProvidersTest, SuggestionsAreEmptyWhileTheAgentIsNotIdleEvenWhenTheStateHasSome) {
  giveSession("s1");
  // The state already has a suggestion, so the empty result below comes from the agent's status
  // alone.
  setState({.agentStatus = AgentStatus::thinking, .suggestions = std::vector<std::string>{"Next?"}});
  const auto watching = watch(goAgentSuggestionsProvider(kChatKey));
  EXPECT_EQ(loaded(goAgentSuggestionsProvider(kChatKey)), std::vector<std::string>());
  // Once idle, the list in the state is used as it is, and the server is never asked.
  setState({.agentStatus = AgentStatus::idle});
  settle();
  EXPECT_EQ(loaded(goAgentSuggestionsProvider(kChatKey)), std::vector<std::string>{"Next?"})
      << "the state's list first";
  EXPECT_EQ(suggestionRequests("s1"), 0U);
}

TEST_F(GoAgentSessionProvidersTest, WithoutASessionIdNoSuggestionsAreAskedFor) {
  // No status is set here, so the missing session id alone is what prevents the request.
  const auto watching = watch(goAgentSuggestionsProvider(kChatKey));
  EXPECT_EQ(loaded(goAgentSuggestionsProvider(kChatKey)), std::vector<std::string>());
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(GoAgentSessionProvidersTest, AnIdleSessionAsksTheServerAndAFailureGivesNone) {
  giveSession("s1");
  backend_.respond("GET", "/go-api/agent/sessions/s1/suggestions", 200, R"({"suggestions":["Add a line item"]})");
  const auto watching = watch(goAgentSuggestionsProvider(kChatKey));
  EXPECT_EQ(loaded(goAgentSuggestionsProvider(kChatKey)), std::vector<std::string>{"Add a line item"});

  // The second reply succeeds with status 200 but has the wrong shape. That too has to end in an
  // empty list and not in an error shown to the user.
  backend_.respond("GET", "/go-api/agent/sessions/s1/suggestions", 200, R"({"suggestions":"not a list"})");
  // Leaving idle and coming back stands for a turn. The return to idle causes the second request;
  // the thinking phase causes none.
  setState({.agentStatus = AgentStatus::thinking});
  setState({.agentStatus = AgentStatus::idle});
  settle();
  platform::Future<std::vector<std::string>> reloaded = container_.future(goAgentSuggestionsProvider(kChatKey));
  EXPECT_EQ(test::runUntilComplete(reloaded), std::vector<std::string>());
  EXPECT_FALSE(container_.read(goAgentSuggestionsProvider(kChatKey)).error()) << "never an error";
  EXPECT_EQ(suggestionRequests("s1"), 2U) << "fetched afresh when a turn ends";
}

TEST_F(GoAgentSessionProvidersTest, EqualHistoryRequestsShareOnePage) {
  backend_.respond("GET", "/go-api/agent/sessions/s1/messages/history", 200, R"({"total_count":3})");
  // Two separate objects with equal fields, to show that requests are compared by value.
  const GoAgentMessageHistoryRequest request{.page = 2, .pageSize = 20, .sessionId = "s1"};
  const GoAgentMessageHistoryRequest same{.page = 2, .pageSize = 20, .sessionId = "s1"};
  const GoAgentMessageHistoryRequest users{
      .page = 2, .pageSize = 20, .role = AgentMessageHistoryRole::user, .sessionId = "s1"};
  EXPECT_TRUE(goAgentMessageHistoryProvider(request) == goAgentMessageHistoryProvider(same));
  // The family has no name, so the text is just the request in parentheses. It also shows that the
  // role is dialogue when none is given.
  EXPECT_EQ(goAgentMessageHistoryProvider(request).name(),
            "(GoAgentMessageHistoryRequest(sessionId: s1, anchorMessageId: null, page: 2, pageSize: 20, role: "
            "AgentMessageHistoryRole.dialogue))");
  // Three watchers but two distinct requests: the first two share one provider and so one fetch.
  const auto first = watch(goAgentMessageHistoryProvider(request));
  const auto second = watch(goAgentMessageHistoryProvider(same));
  const auto third = watch(goAgentMessageHistoryProvider(users));
  EXPECT_EQ(loaded(goAgentMessageHistoryProvider(request)).totalCount, 3);
  (void)loaded(goAgentMessageHistoryProvider(users));
  std::vector<std::string> queries;
  for (const auto& sent : backend_.requests()) queries.push_back(sent.query);
  // The session id goes into the path. The default role is left out of the query, and user is sent
  // explicitly.
  EXPECT_EQ(queries, (std::vector<std::string>{"page=2&page_size=20", "page=2&page_size=20&role=user"}));
}

TEST_F(GoAgentSessionProvidersTest, TheSlashCommandsComeFromTheServer) {
  backend_.respond("GET", "/go-api/agent/slash-commands", 200, R"({"commands":[{"name":"compact"}]})");
  // Held until the end so that the provider is not disposed while its request is under way.
  const auto watching = watch(goAgentSlashCommandsProvider);
  const std::vector<AgentSlashCommandSpec> commands = loaded(goAgentSlashCommandsProvider);
  ASSERT_EQ(commands.size(), 1U);
  EXPECT_EQ(commands[0].name, "compact");
}

}  // namespace
}  // namespace tessarel::go_agent_session_providers_test
