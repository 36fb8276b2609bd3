/*
 * Checks two ways of turning uploaded bytes into UTF-8 text. decodeUploadText accepts whatever it
 * gets and picks an encoding from the bytes, while strictUtf8Text returns valid UTF-8 unchanged
 * and throws on anything else, naming the position.
 */
#include "shared/src/utils/upload_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessarel::upload_text_test {
namespace {

struct TextCase {
  std::string label;
  std::vector<std::uint8_t> bytes;
  std::string text;
};

TEST(UploadTextTest, ValidUtf8StaysUtf16IsReadByItsMarkAndAnythingElseAsWindows1252) {
  // The choice is made for the whole input: in {'a', 0xC3} the sequence is cut, so the bytes are
  // read as Windows-1252 and 0xC3 becomes U+00C3. A byte-order mark is removed from the result.
  // The surrogate pair D83D DE00 joins as 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The text with
  // a NUL is given its length of 3, since a plain literal would end at the NUL.
  const std::vector<TextCase> cases = {
      {"empty", {}, ""},
      {"UTF-8", {'C', 'a', 'f', 0xC3, 0xA9}, "Caf\xC3\xA9"},
      {"UTF-8 after a byte-order mark", {0xEF, 0xBB, 0xBF, 'C', 'a', 'f', 0xC3, 0xA9}, "Caf\xC3\xA9"},
      {"a byte-order mark alone", {0xEF, 0xBB, 0xBF}, ""},
      {"Latin-1", {'C', 'a', 'f', 0xE9}, "Caf\xC3\xA9"},
      {"a cut UTF-8 sequence is Latin-1", {'a', 0xC3}, "a\xC3\x83"},
      {"a NUL byte stays", {'a', 0, 'b'}, std::string("a\0b", 3)},
      {"Windows-1252 euro, quotes, dash and per mille",
       {0x80, ' ', 0x93, 'x', 0x94, ' ', 0x96, ' ', 0x89},
       "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\xB0"},
      {"a byte Windows-1252 leaves undefined stays its control", {'a', 0x81}, "a\xC2\x81"},
      {"UTF-16 little-endian after its mark", {0xFF, 0xFE, 'C', 0, 'a', 0, 'f', 0, 0xE9, 0}, "Caf\xC3\xA9"},
      {"UTF-16 big-endian after its mark", {0xFE, 0xFF, 0, 'C', 0x20, 0xAC}, "C\xE2\x82\xAC"},
      {"a UTF-16 surrogate pair", {0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
      {"a lone UTF-16 surrogate and a dangling byte read as U+FFFD",
       {0xFF, 0xFE, 0x3D, 0xD8, 'a', 0, 'b'},
       "\xEF\xBF\xBD"
       "a\xEF\xBF\xBD"},
      {"a UTF-16 mark alone", {0xFF, 0xFE}, ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(decodeUploadText(c.bytes), c.text) << c.label;
  }
}

TEST(StrictUtf8TextTest, ValidUtf8PassesWholeAndAnythingElseNamesTheByteWhereItStops) {
  const std::string cafe = "Caf\xC3\xA9";
  EXPECT_EQ(strictUtf8Text(std::vector<std::uint8_t>(cafe.begin(), cafe.end())), cafe);
  EXPECT_EQ(strictUtf8Text({}), "");
  // The position counts from zero and names the start of the bad sequence: for {'a', 0xC3} it is
  // 1, where the cut sequence begins, not 2, where the input ends.
  const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> broken = {
      {{'a', 'b', 'c', 0xE9}, "Invalid UTF-8 at byte 3"},
      {{0xFF}, "Invalid UTF-8 at byte 0"},
      {{'a', 0xC3}, "Invalid UTF-8 at byte 1"},
  };
  for (const auto& [bytes, message] : broken) {
    try {
      (void)strictUtf8Text(bytes);
      // Reached when no exception came, which would otherwise pass unnoticed.
      ADD_FAILURE() << message;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

}  // namespace
}  // namespace tessarel::upload_text_test
