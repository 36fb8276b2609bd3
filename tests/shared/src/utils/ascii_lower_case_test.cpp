#include "shared/src/utils/ascii_lower_case.h"

#include <gtest/gtest.h>

namespace tessarel::ascii_lower_case_test {
namespace {

TEST(AsciiLowerCaseTest, OnlyAsciiLettersChangeAndEveryOtherByteStays) {
  EXPECT_EQ(lowerCaseAscii("Ann.Lee@Example.COM"), "ann.lee@example.com");
  EXPECT_EQ(lowerCaseAscii("PDF"), "pdf");
  // UTF-8 and Latin-1 bytes of capitals outside ASCII are left as they are.
  EXPECT_EQ(lowerCaseAscii("\xC3\x84pfel \xC4"), "\xC3\x84pfel \xC4");
  EXPECT_EQ(lowerCaseAscii(""), "");
}

}  // namespace
}  // namespace tessarel::ascii_lower_case_test
