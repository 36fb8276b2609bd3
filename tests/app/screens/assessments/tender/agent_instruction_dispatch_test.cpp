/*
 * Sends one fixed instruction through the dispatch against a fake agent backend and checks the
 * delivery it reports, the requests it posts and the stored delivery choice afterwards. A test
 * sets up files, choice and trigger answer first, calls init() where a session should already
 * exist, and then dispatches. A post under /triggers parks the message for later, one under
 * /messages hands it over now. A successful dispatch uses up the choice, a failed one leaves it in
 * place.
 */
#include "app/screens/assessments/tender/agent_instruction_dispatch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/services/chat/go_agent_rest_service.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel::agent_instruction_dispatch_test {
namespace {

using test::FakeAgentService;

constexpr const char* kFilesPath = "/go-api/assessments/a1/files";
constexpr const char* kInstruction = "price only the concrete package for now";

class AgentInstructionDispatchTest : public test::GoAgentSessionTest {
 protected:
  AgentInstructionDispatchTest() {
    // The handler reads the files member at each request, not when it is registered, so a test can
    // still fill it after this constructor has run.
    backend_.on("GET", kFilesPath, [this](const test::FakeRequest&) {
      return test::FakeResponse{.body = Json{{"images", Json::array()}, {"files", files}}.dump()};
    });
  }

  void choose(ChatDeliverySelection selection) {
    container_.notifier(chatDeliverySelectionControllerProvider("a1")).select(std::move(selection));
  }
  // An empty optional means that no delivery is chosen, which is also the expected state after a
  // choice has been used.
  [[nodiscard]] std::optional<ChatDeliverySelection> choice() {
    return container_.read(chatDeliverySelectionControllerProvider("a1"));
  }
  platform::Future<ChatDeliverySelection> dispatch() {
    return dispatchAgentInstruction(container_, "a1", kInstruction);
  }
  [[nodiscard]] std::vector<Json> posted(const std::string& tail) const { return agent_.bodies("POST", "s1", tail); }
  void answerTriggers(unsigned status, const std::string& body) {
    backend_.respond("POST", FakeAgentService::sessionPath("s1", "/triggers"), status, body);
  }

  // Empty unless a test fills it, so no file is waiting for the index and the delivery depends on
  // the choice alone.
  Json files = Json::array();
};

// No delivery is chosen here: the QUEUED file by itself makes the dispatch park the message, and
// the returned delivery names the index as what it waits for.
TEST_F(AgentInstructionDispatchTest, AFileStillIndexingParksTheMessageBehindTheIndex) {
  files = Json::parse(R"([{"id":"f1","status":"QUEUED"}])");
  answerTriggers(200, FakeAgentService::triggerJson("t1").dump());
  init();
  const ChatDeliverySelection used = test::runUntilComplete(dispatch());
  EXPECT_EQ(toString(used), "ChatDeliveryFileIndex");
  ASSERT_EQ(posted("/triggers").size(), 1U);
  EXPECT_EQ(posted("/triggers")[0]["type"], "assessment_file_index_finished");
  EXPECT_EQ(posted("/triggers")[0]["message"]["content"], kInstruction);
  EXPECT_TRUE(posted("/messages").empty());
}

struct ConflictCase {
  const char* label;
  std::string body;
};

// Makes the test framework print the label for a failing case. It is found through the namespace
// of its argument, so it has to stay in the same namespace as the struct.
void PrintTo(const ConflictCase& c, std::ostream* os) { *os << c.label; }

class AgentInstructionConflictTest : public AgentInstructionDispatchTest,
                                     public testing::WithParamInterface<ConflictCase> {};

// The file list still says INDEXING, so a trigger is tried first; the 409 answer then turns the
// dispatch to a plain message. The reported delivery is the one that took effect, not the one
// first tried. Running it with and without a body shows that the status decides, whatever the
// text.
TEST_P(AgentInstructionConflictTest, AConflictMeansIndexingFinishedSoTheTextGoesNow) {
  files = Json::parse(R"([{"id":"f1","status":"INDEXING"}])");
  answerTriggers(409, GetParam().body);
  init();
  const ChatDeliverySelection used = test::runUntilComplete(dispatch());
  EXPECT_EQ(toString(used), "ChatDeliveryImmediate");
  ASSERT_EQ(posted("/messages").size(), 1U);
  EXPECT_EQ(posted("/messages")[0]["content"], kInstruction);
  const Json* line = lastRecordWith(kInstructionSentNowLog);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ((*line)["assessmentId"], "a1");
}

INSTANTIATE_TEST_SUITE_P(Answers, AgentInstructionConflictTest,
                         testing::Values(ConflictCase{"with an error text", R"({"error":"indexing finished"})"},
                                         ConflictCase{"without a body", ""}));

// The trigger carries the chosen 15 minutes along with the message, and the choice is cleared
// afterwards so that it does not delay the next message too.
TEST_F(AgentInstructionDispatchTest, ADelayParksADelayTriggerAndPostsNothing) {
  choose(ChatDeliveryDelay{{15, AgentTriggerDelayUnit::minutes}});
  answerTriggers(200, FakeAgentService::triggerJson("t1").dump());
  init();
  const ChatDeliverySelection used = test::runUntilComplete(dispatch());
  EXPECT_EQ(toString(used), "ChatDeliveryDelay(15 minutes)");
  ASSERT_EQ(posted("/triggers").size(), 1U);
  EXPECT_EQ(posted("/triggers")[0]["type"], "delay");
  EXPECT_EQ(posted("/triggers")[0]["delay"]["value"], 15);
  EXPECT_EQ(posted("/triggers")[0]["message"]["content"], kInstruction);
  EXPECT_TRUE(posted("/messages").empty());
  EXPECT_EQ(choice(), std::nullopt);
}

// An empty choice leaves the default delivery in place; used holds the expected text form of the
// delivery returned.
struct SendCase {
  const char* label;
  std::optional<ChatDeliverySelection> choice;
  bool agentRunning;
  const char* used;
};

void PrintTo(const SendCase& c, std::ostream* os) { *os << c.label; }

class AgentInstructionSendTest : public AgentInstructionDispatchTest, public testing::WithParamInterface<SendCase> {};

// Waiting for the current turn needs no trigger: even with the agent running the message is posted
// straight away, and only the reported delivery differs from the immediate case.
TEST_P(AgentInstructionSendTest, ImmediateAndAfterTheTurnPostTheMessageAtOnce) {
  if (GetParam().choice) choose(*GetParam().choice);
  init();
  if (GetParam().agentRunning) setState({.runtimeStatus = SessionRuntimeStatus::running});
  const ChatDeliverySelection used = test::runUntilComplete(dispatch());
  EXPECT_EQ(toString(used), GetParam().used);
  ASSERT_EQ(posted("/messages").size(), 1U);
  EXPECT_EQ(posted("/messages")[0]["content"], kInstruction);
  EXPECT_TRUE(posted("/triggers").empty());
  EXPECT_EQ(choice(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Deliveries, AgentInstructionSendTest,
                         testing::Values(SendCase{"no choice", std::nullopt, false, "ChatDeliveryImmediate"},
                                         SendCase{"after the running turn", ChatDeliveryAfterCurrentTurn{}, true,
                                                  "ChatDeliveryAfterCurrentTurn"}));

// init() is left out on purpose, so the dispatch itself has to create the session, exactly once,
// before it can post the message to it.
TEST_F(AgentInstructionDispatchTest, WithoutAServerSessionTheSessionIsCreatedFirst) {
  const ChatDeliverySelection used = test::runUntilComplete(dispatch());
  EXPECT_EQ(toString(used), "ChatDeliveryImmediate");
  EXPECT_EQ(agent_.creations().size(), 1U);
  EXPECT_EQ(posted("/messages").size(), 1U);
}

// Must fail: what is not a conflict reaches the caller and the choice stays.
TEST_F(AgentInstructionDispatchTest, AnotherTriggerFailurePropagatesAndKeepsTheChoice) {
  choose(ChatDeliveryDelay{{15, AgentTriggerDelayUnit::minutes}});
  // A 500 does not say that indexing is over, unlike a 409, so it must not fall back to a plain
  // message.
  answerTriggers(500, R"({"error":"down"})");
  init();
  EXPECT_THROW((void)test::runUntilComplete(dispatch()), std::exception);
  EXPECT_EQ(posted("/triggers").size(), 1U) << "a trigger the server may have made is not posted again";
  EXPECT_TRUE(posted("/messages").empty());
  EXPECT_NE(choice(), std::nullopt);
}

// The creation fails before there is a session to post to, so no message goes out and the user's
// choice is still there for another try.
TEST_F(AgentInstructionDispatchTest, AFailedSessionCreationPropagatesAndKeepsTheChoice) {
  choose(ChatDeliveryAfterCurrentTurn{});
  agent_.failCreations(503);
  EXPECT_THROW((void)test::runUntilComplete(dispatch()), std::exception);
  EXPECT_TRUE(posted("/messages").empty());
  EXPECT_NE(choice(), std::nullopt);
}

}  // namespace
}  // namespace tessarel::agent_instruction_dispatch_test
