/*
 * Checks how the query of an assessment's location becomes a request to open the chat, perhaps at
 * one question. Queries go through the router's own parser first, so the cases are written as they
 * stand in a location and take in its decoding of escapes.
 */
#include "app/screens/assessments/assessment_chat_intent.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/router/location.h"

namespace tessarel::assessment_chat_intent_test {
namespace {

struct IntentCase {
  std::string query;
  bool openChat;
  std::optional<std::string> questionId;
};

// The query as the router decodes it from a location.
std::map<std::string, std::string> queryOf(const std::string& query) {
  return platform::Location::parse("/assessments/a1" + (query.empty() ? "" : "?" + query)).queryParameters;
}

TEST(AssessmentChatIntentTest, TheChatFlagAndAQuestionOpenTheChat) {
  // A question opens the chat by itself, even beside chat=no. Its id is trimmed after decoding:
  // "%20q%20" becomes " q " and then "q", and each plus sign in "+q8+" becomes a space that goes
  // the same way.
  const std::vector<IntentCase> cases = {
      {"chat=1", true, std::nullopt}, {"chat=true", true, std::nullopt},     {"question=%20q%20", true, "q"},
      {"question=q7", true, "q7"},    {"chat=true&question=q7", true, "q7"}, {"chat=no&question=+q8+", true, "q8"},
  };
  for (const IntentCase& c : cases) {
    const std::optional<AssessmentChatIntent> intent = AssessmentChatIntent::fromQueryParameters(queryOf(c.query));
    ASSERT_TRUE(intent) << c.query;
    EXPECT_EQ(intent->openChat, c.openChat) << c.query;
    EXPECT_EQ(intent->questionId, c.questionId) << c.query;
    EXPECT_FALSE(intent->isEmpty()) << c.query;
  }
}

TEST(AssessmentChatIntentTest, AnyOtherChatValueBlanksOrNoQueryGiveNoIntent) {
  // The flag is matched exactly, by case and without trimming, so "%20true" fails although a
  // question would be trimmed. A question of blanks counts as none.
  for (const std::string query : {"", "chat=TRUE", "chat=yes", "chat=True", "chat=0", "chat=", "question=%20%20",
                                  "question=", "other=1", "chat=%20true"}) {
    EXPECT_FALSE(AssessmentChatIntent::fromQueryParameters(queryOf(query))) << query;
  }
}

TEST(AssessmentChatIntentTest, IntentsPrintTheirFieldsAndAreEqualByThem) {
  EXPECT_EQ((AssessmentChatIntent{.openChat = true, .questionId = "q7"}).toString(),
            "AssessmentChatIntent(openChat: true, questionId: q7)");
  EXPECT_EQ(AssessmentChatIntent{.openChat = true}.toString(),
            "AssessmentChatIntent(openChat: true, questionId: null)");
  EXPECT_EQ((AssessmentChatIntent{.openChat = true, .questionId = "q"}),
            (AssessmentChatIntent{.openChat = true, .questionId = "q"}));
  EXPECT_NE((AssessmentChatIntent{.openChat = true, .questionId = "q"}), AssessmentChatIntent{.openChat = true});
  EXPECT_TRUE(AssessmentChatIntent{}.isEmpty());
}

}  // namespace
}  // namespace tessarel::assessment_chat_intent_test
