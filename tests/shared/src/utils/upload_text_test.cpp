#include "shared/src/utils/upload_text.h"

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace
}  // namespace tessarel
