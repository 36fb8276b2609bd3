/*
 * Checks the caption, source label and awaiting chip of the attention strip as plain values,
 * without building a widget.
 */
#include "hub/features/project_hub/overview/attention_strip_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "hub/models/cadix_attention.h"

namespace cadix::attention_strip_texts_test {
namespace {

// Two digits are a minimum, so 123 stays whole. Underscores become spaces but the letters keep
// their case, and an empty kind still leaves the separator.
TEST(AttentionStripTextsTest, TheCaptionPadsTheRankToTwoDigitsBeforeTheKind) {
  const struct {
    std::int64_t rank;
    const char* kind;
    const char* caption;
  } cases[] = {
      {1, "INVALID_PROGRAMME_BASELINE", "01 · INVALID PROGRAMME BASELINE"},
      {3, "OVERDUE_TASK", "03 · OVERDUE TASK"},
      {12, "Proposal_awaiting", "12 · Proposal awaiting"},
      {0, "", "00 · "},
      {123, "X", "123 · X"},
  };
  for (const auto& c : cases) {
    CadixAttentionItem item;
    item.rank = c.rank;
    item.kind = c.kind;
    EXPECT_EQ(attentionCaption(item), c.caption) << c.rank;
  }
}

// An empty locator drops its separator as well, while an empty type keeps both of its own.
TEST(AttentionStripTextsTest, TheSourceLabelNamesTheTypeInLowerCaseAndTheLocatorWhenGiven) {
  EXPECT_EQ(attentionSourceLabel({.type = "DAILY_LOG", .targetId = "log-1", .locator = "weather"}),
            "why? · daily log · weather");
  EXPECT_EQ(attentionSourceLabel({.type = "PROJECT_FIELD", .targetId = "p", .locator = ""}), "why? · project field");
  EXPECT_EQ(attentionSourceLabel({.type = "", .targetId = "", .locator = "x"}), "why? ·  · x");
}

TEST(AttentionStripTextsTest, TheAwaitingChipWarnsUnlessNothingWaits) {
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(attentionAwaitingChip(7), (AttentionChipLook{"7 AWAITING", CadixChipVariant::warn}));
  EXPECT_EQ(attentionAwaitingChip(0), (AttentionChipLook{"0 AWAITING", CadixChipVariant::ok}));
}

}  // namespace
}  // namespace cadix::attention_strip_texts_test
