/*
 * Checks three ways of removing white space, which differ in what they count as such.
 * trimUnicodeSpace takes Unicode spaces and the byte-order mark off both ends, trimText leaves a
 * no-break space, and collapseWhiteSpace also shortens runs inside the text.
 */
#include "shared/src/utils/trim_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel::trim_text_test {
namespace {

struct TrimCase {
  std::string label;
  std::string text;
  std::string trimmed;
};

TEST(TrimTextTest, UnicodeTrimmingDropsEveryUnicodeSpaceAtEitherEndAndNothingInside) {
  // Literals are split after a hex escape where the next letter is a hex digit; otherwise "\x85"
  // followed by "a" would be read as one longer escape.
  const std::vector<TrimCase> cases = {
      {"ASCII blanks", " \t\r\n\v\fa b\f", "a b"},
      {"a no-break space alone", "\xC2\xA0", ""},
      {"next line and ogham space",
       "\xC2\x85"
       "a"
       "\xE1\x9A\x80",
       "a"},
      {"en quad to hair space",
       "\xE2\x80\x80\xE2\x80\x8A"
       "a"
       "\xE2\x80\x85",
       "a"},
      {"line and paragraph separators",
       "\xE2\x80\xA8"
       "a"
       "\xE2\x80\xA9",
       "a"},
      {"narrow, mathematical and ideographic spaces",
       "\xE2\x80\xAF\xE2\x81\x9F"
       "a"
       "\xE3\x80\x80",
       "a"},
      {"a byte-order mark",
       "\xEF\xBB\xBF"
       "a"
       "\xEF\xBB\xBF",
       "a"},
      {"spaces inside stay",
       "a\xC2\xA0"
       "b",
       "a\xC2\xA0"
       "b"},
      {"empty", "", ""},
  };
  for (const TrimCase& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(trimUnicodeSpace(std::string_view(row.text)), row.trimmed);
  }
}

TEST(TrimTextTest, UnicodeTrimmingKeepsWhatIsNoSpace) {
  // A zero-width space, a word joiner, NUL and a lone continuation byte are no white space.
  for (const std::string& text : {std::string("\xE2\x80\x8B"), std::string("\xE2\x81\xA0"), std::string(1, '\0'),
                                  std::string("\x80"), std::string("\xE2\x80")}) {
    // Prints the text with its unprintable bytes escaped, so that a failure shows which one it
    // was.
    SCOPED_TRACE(testing::PrintToString(text));
    // The last text is the first two bytes of several three-byte spaces, such as E2 80 80. A cut
    // sequence must not match them.
    EXPECT_EQ(trimUnicodeSpace(std::string_view(text)), text);
  }
}

TEST(TrimTextTest, CollapsingMakesEachRunOfWhiteSpaceOneSpaceAndTrims) {
  // Collapsing works on ASCII blanks: a no-break space next to an ordinary one stays, and the two
  // are not merged.
  const std::vector<TrimCase> cases = {
      {"runs of every ASCII blank", "  Price\n\n the \t\f\v roof\r ", "Price the roof"},
      {"blank only", " \n\t ", ""},
      {"a no-break space kept", "a\xC2\xA0 b", "a\xC2\xA0 b"},
      {"nothing to do", "roof", "roof"}};
  for (const TrimCase& each : cases) {
    SCOPED_TRACE(each.label);
    EXPECT_EQ(collapseWhiteSpace(each.text), each.trimmed);
  }
}

TEST(TrimTextTest, AsciiTrimmingLeavesANoBreakSpace) {
  // The ASCII blanks on both sides go, and the no-break space they enclosed is then at the ends
  // but stays.
  EXPECT_EQ(trimText(std::string_view(" \xC2\xA0 ")), "\xC2\xA0");
}

}  // namespace
}  // namespace tessarel::trim_text_test
