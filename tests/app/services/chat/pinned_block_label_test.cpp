#include "app/services/chat/pinned_block_label.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel::pinned_block_label_test {
namespace {

TEST(PinnedBlockLabelTest, AnAnchorEndingInDigitsShowsOnlyThoseDigits) {
  const struct {
    const char* anchor;
    const char* label;
  } cases[] = {
      {"block-12", "Block 12"}, {"p3", "Block 3"},        {"12", "Block 12"},
      {"intro", "intro"},       {"12-intro", "12-intro"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pinnedBlockLabel(c.anchor), c.label) << c.anchor;
}

}  // namespace
}  // namespace tessarel::pinned_block_label_test
