/*
 * Checks the inline completion cache and the text features measured around the insertion point.
 * Each cache test builds its own cache, stores entries as completion, prefix and suffix, and looks
 * them up by prefix and suffix. A hit may come from an entry whose prefix is shorter than the text
 * now typed, so a lookup returns either a whole completion or what is left of it. The feature
 * tests run measure and then toJson, and compare the numbers that come out.
 */
#include "shared/src/services/chat/inline_completion_cache.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/src/services/chat/inline_completion_features.h"

namespace tessarel::inline_completion_cache_test {
namespace {

// One lookup against a filled cache. An answer of std::nullopt means a miss, which is not the same
// as an answer holding empty text.
struct LookupCase {
  std::string label;
  std::string prefix;
  std::string suffix;
  std::optional<std::string> answer;
};

TEST(InlineCompletionCacheTest, AnEntryAnswersWhatIsLeftOfItsCompletionAfterTheTypedCharacters) {
  InlineCompletionCache cache;
  cache.store("lo world", "Hel", "");
  // Typing Hello after the stored prefix Hel adds "lo", which "lo world" begins with, so " world"
  // is left. A completion typed out in full is a miss, not an empty answer, and the suffix must be
  // equal even when the prefix has grown.
  const std::vector<LookupCase> cases = {
      {"exact key gives the whole completion", "Hel", "", "lo world"},
      {"typed into the suggestion gives the rest", "Hello", "", " world"},
      {"typed one character", "Hell", "", "o world"},
      {"typed out completely leaves nothing", "Hello world", "", std::nullopt},
      {"typed past the suggestion", "Hello worlds", "", std::nullopt},
      {"typed away from the suggestion", "Help", "", std::nullopt},
      {"shorter than the entry's prefix", "He", "", std::nullopt},
      {"exact prefix with another suffix", "Hel", "x", std::nullopt},
      {"typed into it with another suffix", "Hello", "x", std::nullopt},
      {"typed out with another suffix", "Hello world", " ", std::nullopt},
  };
  for (const LookupCase& each : cases) {
    EXPECT_EQ(cache.lookup(each.prefix, each.suffix), each.answer) << each.label;
  }
}

TEST(InlineCompletionCacheTest, AnEmptyCompletionAnswersOnlyItsExactKeyWithTheEmptyText) {
  InlineCompletionCache cache;
  cache.store("", "Hi", "!");
  // The exact key answers with text that is present but empty, so a caller can tell a stored empty
  // completion from having no entry at all.
  EXPECT_EQ(cache.lookup("Hi", "!"), std::optional<std::string>(""));
  EXPECT_EQ(cache.lookup("Hix", "!"), std::nullopt);
}

TEST(InlineCompletionCacheTest, TheNewestAnsweringEntryWins) {
  InlineCompletionCache cache;
  cache.store("lo there", "Hel", "");
  cache.store("o world", "Hell", "");
  // Both entries can continue Hello: Hel would leave " there" and Hell leaves " world". The later
  // store decides, not the longer prefix, as storing Hel again turns the answer round.
  EXPECT_EQ(cache.lookup("Hello", ""), std::optional<std::string>(" world"));
  cache.store("lo there", "Hel", "");
  EXPECT_EQ(cache.lookup("Hello", ""), std::optional<std::string>(" there"));
}

TEST(InlineCompletionCacheTest, SixtyFiveKeysKeepTheNewestSixtyFour) {
  InlineCompletionCache cache;
  // Keys p0 to p64 make 65, one over what is kept, so only p0 drops out. The entry p6 cannot
  // answer for p64, because its completion c6 does not start with the typed 4.
  for (int i = 0; i < 65; ++i) cache.store("c" + std::to_string(i), "p" + std::to_string(i), "");
  EXPECT_EQ(cache.length(), 64U);
  EXPECT_EQ(cache.lookup("p0", ""), std::nullopt);
  EXPECT_EQ(cache.lookup("p1", ""), std::optional<std::string>("c1"));
  EXPECT_EQ(cache.lookup("p64", ""), std::optional<std::string>("c64"));
}

TEST(InlineCompletionCacheTest, StoringAKeyAgainMovesItToTheFrontWithoutGrowing) {
  InlineCompletionCache cache;
  for (int i = 0; i < 64; ++i) cache.store("c" + std::to_string(i), "p" + std::to_string(i), "");
  // If this store only replaced the text in place, p0 would still be the oldest and the next new
  // key would push it out.
  cache.store("again", "p0", "");
  EXPECT_EQ(cache.length(), 64U);
  EXPECT_EQ(cache.lookup("p0", ""), std::optional<std::string>("again"));
  cache.store("new", "q", "");
  // p0 was refreshed, so the oldest is now p1.
  EXPECT_EQ(cache.lookup("p0", ""), std::optional<std::string>("again"));
  EXPECT_EQ(cache.lookup("p1", ""), std::nullopt);
}

TEST(InlineCompletionFeaturesTest, ToJsonWritesTheElevenKeysInOrderAsNumbers) {
  // The prefix is 10 units, a line feed and 9 more, hence 20 with a last line of 9. The underscore
  // belongs to the word, so "roof_" counts 5.
  const InlineCompletionFeatures features = InlineCompletionFeatures::measure(
      "Dear team,\nthe roof_", "s are",
      {.msPerChar = 120, .msSinceLastKeystroke = 30, .consecutiveRejects = 2, .msSinceLastAccept = -1});
  const Json json = features.toJson();
  // Comparing the whole dump holds the order of the keys, and 20.0 in place of 20 shows that the
  // values are kept as floating point.
  EXPECT_EQ(json.dump(),
            R"({"prefix_length":20.0,"suffix_length":5.0,"last_line_length":9.0,"current_word_length":5.0,)"
            R"("ends_mid_word":1.0,"suffix_starts_at_break":0.0,"ms_per_char":120.0,"ms_since_last_keystroke":30.0,)"
            R"("consecutive_rejects":2.0,"ms_since_last_accept":-1.0,"previous_outcome":-1.0})");
}

TEST(InlineCompletionFeaturesTest, MeasuresTextInUtf16UnitsAndGivesThePreviousOutcomesIndex) {
  struct Case {
    std::string label;
    std::string prefix;
    std::string suffix;
    std::optional<InlineCompletionOutcome> previous;
    Json expected;  // the measured keys and "previous_outcome"
  };
  // "Dach" with a two-byte umlaut is 6 bytes but 5 units. The house sign takes 4 bytes and 2
  // units, so with "a" and a line feed its prefix counts 4. An empty suffix counts as a break.
  const std::vector<Case> cases = {
      {"empty text",
       "",
       "",
       std::nullopt,
       {{"prefix_length", 0.0},
        {"last_line_length", 0.0},
        {"current_word_length", 0.0},
        {"ends_mid_word", 0.0},
        {"suffix_starts_at_break", 1.0},
        {"previous_outcome", -1.0}}},
      {"a space ends the word",
       "roof ",
       "tiles",
       InlineCompletionOutcome::shown,
       {{"prefix_length", 5.0},
        {"last_line_length", 5.0},
        {"current_word_length", 0.0},
        {"ends_mid_word", 0.0},
        {"suffix_starts_at_break", 0.0},
        {"previous_outcome", 0.0}}},
      {"non-ASCII units are word units",
       "Dach\xC3\xBC",
       ".",
       InlineCompletionOutcome::suppressed,
       {{"prefix_length", 5.0},
        {"last_line_length", 5.0},
        {"current_word_length", 5.0},
        {"ends_mid_word", 1.0},
        {"suffix_starts_at_break", 1.0},
        {"previous_outcome", 4.0}}},
      {"a character beyond the basic plane counts twice",
       "a\n\xF0\x9F\x8F\xA0",
       "",
       InlineCompletionOutcome::partial,
       {{"prefix_length", 4.0},
        {"last_line_length", 2.0},
        {"current_word_length", 2.0},
        {"ends_mid_word", 1.0},
        {"suffix_starts_at_break", 1.0},
        {"previous_outcome", 2.0}}},
      {"the word stops at the line break",
       "ab\ncd",
       "",
       InlineCompletionOutcome::rejected,
       {{"prefix_length", 5.0},
        {"last_line_length", 2.0},
        {"current_word_length", 2.0},
        {"ends_mid_word", 1.0},
        {"suffix_starts_at_break", 1.0},
        {"previous_outcome", 3.0}}},
  };
  for (const Case& each : cases) {
    const Json json =
        InlineCompletionFeatures::measure(each.prefix, each.suffix, {.previousOutcome = each.previous}).toJson();
    // Only the keys a case lists are compared, so suffix_length and the timing values go unchecked
    // here.
    for (const auto& [key, value] : each.expected.items()) {
      EXPECT_EQ(json.at(key), value) << each.label << ": " << key;
    }
  }
}

TEST(InlineCompletionFeaturesTest, OutcomeNamesFollowTheirIndex) {
  // previous_outcome writes the enumerator's index, from 0 for shown to 4 for suppressed, so
  // reordering the enumerators would change what the written numbers mean.
  EXPECT_EQ(inlineCompletionOutcomeName(InlineCompletionOutcome::shown), "shown");
  EXPECT_EQ(inlineCompletionOutcomeName(InlineCompletionOutcome::accepted), "accepted");
  EXPECT_EQ(inlineCompletionOutcomeName(InlineCompletionOutcome::partial), "partial");
  EXPECT_EQ(inlineCompletionOutcomeName(InlineCompletionOutcome::rejected), "rejected");
  EXPECT_EQ(inlineCompletionOutcomeName(InlineCompletionOutcome::suppressed), "suppressed");
}

}  // namespace
}  // namespace tessarel::inline_completion_cache_test
