/*
 * Runs capTextLength on a real Gtk::TextBuffer with a limit of 8, and capShownText on plain
 * strings, each over a table of named cases. The buffer test inserts once per case, then compares
 * the text, the returned iterator and what a handler connected after the default one saw. The
 * string test compares the returned text alone. Both tables hold multi-byte letters, which tell a
 * count of characters from a count of bytes.
 */
#include "shared/src/widgets/text_length_cap.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::text_length_cap_test {
namespace {

// The numbers are character offsets, the unit of get_iter_at_offset and get_offset. After "abcde"
// and three two-byte letters the position is 8, though the text is 11 bytes long.
struct Insertion {
  const char* name;
  std::string before;
  int at;
  std::string inserted;
  std::string after;
  // Where the position the inserter holds stands once the insertion returned.
  int positionAfter;
};

class TextLengthCapTest : public testing::TestWithParam<Insertion>, protected test::GtkFirst {};

TEST_P(TextLengthCapTest, WhatFitsGoesInAtItsPlaceAndEveryHeldPositionStaysValid) {
  const Insertion& insertion = GetParam();
  Glib::RefPtr<Gtk::TextBuffer> buffer = Gtk::TextBuffer::create();
  buffer->set_text(insertion.before);
  capTextLength(buffer, 8);
  // A handler after the default one (the text view's accessible is one) reads the position it was given; the
  // toolkit warns of an invalid one, which fails the test.
  std::vector<int> followed;
  buffer->signal_insert().connect([&followed](const Gtk::TextBuffer::iterator& position, const Glib::ustring&,
                                              int) { followed.push_back(position.get_offset()); },
                                  true);
  Gtk::TextBuffer::iterator position = buffer->get_iter_at_offset(insertion.at);
  // An insertion invalidates the iterators held before it, so the returned one has to replace the
  // old.
  position = buffer->insert(position, insertion.inserted);
  EXPECT_EQ(buffer->get_text(), insertion.after);
  EXPECT_EQ(position.get_offset(), insertion.positionAfter);
  const bool anyWentIn = insertion.after != insertion.before;
  // One insertion gives at most one call here. "ghijk" put at 6 is cut to "gh" and reported once,
  // at 8; a refused insertion is not reported at all.
  EXPECT_EQ(followed, anyWentIn ? std::vector<int>{insertion.positionAfter} : std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(Insertions, TextLengthCapTest,
                         testing::Values(Insertion{"AllOfItFits", "abc", 3, "def", "abcdef", 6},
                                         Insertion{"ItFillsTheRoomExactly", "abc", 0, "12345", "12345abc", 5},
                                         Insertion{"TheRestPastTheLimitIsRefused", "abcdef", 6, "ghijk", "abcdefgh", 8},
                                         Insertion{"InTheMiddleWhatFitsGoesInThere", "abcdef", 2, "XYZ", "abXYcdef", 4},
                                         Insertion{"AFullBufferTakesNothing", "abcdefgh", 4, "X", "abcdefgh", 4},
                                         Insertion{"CharactersCountNotBytes", "abcde", 5, "\u00e9\u00e9\u00e9\u00e9",
                                                   "abcde\u00e9\u00e9\u00e9", 8}),
                         [](const testing::TestParamInfo<Insertion>& info) { return std::string(info.param.name); });

struct ShownText {
  const char* name;
  std::string text;
  std::size_t maxCharacters;
  std::string shown;
};

class ShownTextTest : public testing::TestWithParam<ShownText> {};

// The ellipsis comes on top of the limit. With a limit of 3 the mixed case keeps letters of 1, 2
// and 3 bytes, drops the "b" and shows four characters.
TEST_P(ShownTextTest, ARowShowsAtMostItsCharactersAndAnEllipsisCutBetweenCharacters) {
  EXPECT_EQ(capShownText(GetParam().text, GetParam().maxCharacters), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShownTextTest,
    testing::Values(ShownText{"AShortTextIsWhole", "Roof", 4, "Roof"},
                    ShownText{"ALongerOneIsCut", "Roofing", 4, "Roof\u2026"},
                    ShownText{"CharactersCountNotBytes", "\u00e9\u00e9\u00e9\u00e9", 4, "\u00e9\u00e9\u00e9\u00e9"},
                    ShownText{"ACutNeverSplitsACharacter", "a\u00e9\u20acb", 3, "a\u00e9\u20ac\u2026"},
                    ShownText{"TenMegabytesShowTheirFirstThousand", std::string(10 * 1024 * 1024, 'w'),
                              kShownLineMaxCharacters, std::string(kShownLineMaxCharacters, 'w') + "\u2026"}),
    [](const testing::TestParamInfo<ShownText>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tessarel::text_length_cap_test
