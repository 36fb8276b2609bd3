/*
 * Checks splitting a text at a separator character and joining pieces with a separator string.
 */
#include "shared/src/utils/split_text.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace tessarel::split_text_test {
namespace {

TEST(SplitTextTest, EveryPieceBetweenSeparatorsIsKeptEmptyOnesToo) {
  using Pieces = std::vector<std::string_view>;
  // Two separators give three pieces, so ".a." has an empty one at either end, and empty text
  // gives one empty piece, not an empty list.
  const std::vector<std::pair<std::string_view, Pieces>> cases = {
      {"1.4.0", {"1", "4", "0"}}, {"a..b", {"a", "", "b"}}, {".a.", {"", "a", ""}}, {"", {""}}, {"abc", {"abc"}}};
  for (const auto& [text, pieces] : cases) EXPECT_EQ(splitText(text, '.'), pieces) << text;
}

TEST(JoinTextTest, PutsTheSeparatorOnlyBetweenPieces) {
  EXPECT_EQ(joinText({}, "\n\n"), "");
  EXPECT_EQ(joinText({"a"}, "\n\n"), "a");
  EXPECT_EQ(joinText({"a", "", "b"}, ", "), "a, , b");
}

}  // namespace
}  // namespace tessarel::split_text_test
