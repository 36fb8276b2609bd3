/*
 * Pins the exact text the URL encoders produce, byte for byte, from literal inputs. A path segment
 * writes a space as %20 and a query value as +, and the segment encoders also refuse an empty
 * value or one made of one or two dots, through ArgumentError. The functions that join parts are
 * checked for the separators they add or keep around the encoded pieces. The last test repeats the
 * basic encodings under a Latin-1 locale.
 */
#include "platform/http/url_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/http/argument_error.h"
#include "tests/support/compiled_locale.h"

namespace tessarel::platform {
namespace {

TEST(UrlEncodingTest, PathSegmentsAndQueryValuesCannotChangeTheUrlsShape) {
  struct Case {
    std::string value;
    std::string segment;
    std::string query;
  };
  // \xC3\xA9 is the UTF-8 form of é, and each byte gets its own triplet. A literal + has to become
  // %2B in a query, because a bare + there already stands for a space.
  const std::vector<Case> cases = {
      {"a1B2-._~", "a1B2-._~", "a1B2-._~"},
      {"../x/y?z#w", "..%2Fx%2Fy%3Fz%23w", "..%2Fx%2Fy%3Fz%23w"},
      {"a b&c=d+e", "a%20b%26c%3Dd%2Be", "a+b%26c%3Dd%2Be"},
      {"caf\xC3\xA9", "caf%C3%A9", "caf%C3%A9"},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(encodePathSegment(row.value), row.segment) << row.value;
    EXPECT_EQ(encodeQueryValue(row.value), row.query) << row.value;
  }
}

// A peer would read these as the parent or the same folder, or an empty segment, so the request names another resource.
TEST(UrlEncodingTest, AnEmptyOrDotSegmentIsRefusedWhileOtherDottedValuesPass) {
  for (const std::string refused : {"", ".", ".."}) {
    try {
      (void)encodePathSegment(refused);
      // ADD_FAILURE lets the loop go on to the remaining values, where FAIL would end the test at
      // the first one.
      ADD_FAILURE() << "accepted \"" << refused << "\"";
    } catch (const ArgumentError& error) {
      EXPECT_EQ(error.invalidValue(), refused);
      EXPECT_EQ(error.name(), "segment");
    }
  }
  for (const std::string passed : {"...", ".a", "a.", "a..b", " "}) {
    EXPECT_NO_THROW((void)encodePathSegment(passed)) << passed;
  }
  // Outside a path, dots and empty text have no special meaning, so the general encoders pass
  // them.
  EXPECT_EQ(encodeUriComponent(""), "");
  EXPECT_EQ(encodeUriComponent(".."), "..");
  EXPECT_EQ(formEncode({{"next", ""}, {"dir", ".."}}), "next=&dir=..");
}

TEST(UrlEncodingTest, TheWebClientsRuleKeepsItsMarksAndRefusesDotSegmentsInAPath) {
  EXPECT_EQ(encodeUriComponentKeepingMarks("a b/c!~*'()?"), "a%20b%2Fc!~*'()%3F");
  EXPECT_EQ(encodeUriComponentKeepingMarks("caf\xC3\xA9+&="), "caf%C3%A9%2B%26%3D");
  EXPECT_EQ(encodeUriComponentKeepingMarks(".."), "..");
  EXPECT_EQ(encodePathSegmentKeepingMarks("x/y"), "x%2Fy");
  EXPECT_EQ(encodePathSegmentKeepingMarks("o'brien(2)"), "o'brien(2)");
  for (const std::string refused : {"", ".", ".."}) {
    EXPECT_THROW((void)encodePathSegmentKeepingMarks(refused), ArgumentError) << refused;
  }
}

TEST(UrlEncodingTest, APathKeepsItsSlashesAndFormFieldsJoinEncodedPairs) {
  EXPECT_EQ(encodePath("photos/a b/caf\xC3\xA9.jpg"), "photos/a%20b/caf%C3%A9.jpg");
  EXPECT_EQ(encodePath("../x?y"), "../x%3Fy");
  // formEncode writes the space as %20, while queryString below writes it as +.
  EXPECT_EQ(formEncode({{"grant_type", "authorization_code"}, {"redirect_uri", "http://127.0.0.1:1/a b?c=d&e"}}),
            "grant_type=authorization_code&redirect_uri=http%3A%2F%2F127.0.0.1%3A1%2Fa%20b%3Fc%3Dd%26e");
  EXPECT_EQ(formEncode({}), "");
  EXPECT_EQ(queryString({{"q", "a b&c"}, {"page", "2"}}), "?q=a+b%26c&page=2");
  // No fields means no lone question mark either.
  EXPECT_EQ(queryString({}), "");
}

TEST(UrlEncodingTest, AQueryValueKeepsOnlyTheCharactersAskedForThatCannotEndIt) {
  EXPECT_EQ(encodeQueryValue("task:p1:t1,contact:c 9", ":,"), "task:p1:t1,contact:c+9");
  // Of the six characters asked for, only the colon stays bare: the others would end or split the
  // value, or read as a space or an escape.
  EXPECT_EQ(encodeQueryValue("a&b=c+d#e%f:g", "&=+#%:"), "a%26b%3Dc%2Bd%23e%25f:g");
  EXPECT_EQ(encodeQueryValue("p/1?x", ":"), "p%2F1%3Fx");
}

TEST(UrlEncodingTest, ANonUtf8LocaleChangesNeitherSegmentsNorQueryValues) {
  test::CompiledLocale latin1("de_DE", "ISO-8859-1");
  // GTEST_SKIP returns from the test. In Latin-1 the byte C3 is a letter, so a character check
  // that followed the locale could leave it unencoded.
  if (latin1.skipReason()) GTEST_SKIP() << *latin1.skipReason();
  EXPECT_EQ(encodePathSegment("caf\xC3\xA9 \xE2\x9C\x93"), "caf%C3%A9%20%E2%9C%93");
  EXPECT_EQ(encodeQueryValue("caf\xC3\xA9 \xE2\x9C\x93"), "caf%C3%A9+%E2%9C%93");
}

}  // namespace
}  // namespace tessarel::platform
