// The display rules of transcript messages, the local message builders and the thinking verbs.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/models/chat/chat_message.h"
#include "shared/src/models/chat/chat_message_mixin.h"
#include "shared/src/models/chat/chat_random_source.h"
#include "shared/src/models/chat/spinner_verbs.h"

namespace tessarel {
namespace {

// Passing {} for the text gives a part whose text is absent, not an empty string; the joining
// tests use that for a piece with nothing in it.
Part reasoning(std::optional<std::string> text, std::optional<Json> metadata = std::nullopt) {
  return Part{.type = PartType::reasoning, .text = std::move(text), .metadata = std::move(metadata)};
}

ChatMessage withParts(std::vector<Part> parts, std::string content = "") {
  return ChatMessage{.id = "m", .role = "assistant", .content = std::move(content), .parts = std::move(parts)};
}

TEST(ChatMessageTest, ReasoningOfSubagentsIsLeftOutAndEmptyPiecesAreStillJoined) {
  // The subagent's "own" is dropped before the join. " x " and the absent text remain, and the
  // separator left after "x" is trimmed away, so the result is "x" although two parts are counted.
  const ChatMessage message = withParts({reasoning("own", Json{{"subagent", true}}), reasoning(" x "), reasoning({})});
  EXPECT_EQ(message.reasoningText(), "x");
  EXPECT_TRUE(message.hasReasoning());
  EXPECT_EQ(message.reasoningParts().size(), 2U);

  // Pieces are joined with a blank line between them. "a", "" and "b" give "a", two line breaks,
  // nothing, two more line breaks and "b". The space after "a" goes too, so trimming reaches the
  // single pieces and not just the ends of the joined text.
  const ChatMessage spaced = withParts({reasoning(" a "), reasoning({}), reasoning("b\n")});
  EXPECT_EQ(spaced.reasoningText(), "a\n\n\n\nb") << "the empty middle piece keeps its place";
}

TEST(ChatMessageTest, AReasoningPartCountsUnlessItsMetadataMarksASubagent) {
  // Two marks exclude a part: a "source" equal to "subagent", or a "subagent" that is the JSON
  // boolean true. The text "true" and the number 1 are not that boolean, so those parts still
  // count.
  const struct {
    const char* label;
    std::optional<Json> metadata;
    bool counts;
  } cases[] = {
      {"no metadata", std::nullopt, true},
      {"other metadata", Json{{"k", 1}}, true},
      {"source subagent", Json{{"source", "subagent"}}, false},
      {"source other", Json{{"source", "main"}}, true},
      {"subagent true", Json{{"subagent", true}}, false},
      {"subagent false", Json{{"subagent", false}}, true},
      {"subagent text true", Json{{"subagent", "true"}}, true},
      {"subagent 1", Json{{"subagent", 1}}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const ChatMessage message = withParts({reasoning("r", c.metadata)});
    EXPECT_EQ(message.hasReasoning(), c.counts);
    EXPECT_EQ(message.reasoningParts().size(), c.counts ? 1U : 0U);
  }
  EXPECT_FALSE(withParts({Part{.type = PartType::text, .text = "t"}}).hasReasoning()) << "only reasoning parts";
  EXPECT_TRUE(ChatMessage{}.reasoningParts().empty()) << "a message without parts";
  EXPECT_EQ(ChatMessage{}.reasoningText(), "");
}

TEST(ChatMessageTest, ContentAndReasoningDecideWhatIsRendered) {
  // A bubble needs content that is more than white space. Rendering needs a bubble or a reasoning
  // part that counts, which is why blank text with "why" has no bubble but is still rendered,
  // while subagent reasoning alone gives neither.
  const struct {
    const char* label;
    ChatMessage message;
    bool bubble;
    bool renderable;
  } cases[] = {
      {"text", withParts({}, "Hi"), true, true},
      {"blank text", withParts({}, " \n\t"), false, false},
      {"blank text with reasoning", withParts({reasoning("why")}, " "), false, true},
      {"subagent reasoning only", withParts({reasoning("why", Json{{"source", "subagent"}})}), false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.message.hasVisibleBubbleContent(), c.bubble);
    EXPECT_EQ(c.message.hasRenderableContent(), c.renderable);
  }
  EXPECT_TRUE(ChatMessage{.role = "system"}.isSystem());
  // The role is compared with its exact case.
  EXPECT_FALSE(ChatMessage{.role = "System"}.isSystem());
}

TEST(ChatMessageTest, CopyWithChangesOnlyTheParts) {
  const ChatMessage message{.id = "m1",
                            .role = "user",
                            .content = "Hello",
                            .timestamp = DateTime::utc(2024, 5, 1, 10),
                            .metadata = Json{{"k", 1}},
                            .parts = std::vector<Part>{reasoning("a")}};
  // The given list replaces the old parts instead of being added to them: the reasoning part "a"
  // is gone from the copy.
  const ChatMessage copy = message.copyWith({Part{.id = "p2"}});
  ChatMessage expected = message;
  expected.parts = std::vector<Part>{Part{.id = "p2"}};
  // Comparing the JSON forms covers id, role, content, timestamp and metadata in one check, as far
  // as toJson writes them.
  EXPECT_EQ(copy.toJson(), expected.toJson());
  EXPECT_EQ(message.parts->size(), 1U) << "the original stays";
}

// A host of the message builders that keeps its list in memory.
class StubHost final : public ChatMessageMixin {
 public:
  // The list starts with one message, so a builder that replaced the list instead of appending to
  // it would fail the size checks.
  std::vector<ChatMessage> messages{ChatMessage{.id = "old", .role = "user", .content = "Hi"}};
  int updates = 0;

 protected:
  [[nodiscard]] std::vector<ChatMessage> currentMessages() const override { return messages; }
  // The builder hands over the complete next list, not just the new message. The counter lets a
  // test see that one added message causes one update.
  void updateMessages(std::vector<ChatMessage> next) override {
    messages = std::move(next);
    ++updates;
  }
};

class ChatMessageMixinTest : public testing::Test {
 protected:
  static constexpr std::int64_t kNow = 1714557600123;
  // Members are built in declaration order and destroyed in reverse. The scoped clock refers to
  // clock_, so clock_ has to stand before it and outlive it.
  platform::VirtualClock clock_{kNow};
  platform::ScopedClock scoped_{clock_};
  StubHost host_;
};

TEST_F(ChatMessageMixinTest, ASystemMessageIsAppendedWithALocalIdAndTheTimeNow) {
  host_.addSystemMessage("Compacted the conversation");
  ASSERT_EQ(host_.messages.size(), 2U);
  EXPECT_EQ(host_.updates, 1);
  EXPECT_EQ(host_.messages[0].id, "old");
  const ChatMessage& note = host_.messages[1];
  // regex_match has to fit the whole id: the clock's milliseconds, an underscore and a draw of one
  // to six digits without padding.
  EXPECT_TRUE(std::regex_match(note.id, std::regex("1714557600123_[0-9]{1,6}"))) << note.id;
  EXPECT_EQ(note.role, "system");
  EXPECT_EQ(note.content, "Compacted the conversation");
  // The clock counts milliseconds and the timestamp microseconds, hence the factor 1000.
  EXPECT_EQ(note.timestamp, DateTime::fromMicrosecondsSinceEpoch(kNow * 1000, false)) << "local time";
  EXPECT_FALSE(note.metadata);
  EXPECT_FALSE(note.parts);
}

TEST_F(ChatMessageMixinTest, ASideAnswerIsAnAssistantMessageMarkedWithItsQuestion) {
  host_.addSideAnswer("What is a gutter?", "A channel for rain.");
  ASSERT_EQ(host_.messages.size(), 2U);
  const ChatMessage& answer = host_.messages[1];
  EXPECT_EQ(answer.role, "assistant");
  EXPECT_EQ(answer.content, "A channel for rain.");
  EXPECT_EQ(answer.metadata, (Json{{"btw", true}, {"question", "What is a gutter?"}}));
  EXPECT_FALSE(answer.parts);
  EXPECT_TRUE(answer.id.starts_with("1714557600123_"));
}

TEST_F(ChatMessageMixinTest, TheIdDrawIsSeedableAndStaysBelow999999) {
  // Both messages get the same time prefix because the virtual clock does not move, so equal ids
  // here mean equal draws.
  ChatRandomSource::localMessageIds().seed(7);
  host_.addSystemMessage("a");
  ChatRandomSource::localMessageIds().seed(7);
  host_.addSystemMessage("b");
  EXPECT_EQ(host_.messages[1].id, host_.messages[2].id) << "the same seed gives the same draw";
  // Clearing the list before each message leaves the new one as the only entry, and the list does
  // not grow over the 2000 rounds.
  for (int i = 0; i < 2000; ++i) {
    host_.messages.clear();
    host_.addSystemMessage("x");
    const std::string& id = host_.messages.back().id;
    // The draw is what follows the underscore. The bound 999999 is exclusive, so 999998 is the
    // highest value allowed.
    const long draw = std::stol(id.substr(id.find('_') + 1));
    ASSERT_GE(draw, 0);
    ASSERT_LE(draw, 999998);
  }
}

TEST(SpinnerVerbsTest, TheFortyFourVerbsStandInTheirOrder) {
  const std::vector<std::string_view> expected{
      "Accomplishing", "Analyzing", "Architecting", "Baking",        "Brewing",      "Calculating",  "Cascading",
      "Cerebrating",   "Churning",  "Coalescing",   "Cogitating",    "Computing",    "Concocting",   "Contemplating",
      "Cooking",       "Crafting",  "Crunching",    "Crystallizing", "Deciphering",  "Deliberating", "Distilling",
      "Formulating",   "Hatching",  "Ideating",     "Imagining",     "Incubating",   "Inferring",    "Marinating",
      "Mulling",       "Musing",    "Noodling",     "Orchestrating", "Percolating",  "Pondering",    "Processing",
      "Puzzling",      "Reasoning", "Ruminating",   "Simmering",     "Synthesizing", "Tinkering",    "Unravelling",
      "Whirring",      "Working"};
  // The comparison is by position, so moving a verb fails the test just as removing one does.
  const auto verbs = spinnerVerbs();
  EXPECT_EQ(std::vector<std::string_view>(verbs.begin(), verbs.end()), expected);
}

TEST(SpinnerVerbsTest, AVerbIsNeverThePreviousOneAndAnyMayComeWithoutOne) {
  // A fixed seed makes the draws below repeat from run to run, so the two loops cannot pass once
  // and fail the next time by chance.
  ChatRandomSource::spinnerVerbs().seed(11);
  for (int i = 0; i < 2000; ++i) ASSERT_NE(getRandomSpinnerVerb("Baking"), "Baking");
  std::set<std::string> seen;
  // 4000 draws over 44 verbs come to about 91 for each if they are spread evenly, enough for the
  // set to hold every verb.
  for (int i = 0; i < 4000; ++i) seen.insert(getRandomSpinnerVerb());
  EXPECT_EQ(seen.size(), 44U);
  // A previous verb that is not in the list excludes nothing and still yields a verb.
  EXPECT_NE(getRandomSpinnerVerb("not a verb"), "");
}

TEST(SpinnerVerbsTest, TheVerbDrawHasItsOwnSourceApartFromTheIds) {
  ChatRandomSource::spinnerVerbs().seed(3);
  const std::string first = getRandomSpinnerVerb();
  // Seeding again puts the verb source back to its start. If ids shared that source, the id draw
  // that follows would use up a value and the second verb could differ from the first.
  ChatRandomSource::spinnerVerbs().seed(3);
  (void)ChatRandomSource::localMessageIds().below(999999);
  EXPECT_EQ(getRandomSpinnerVerb(), first) << "an id drawn between does not move the verbs";
  EXPECT_NE(&ChatRandomSource::spinnerVerbs(), &ChatRandomSource::localMessageIds());
}

}  // namespace
}  // namespace tessarel
