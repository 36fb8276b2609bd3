/*
 * Checks metadata kept as JSON inside an HTML comment at the end of a description. embed writes
 * the block after the visible text, parse reads it back, and stripMeta returns the text without
 * it. A damaged block costs the metadata and logs one warning; it does not make parse fail for the
 * caller.
 */
#include "hub/utils/issue_metadata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shared/src/logging/telemetry_for_test.h"

namespace cadix {
namespace {

// This has to match the start of the message that parse logs, or the warning count below would
// stay at zero.
constexpr const char* kWarning = "IssueMetadata.parse failed: ";

// The delimiters are spelled out here rather than taken from embed, so parse and stripMeta are
// held to the stored format itself.
std::string withBlock(const std::string& visible, const std::string& json) {
  return visible + "\n<!-- cadix-meta\n" + json + "\ncadix-meta -->";
}

int parseWarnings() {
  int count = 0;
  for (const std::string& message : tessarel::test::bufferedLogMessages()) count += message.starts_with(kWarning);
  return count;
}

TEST(IssueMetadataTest, StripMetaKeepsOnlyTheVisibleTextTrimmed) {
  // In the case with two blocks, removing them leaves "a", a newline, " b " and another newline;
  // trimming touches the outer ends alone, so the inner newline and space remain.
  const struct {
    const char* label;
    std::optional<std::string> description;
    const char* visible;
  } cases[] = {
      {"none", std::nullopt, ""},
      {"a block alone", "<!-- cadix-meta\n{}\ncadix-meta -->", ""},
      {"text then a block", withBlock("Fix the gutter\n\n", R"({"severity":"high"})"), "Fix the gutter"},
      {"two blocks", withBlock("a", "{}") + " b " + withBlock("", "{}"), "a\n b"},
      {"an unclosed block stays", "a <!-- cadix-meta\n{}", "a <!-- cadix-meta\n{}"},
      {"an empty block", "x\n<!-- cadix-meta\n\ncadix-meta -->", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(IssueMetadata::stripMeta(c.description), c.visible) << c.label;
}

TEST(IssueMetadataTest, ParseReadsTheFirstBlockAndKeepsOnlyWellTypedListElements) {
  // The second block's "low" is ignored. The list elements 3 and 5 have the wrong type and are
  // dropped, while the empty object stays as a criterion with empty text that is not done.
  const IssueMetadata metadata = IssueMetadata::parse(withBlock("Visible", R"({
    "severity": "high", "reproSteps": ["a", 3, "b"], "expectedBehavior": "", "userStoryAs": "a roofer",
    "acceptanceCriteria": [{"text": "Dry", "done": true}, 5, {"text": "Tidy"}, {}], "epicColorArgb": 4294901760,
    "unknown": [1]})") + withBlock("", R"({"severity": "low"})"));
  EXPECT_EQ(metadata.severity, "high");
  EXPECT_EQ(metadata.reproSteps, (std::vector<std::string>{"a", "b"}));
  // A field present with an empty string stays distinct from an absent one, such as sprintGoal
  // below.
  EXPECT_EQ(metadata.expectedBehavior, "");
  EXPECT_EQ(metadata.userStoryAs, "a roofer");
  EXPECT_EQ(metadata.acceptanceCriteria,
            (std::vector<AcceptanceCriterion>{{"Dry", true}, {"Tidy", false}, {"", false}}));
  // 4294901760 is above 2147483647, so a signed 32-bit field could not hold this colour.
  EXPECT_EQ(metadata.epicColorArgb, 4294901760);
  EXPECT_FALSE(metadata.sprintGoal);
  EXPECT_EQ(IssueMetadata::parse(withBlock("", R"({"reproSteps": "one"})")).reproSteps, std::vector<std::string>{});
  EXPECT_EQ(IssueMetadata::parse("no block"), IssueMetadata{});
  EXPECT_EQ(IssueMetadata::parse(std::nullopt), IssueMetadata{});
}

TEST(IssueMetadataTest, ADamagedBlockGivesTheEmptyMetadataWithOneWarning) {
  tessarel::test::useTelemetryInThisTest();
  const struct {
    const char* label;
    const char* json;
  } damaged[] = {
      {"a list", R"(["severity"])"},
      {"a numeric severity", R"({"severity": 3})"},
      {"no JSON", R"({"severity": )"},
      {"a real colour", R"({"epicColorArgb": 1.5})"},
      {"a criterion with a numeric text", R"({"acceptanceCriteria": [{"text": 1}]})"},
      {"a criterion with a text done", R"({"acceptanceCriteria": [{"text": "a", "done": "yes"}]})"},
  };
  // Counting starts from what is already in the log buffer, and the increment in the loop demands
  // exactly one new warning per damaged block.
  int warnings = parseWarnings();
  for (const auto& c : damaged) {
    EXPECT_EQ(IssueMetadata::parse(withBlock("v", c.json)), IssueMetadata{}) << c.label;
    EXPECT_EQ(parseWarnings(), ++warnings) << c.label;
  }
}

TEST(IssueMetadataTest, EmbedWritesTheBlockInTheTableOrderEvenWhenEmpty) {
  EXPECT_EQ(IssueMetadata{}.embed(""), "<!-- cadix-meta\n{}\ncadix-meta -->");
  IssueMetadata metadata;
  // The fields are set out of order to show that the output order does not depend on it. Unset
  // fields are left out, but the empty environment is written, which the round trip below needs to
  // get equal metadata.
  metadata.epicColorArgb = 7;
  metadata.severity = "high";
  metadata.acceptanceCriteria = {{"Dry", false}};
  metadata.environment = "";
  metadata.reproSteps = {"Climb"};
  EXPECT_EQ(
      metadata.embed("Leak"),
      "Leak\n<!-- cadix-meta\n"
      R"({"severity":"high","reproSteps":["Climb"],"environment":"","acceptanceCriteria":[{"text":"Dry","done":false}],"epicColorArgb":7})"
      "\ncadix-meta -->");
  EXPECT_EQ(IssueMetadata::parse(metadata.embed("Leak")), metadata);
  EXPECT_EQ(IssueMetadata::stripMeta(metadata.embed("Leak")), "Leak");
}

}  // namespace
}  // namespace cadix
