/*
 * Checks how bug metadata travels inside a description as a JSON block between two markers:
 * parse() reads it, stripMeta() removes it and embed() appends it. A description without a block
 * reads as empty metadata silently, while a block that can't be read does so with a logged
 * warning. The last test ties the three together: what embed() writes must parse back to the same
 * metadata and strip back to the same text.
 */
#include "app/services/providers/bug_metadata.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::bug_metadata_test {
namespace {

// The line break is part of the marker. An opening line that ends in "\r\n" is therefore no block
// at all, neither for parse() nor for stripMeta().
const std::string kOpen = "<!-- cadix-meta\n";
const std::string kClose = "\ncadix-meta -->";

std::string block(const std::string& json) { return kOpen + json + kClose; }

// An absent text shows as "-" and an empty one as nothing, so the two stay distinct. Each step
// gets its own brackets, so "a", "b" can't be mistaken for "ab".
std::string describe(const BugMetadata& metadata) {
  std::string text = "severity=" + metadata.severity.value_or("-") + " steps=";
  for (const std::string& step : metadata.reproSteps) text += "[" + step + "]";
  text += " expected=" + metadata.expectedBehavior.value_or("-") + " actual=" + metadata.actualBehavior.value_or("-");
  return text;
}

class BugMetadataTest : public test::ProvidersTest {};

TEST_F(BugMetadataTest, ParseReadsTheFirstBlocksFourKeysAndReadsEveryBadBlockAsEmpty) {
  struct Case {
    const char* what;
    std::optional<std::string> description;
    std::string expected;
    bool warns;
  };
  const std::string empty = "severity=- steps= expected=- actual=-";
  // One field of the wrong type discards the whole block, even a valid field beside it, and warns.
  // A step that is no text is merely dropped: "Open", 3, "Tap" gives two steps and no warning.
  const Case cases[] = {
      {"absent", std::nullopt, empty, false},
      {"no block", "The login button does nothing", empty, false},
      {"an array block", "x\n" + block("[1, 2]"), empty, true},
      {"a numeric severity empties all", block(R"({"severity": 3, "expectedBehavior": "works"})"), empty, true},
      {"bad JSON", block("{severity"), empty, true},
      {"texts among other steps", "Broken\n" + block(R"({"severity":"high","reproSteps":["Open", 3, "Tap"]})"),
       "severity=high steps=[Open][Tap] expected=- actual=-", false},
      {"all four, hub keys ignored",
       block(R"({"severity":"low","reproSteps":["a"],"expectedBehavior":"e","actualBehavior":"f","sprintGoal":"g"})"),
       "severity=low steps=[a] expected=e actual=f", false},
      {"steps that are no list empty all", block(R"({"severity":"high","reproSteps":"Open the app"})"), empty, true},
      {"nulls read as absent", block(R"({"severity":null,"reproSteps":null})"), empty, false},
      {"the first of two blocks", block(R"({"severity":"critical"})") + "\nmiddle\n" + block(R"({"severity":"low"})"),
       "severity=critical steps= expected=- actual=-", false},
      {"an opening line ending in a carriage return", "<!-- cadix-meta\r\n{\"severity\":\"high\"}" + kClose, empty,
       false},
  };
  for (const Case& c : cases) {
    // The log grows across the cases. Without the earlier size, a warning from a previous case
    // would still be the last message and be taken for this one's.
    const std::size_t before = loggedMessages().size();
    EXPECT_EQ(describe(BugMetadata::parse(c.description)), c.expected) << c.what;
    const std::vector<std::string> messages = loggedMessages();
    const bool warned = messages.size() > before && messages.back().starts_with("BugMetadata.parse failed: ");
    EXPECT_EQ(warned, c.warns) << c.what;
  }
}

TEST_F(BugMetadataTest, StripMetaDropsEveryBlockAndTrimsButLeavesACarriageReturnBlock) {
  EXPECT_EQ(BugMetadata::stripMeta(std::nullopt), "");
  EXPECT_EQ(BugMetadata::stripMeta("  Text\n" + block("{}") + "\n" + block(R"({"a":1})") + "  "), "Text");
  // Nothing is put in the block's place, and trimming affects only the ends of the whole text, so
  // the two sides join directly.
  EXPECT_EQ(BugMetadata::stripMeta("A" + block("{}") + "B"), "AB");
  const std::string crBlock = "<!-- cadix-meta\r\n{}" + kClose;
  EXPECT_EQ(BugMetadata::stripMeta("Text\n" + crBlock), "Text\n" + crBlock);
}

TEST_F(BugMetadataTest, EmbedAppendsACompactBlockOnlyWhenAFieldIsSetAndStripMetaUndoesIt) {
  EXPECT_EQ(BugMetadata{}.embed("Text"), "Text");
  EXPECT_EQ(BugMetadata{}.embed(""), "");
  const BugMetadata low{.severity = "low"};
  EXPECT_EQ(low.embed("Text"), "Text\n<!-- cadix-meta\n{\"severity\":\"low\"}\ncadix-meta -->");
  // The separating line break is written only after a text that isn't empty.
  EXPECT_EQ(low.embed(""), "<!-- cadix-meta\n{\"severity\":\"low\"}\ncadix-meta -->");
  // An empty expected behaviour counts as set and is written as "", unlike the unset fields of
  // `low`, which are left out.
  const BugMetadata all{
      .severity = "high", .reproSteps = {"Open", "Tap \"Save\""}, .expectedBehavior = "", .actualBehavior = "Nothing"};
  EXPECT_EQ(all.embed("x"),
            "x\n" + block(R"({"severity":"high","reproSteps":["Open","Tap \"Save\""],"expectedBehavior":"",)"
                          R"("actualBehavior":"Nothing"})"));
  // These texts have no blanks at either end, since stripMeta() trims and could not give them
  // back.
  for (const char* text : {"", "Text", "Two\nlines"}) {
    EXPECT_EQ(BugMetadata::stripMeta(all.embed(text)), text) << text;
    EXPECT_EQ(BugMetadata::parse(all.embed(text)), all) << text;
  }
}

}  // namespace
}  // namespace tessarel::bug_metadata_test
