/*
 * Checks the texts a user reads about an assessment run: the message cut out of a raw error, and
 * the phrase saying when a deferred run will go. Two table-driven suites share one comparison for
 * the messages, one table holding texts that match a rule and one holding texts that only resemble
 * a match. Separate bounds tests cover very long input, cuts inside UTF-8 text and errors passed
 * as exception pointers. A last table maps each delivery selection to its exact phrase.
 */
#include "app/screens/assessments/widgets/run_menu/run_error_message.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/screens/assessments/widgets/run_menu/deferred_run_description.h"

namespace tessarel {
namespace {

struct MessageCase {
  const char* label;
  std::string text;
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case is printed as raw bytes and not by its label.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.label; }

class RunErrorMessageTest : public testing::TestWithParam<MessageCase> {};

// The tables also fix precedence and how much is removed. A text with both "Failed to load:" and a
// detail object gives the detail, "Gone". Only the first client prefix goes, so "x
// ClientException: a ClientException: b" becomes "x a ClientException: b". A text that no rule
// matches comes back unchanged, the empty one included.
TEST_P(RunErrorMessageTest, GivesTheTextAUserReads) {
  EXPECT_EQ(extractRunErrorMessage(GetParam().text), GetParam().message) << GetParam().text;
}

// The three patterns, each where it applies.
INSTANTIATE_TEST_SUITE_P(
    Matches, RunErrorMessageTest,
    testing::Values(
        MessageCase{"a detail object", R"(ServerError: {"detail": "Quota exceeded"})", "Quota exceeded"},
        MessageCase{"a detail without blanks", R"(x {"detail":"Assessment not found"} y)", "Assessment not found"},
        MessageCase{"the detail among other keys", R"({"code": 4, "detail" :  "Busy", "more": 1})", "Busy"},
        MessageCase{"the last detail of one object", R"({"detail": "a", "detail": "b"})", "b"},
        MessageCase{"the first object with a detail", R"({"x": 1} {"detail": "one"} {"detail": "two"})", "one"},
        MessageCase{"a brace inside the value", R"({"detail": "a}b"})", "a}b"},
        MessageCase{"a failed load", "Exception: Failed to load assessment: Not found", "Not found"},
        MessageCase{"a failed load with a detail", R"(Exception: Failed to load: 404 {"detail": "Gone"})", "Gone"},
        MessageCase{"blanks after the colon", "Exception: Failed to save:   later", "later"},
        MessageCase{"the first colon after Failed to", "Exception: Failed to run: a: b", "a: b"},
        MessageCase{"a client exception", "ClientException: Connection refused", "Connection refused"},
        MessageCase{"a client exception inside", "x ClientException: a ClientException: b", "x a ClientException: b"},
        MessageCase{"a plain text", "Something else went wrong", "Something else went wrong"}));

// Texts that look like a pattern but are not one: they fall through to the next rule.
INSTANTIATE_TEST_SUITE_P(
    NearMisses, RunErrorMessageTest,
    testing::Values(MessageCase{"an unclosed object", R"({"detail": "open")", R"({"detail": "open")"},
                    MessageCase{"an empty detail", R"({"detail": ""})", R"({"detail": ""})"},
                    MessageCase{"a detail that is no text", R"({"detail": 5})", R"({"detail": 5})"},
                    MessageCase{"a closing brace before the key", R"({ } "detail": "x"})", R"({ } "detail": "x"})"},
                    MessageCase{"another case", R"({"Detail": "x"})", R"({"Detail": "x"})"},
                    MessageCase{"no colon after Failed to", "Exception: Failed to load", "Exception: Failed to load"},
                    MessageCase{"a line break after the colon", "Exception: Failed to load: a\nb",
                                "Exception: Failed to load: a\nb"},
                    MessageCase{"Failed to without the exception", "Failed to load: x", "Failed to load: x"},
                    MessageCase{"a client exception without its blank", "ClientException:x", "ClientException:x"},
                    MessageCase{"an empty text", "", ""}));

// The text repeats an opening that never completes, the input on which a backtracking search gets
// slow. Its size is 21 bytes of prefix, 70000 times 11 bytes of braces and keys, 2 for the colon
// and blank and 300000 of filler, 1070023 in all.
TEST(RunErrorMessageBoundsTest, AMegabyteOfBracesAndKeysReturnsAtOnceAndBounded) {
  std::string text = "Exception: Failed to ";
  for (int i = 0; i < 70000; ++i) text += "{\"detail\" \"";
  text += ": " + std::string(300000, 'x');
  ASSERT_GT(text.size(), 1000000u);
  const std::string message = extractRunErrorMessage(text);
  // The limit counts the bytes kept from the message, and the ellipsis comes on top of it. In
  // UTF-8 the ellipsis takes three bytes, hence the substr of the last three below.
  EXPECT_EQ(message.size(), kRunErrorMessageLimit + std::string("…").size());
  EXPECT_EQ(message.substr(message.size() - 3), "…");
}

TEST(RunErrorMessageBoundsTest, ALongMessageIsCutAtACharacter) {
  // Two inputs over the limit: 5003 bytes that are single-byte characters up to the last one, and
  // 3000 two-byte characters, 6000 bytes, where a cut at an odd byte would split a character.
  const std::string text = "a" + std::string(5000, 'x') + "é";
  std::string ae;
  for (int i = 0; i < 3000; ++i) ae += "é";
  const std::string message = extractRunErrorMessage(ae);
  EXPECT_TRUE(g_utf8_validate(message.c_str(), static_cast<gssize>(message.size()), nullptr));
  // An upper bound and not an equality, because stepping back to a character boundary may drop a
  // byte. The single-byte text below has a boundary at each position near the cut, so there the
  // size is exact.
  EXPECT_LE(message.size(), kRunErrorMessageLimit + 3);
  EXPECT_EQ(extractRunErrorMessage(text).size(), kRunErrorMessageLimit + 3);
}

// The overload for an exception pointer applies the same rules to the text of the exception, so
// the JSON given to runtime_error comes out as "No".
TEST(RunErrorMessageBoundsTest, AnErrorIsReadByItsTextForm) {
  EXPECT_EQ(extractRunErrorMessage(std::make_exception_ptr(std::runtime_error(R"({"detail": "No"})"))), "No");
}

struct DeferredCase {
  const char* label;
  ChatDeliverySelection selection;
  std::string phrase;
};

void PrintTo(const DeferredCase& c, std::ostream* os) { *os << c.label; }

class DeferredRunDescriptionTest : public testing::TestWithParam<DeferredCase> {};

TEST_P(DeferredRunDescriptionTest, SaysWhenTheRunGoes) {
  EXPECT_EQ(describeDeferredRun(GetParam().selection), GetParam().phrase);
}

// A delay names its amount and unit, so 15 with minutes reads "in 15 minutes". An immediate
// delivery shares the phrase of one after the current turn, since a deferred run waits for the
// current one in both cases.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DeferredRunDescriptionTest,
    testing::Values(
        DeferredCase{"file index", ChatDeliveryFileIndex{}, "once every file has finished indexing"},
        DeferredCase{"15 minutes",
                     ChatDeliveryDelay{AgentTriggerDelay{.value = 15, .unit = AgentTriggerDelayUnit::minutes}},
                     "in 15 minutes"},
        DeferredCase{"2 hours", ChatDeliveryDelay{AgentTriggerDelay{.value = 2, .unit = AgentTriggerDelayUnit::hours}},
                     "in 2 hours"},
        DeferredCase{"after the turn", ChatDeliveryAfterCurrentTurn{}, "when the current run finishes"},
        DeferredCase{"immediate", ChatDeliveryImmediate{}, "when the current run finishes"}));

}  // namespace
}  // namespace tessarel
