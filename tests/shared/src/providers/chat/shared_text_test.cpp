/*
 * Checks that text values behave as immutable to their holders: an older value keeps its own
 * characters while newer ones grow from it, and equality looks at the characters alone, against
 * literals and std::string as well.
 */
#include "shared/src/providers/chat/shared_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel::shared_text_test {
namespace {

TEST(SharedTextTest, AppendingToTheNewestValueExtendsItsBufferAndLeavesOlderValuesAsTheyWere) {
  const SharedText empty;
  const SharedText hello = empty.append("Hel").append("lo");
  const SharedText world = hello.append(", world");
  EXPECT_EQ(empty, "");
  EXPECT_EQ(hello, "Hello");
  EXPECT_EQ(world, "Hello, world");
  EXPECT_EQ(hello.size(), 5U);
  EXPECT_EQ(hello.append(""), hello);
}

TEST(SharedTextTest, AppendingToAnOlderValueBranchesWithoutChangingTheNewerOne) {
  const SharedText base = SharedText("abc");
  const SharedText first = base.append("def");
  // base has already been extended by first, so this append must not write over "def"; the later
  // append to first, giving "abcdefg", shows its tail survived.
  const SharedText branch = base.append("XYZ");
  EXPECT_EQ(first, "abcdef");
  EXPECT_EQ(branch, "abcXYZ");
  EXPECT_EQ(first.append("g"), "abcdefg");
  EXPECT_EQ(branch.str(), "abcXYZ");
}

TEST(SharedTextTest, ValuesCompareByTheirCharacters) {
  EXPECT_EQ(SharedText("same"), SharedText("same"));
  EXPECT_FALSE(SharedText("same") == SharedText("other"));
  EXPECT_FALSE(SharedText("a") == SharedText("ab"));
  EXPECT_EQ(SharedText(""), SharedText());
  EXPECT_TRUE(SharedText("x").append("y") == std::string("xy"));
}

}  // namespace
}  // namespace tessarel::shared_text_test
