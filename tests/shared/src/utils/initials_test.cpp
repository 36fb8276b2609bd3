/*
 * Checks how names and addresses shrink to one or two initials under different InitialsRule
 * settings, and how a single initial is taken from a text. Blank text gives the caller's fallback.
 */
#include "shared/src/utils/initials.h"

#include <gtest/gtest.h>

#include <string>

namespace tessarel {
namespace {

constexpr InitialsRule kFirstAndLast{};
constexpr InitialsRule kFirstTwo{.firstTwoWords = true};
constexpr InitialsRule kSender{.firstTwoWords = true, .separators = "@._-"};
constexpr InitialsRule kKeepCase{.firstTwoWords = true, .upperCase = false};

TEST(InitialsTest, TwoWordsGiveTwoInitialsOneWordOneAndNothingTheFallback) {
  const struct {
    const char* text;
    InitialsRule rule;
    const char* initials;
  } cases[] = {
      {"", kFirstAndLast, "U"},
      {"   ", kFirstAndLast, "U"},
      {"anna", kFirstAndLast, "A"},
      {"Ann Lee", kFirstAndLast, "AL"},
      {"mary jane smith", kFirstAndLast, "MS"},
      {"  émile  zola ", kFirstAndLast, "ÉZ"},
      {"mary jane smith", kFirstTwo, "MJ"},
      {"Ada \t Lind Moe", kFirstTwo, "AL"},
      {"bo@x.io", kFirstTwo, "B"},
      {"bo@x.io", kKeepCase, "b"},
      {"unknown Contact", kKeepCase, "uC"},
      {"site.office@harbor.example", kSender, "SO"},
      {"-._@", kSender, "-"},
      {"\xF0\x9F\x8F\xA0 Depot", kSender,
       "\xF0\x9F\x8F\xA0"
       "D"},
      {"\xFF"
       "ab cd",
       kFirstAndLast,
       "\xEF\xBF\xBD"
       "C"},
  };
  // Text made of separators alone gives its first character, not the fallback. A four-byte
  // character counts as one initial, and a byte that is not UTF-8 gives U+FFFD.
  for (const auto& c : cases) EXPECT_EQ(initialsOf(c.text, "U", c.rule), c.initials) << '"' << c.text << '"';
}

TEST(InitialsTest, AnInitialIsTheFirstCharacterAfterWhiteSpaceUpperCased) {
  EXPECT_EQ(initialOf("  élodie"), "É");
  EXPECT_EQ(initialOf("zed@x.nz"), "Z");
  EXPECT_EQ(initialOf(" \t"), "");
  EXPECT_EQ(initialOf(""), "");
  EXPECT_EQ(initialOf("  ", "?"), "?");
}

}  // namespace
}  // namespace tessarel
