/*
 * Feeds a table of strings to isCanonicalUuidV4 and checks its verdict. The accepted rows vary the
 * variant digit over a, 8 and b; the refused ones spoil one property, such as letter case, version
 * digit, separator or length, and end with empty text.
 */
#include "tests/support/uuid_text.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel::uuid_text_test {
namespace {

TEST(UuidTextTest, OnlyTheCanonicalLowerCaseVersion4FormPasses) {
  const struct {
    std::string text;
    bool canonical;
  } cases[] = {
      {"0f8fad5b-d9cb-469f-a165-70867728950e", true},   {"0f8fad5b-d9cb-469f-8165-70867728950e", true},
      {"0f8fad5b-d9cb-469f-b165-70867728950e", true},   {"0F8FAD5B-D9CB-469F-A165-70867728950E", false},
      {"0f8fad5b-d9cb-369f-a165-70867728950e", false},  {"0f8fad5b-d9cb-469f-c165-70867728950e", false},
      {"0f8fad5bd9cb469fa16570867728950e", false},      {"0f8fad5b-d9cb-469f-a165-70867728950", false},
      {"0f8fad5b-d9cb-469f-a165-70867728950e0", false}, {"0f8fad5b_d9cb-469f-a165-70867728950e", false},
      {"0g8fad5b-d9cb-469f-a165-70867728950e", false},  {"", false},
  };
  // The text is streamed, so a failing row names itself.
  for (const auto& c : cases) EXPECT_EQ(test::isCanonicalUuidV4(c.text), c.canonical) << c.text;
}

}  // namespace
}  // namespace tessarel::uuid_text_test
