/*
 * Drives runAssessmentInChat against a scripted backend route and checks both the JSON it posts
 * and the dispatch it returns. The fixture's run() fills in default options and waits for the
 * answer, and bodyWithoutRequestId() takes out the one member whose value is not known beforehand,
 * so the rest can be compared as exact text. The tests cover the trigger of each delivery, the
 * options left out, accepted runs with unreadable answers, and which 409 answers lead to a second
 * post.
 */
#include "app/services/api/agent_service.h"

#include <gtest/gtest.h>

#include <regex>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::agent_service_test {
namespace {

using namespace test::api_test_names;

constexpr const char* kRunPath = "/go-api/assessment/a1/run";

class AgentServiceTest : public test::ApiClientTest {
 protected:
  // By default just the category is set, so a bare run(delivery) shows what the delivery itself
  // adds to the body. A failed call throws out of here; tests that expect a failure go through
  // outcomeOf instead.
  AssessmentRunDispatch run(ChatDeliverySelection delivery, std::optional<std::string> category = "DAMAGEASSESSMENT",
                            std::optional<std::string> prompt = std::nullopt,
                            std::optional<std::string> kind = std::nullopt) {
    return test::runUntilComplete(AgentService(client_).runAssessmentInChat("a1", category, prompt, delivery, kind));
  }

  // The body of request `index` without its request id, which must have the id form.
  [[nodiscard]] std::string bodyWithoutRequestId(std::size_t index) const {
    Json body = Json::parse(backend_.requests().at(index).body);
    // regex_match must cover the whole text, so the id has exactly eleven characters from the set,
    // not merely eleven somewhere in it.
    EXPECT_TRUE(std::regex_match(body["request_id"].get<std::string>(), std::regex("[A-Za-z0-9_-]{11}")));
    body.erase("request_id");
    return body.dump();
  }
};

TEST_F(AgentServiceTest, ARunPostsItsOptionsAndTheTriggerOfADeliveryThatWaits) {
  const struct {
    const char* label;
    ChatDeliverySelection delivery;
    const char* body;
  } cases[] = {
      {"now", ChatDeliveryImmediate{}, R"({"category":"DAMAGEASSESSMENT"})"},
      {"after the current turn", ChatDeliveryAfterCurrentTurn{}, R"({"category":"DAMAGEASSESSMENT"})"},
      {"after the file index", ChatDeliveryFileIndex{},
       R"({"category":"DAMAGEASSESSMENT","trigger":{"type":"assessment_file_index_finished"}})"},
      {"after a delay", ChatDeliveryDelay{{5, AgentTriggerDelayUnit::minutes}},
       R"({"category":"DAMAGEASSESSMENT","trigger":{"type":"delay","delay":{"value":5,"unit":"minutes"}}})"},
  };
  backend_.respond("POST", kRunPath, 200, R"({"session_id":"s1"})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Forgets the previous row's request, so that index 0 below is this row's own.
    backend_.clearRequests();
    const AssessmentRunDispatch dispatch = run(c.delivery);
    EXPECT_EQ(dispatch.sessionId, "s1");
    // Holds for the delayed rows too: being scheduled follows from the trigger id in the answer,
    // and this answer has none.
    EXPECT_FALSE(dispatch.isScheduled());
    ASSERT_EQ(backend_.requests().size(), 1U);
    EXPECT_EQ(bodyWithoutRequestId(0), c.body);
  }
}

TEST_F(AgentServiceTest, OnlyEmptyTextsAreLeftOutOfTheBody) {
  backend_.respond("POST", kRunPath, 200, R"({"session_id":"s1","trigger_id":""})");
  (void)run(ChatDeliveryImmediate{}, "", "  ", "scope");
  // A prompt of two blanks is kept as it is; the empty category is dropped, key and all.
  EXPECT_EQ(bodyWithoutRequestId(0), R"({"customPrompt":"  ","kind":"scope"})");
  (void)run(ChatDeliveryImmediate{}, std::nullopt, "", std::nullopt);
  // Requests were not cleared in between, so the second run is at index 1.
  EXPECT_EQ(bodyWithoutRequestId(1), "{}");
}

// The first answer does hold a trigger id, yet the dispatch is not scheduled: without a readable
// session id nothing of the answer is used.
TEST_F(AgentServiceTest, AnAcceptedRunWhoseAnswerCannotBeReadIsNoFailure) {
  for (const char* answer : {R"({"trigger_id":"t"})", R"({"session_id":7})", "not json", ""}) {
    SCOPED_TRACE(answer);
    backend_.respond("POST", kRunPath, 200, answer);
    const AssessmentRunDispatch dispatch = run(ChatDeliveryImmediate{});
    EXPECT_EQ(dispatch.sessionId, "");
    EXPECT_FALSE(dispatch.isScheduled());
  }
}

TEST_F(AgentServiceTest, AFileIndexRunWhoseIndexingIsOverIsSentAgainWithoutItsTrigger) {
  backend_.script("POST", kRunPath,
                  {reply(409, R"({"error":"file indexing already finished"})"),
                   reply(200, R"({"session_id":"s2","trigger_id":"t9"})")});
  const AssessmentRunDispatch dispatch = run(ChatDeliveryFileIndex{});
  EXPECT_EQ(dispatch.sessionId, "s2");
  EXPECT_TRUE(dispatch.isScheduled());
  // Guards the two index accesses that follow.
  ASSERT_EQ(backend_.requests().size(), 2U);
  const Json first = Json::parse(backend_.requests()[0].body);
  const Json second = Json::parse(backend_.requests()[1].body);
  EXPECT_TRUE(first.contains("trigger"));
  EXPECT_FALSE(second.contains("trigger"));
  // The second post repeats the id of the first, so both stand for the same run.
  EXPECT_EQ(first["request_id"], second["request_id"]);
}

// A resend takes both a file index delivery and the answer that indexing has finished. Each row
// meets one of these conditions and misses the other, so its 409 comes out as an error.
TEST_F(AgentServiceTest, OtherRefusalsAndUnreadableAnswersFail) {
  const struct {
    const char* label;
    ChatDeliverySelection delivery;
    test::FakeResponse answer;
    const char* outcome;
  } cases[] = {
      {"a 409 for a delay run", ChatDeliveryDelay{{1, AgentTriggerDelayUnit::hours}},
       reply(409, R"({"error":"already finished"})"), "ApiError HTTP_409"},
      {"a 409 of another kind", ChatDeliveryFileIndex{}, reply(409, R"({"error":"run in progress"})"),
       "ApiError HTTP_409"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    backend_.clearRequests();
    // The handler gives the same answer however often it is asked, so a wrong resend would show in
    // the request count below.
    backend_.on("POST", kRunPath, [answer = c.answer](const test::FakeRequest&) { return answer; });
    EXPECT_EQ(outcomeOf(described(
                  AgentService(client_).runAssessmentInChat("a1", std::nullopt, std::nullopt, c.delivery, std::nullopt),
                  [](const AssessmentRunDispatch&) { return "dispatched"; })),
              c.outcome);
    EXPECT_EQ(backend_.requests().size(), 1U);
  }
}

}  // namespace
}  // namespace tessarel::agent_service_test
