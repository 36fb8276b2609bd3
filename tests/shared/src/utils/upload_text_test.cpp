#include "shared/src/utils/upload_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tessarel {
namespace {

struct TextCase {
  std::string label;
  std::vector<std::uint8_t> bytes;
  std::string text;
};

TEST(UploadTextTest, ValidUtf8StaysAndAnythingElseIsReadAsLatin1) {
  const std::vector<TextCase> cases = {
      {"empty", {}, ""},
      {"UTF-8", {'C', 'a', 'f', 0xC3, 0xA9}, "Caf\xC3\xA9"},
      {"UTF-8 after a byte-order mark", {0xEF, 0xBB, 0xBF, 'C', 'a', 'f', 0xC3, 0xA9}, "Caf\xC3\xA9"},
      {"a byte-order mark alone", {0xEF, 0xBB, 0xBF}, ""},
      {"Latin-1", {'C', 'a', 'f', 0xE9}, "Caf\xC3\xA9"},
      {"a cut UTF-8 sequence is Latin-1", {'a', 0xC3}, "a\xC3\x83"},
      {"a NUL byte stays", {'a', 0, 'b'}, std::string("a\0b", 3)},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(decodeUploadText(c.bytes), c.text) << c.label;
  }
}

TEST(StrictUtf8TextTest, ValidUtf8PassesWholeAndAnythingElseNamesTheByteWhereItStops) {
  const std::string cafe = "Caf\xC3\xA9";
  EXPECT_EQ(strictUtf8Text(std::vector<std::uint8_t>(cafe.begin(), cafe.end())), cafe);
  EXPECT_EQ(strictUtf8Text({}), "");
  const std::vector<std::pair<std::vector<std::uint8_t>, std::string>> broken = {
      {{'a', 'b', 'c', 0xE9}, "Invalid UTF-8 at byte 3"},
      {{0xFF}, "Invalid UTF-8 at byte 0"},
      {{'a', 0xC3}, "Invalid UTF-8 at byte 1"},
  };
  for (const auto& [bytes, message] : broken) {
    try {
      (void)strictUtf8Text(bytes);
      ADD_FAILURE() << message;
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

}  // namespace
}  // namespace tessarel
