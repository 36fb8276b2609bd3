/*
 * Turns bytes of unknown encoding into UTF-8. A byte-order mark decides first, then whether the
 * bytes are valid UTF-8; Windows-1252 comes last because it accepts every byte and would hide the
 * other cases. The strict reader uses the same validity check but throws where the lenient one
 * falls back.
 */
#include "shared/src/utils/upload_text.h"

#include <glib.h>

#include <stdexcept>

namespace tessarel {
namespace {

// The characters of 0x80 to 0x9F in Windows-1252; the undefined bytes keep their C1 control.
constexpr gunichar kWindows1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                           0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                           0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                           0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr gunichar kReplacement = 0xFFFD;

// g_unichar_to_utf8 writes up to six bytes without a terminator, so the count it returns must set
// the length.
void append(std::string& text, gunichar character) {
  char encoded[6];
  text.append(encoded, static_cast<std::size_t>(g_unichar_to_utf8(character, encoded)));
}

// UTF-16 units in the given byte order; a lone surrogate or a dangling last byte reads as U+FFFD.
std::string utf16ToUtf8(std::span<const std::uint8_t> bytes, bool bigEndian) {
  std::string text;
  text.reserve(bytes.size());
  auto unitAt = [&](std::size_t at) -> gunichar {
    return bigEndian ? (gunichar{bytes[at]} << 8 | bytes[at + 1]) : (gunichar{bytes[at + 1]} << 8 | bytes[at]);
  };
  std::size_t at = 0;
  // Runs while a whole unit is left; with an odd size it stops with `at` on the last byte.
  for (; at + 1 < bytes.size(); at += 2) {
    const gunichar unit = unitAt(at);
    if (unit >= 0xD800 && unit < 0xDC00 && at + 3 < bytes.size()) {
      const gunichar low = unitAt(at + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        // Each half of a pair carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600.
        append(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        // Skips the low half, on top of the loop's own step.
        at += 2;
        continue;
      }
    }
    // A high surrogate without its partner is replaced alone; the unit after it is read again in
    // the next pass, so it is not lost.
    append(text, unit >= 0xD800 && unit < 0xE000 ? kReplacement : unit);
  }
  if (at < bytes.size()) append(text, kReplacement);
  return text;
}

}  // namespace

std::string windows1252ToUtf8(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const std::uint8_t byte : bytes) {
    if (byte < 0x80) {
      text.push_back(static_cast<char>(byte));
    } else {
      // From 0xA0 up the byte is its own code point; below that the table is indexed from 0x80, so
      // 0x80 reads entry 0, U+20AC.
      append(text, byte < 0xA0 ? kWindows1252High[byte - 0x80] : gunichar{byte});
    }
  }
  return text;
}

std::string decodeUploadText(std::span<const std::uint8_t> bytes) {
  // Neither 0xFF nor 0xFE occurs in UTF-8, so testing these marks first takes no valid UTF-8 text
  // away from the check below.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return utf16ToUtf8(bytes.subspan(2), false);
  if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return utf16ToUtf8(bytes.subspan(2), true);
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  if (g_utf8_validate_len(data, bytes.size(), nullptr)) return std::string(data, bytes.size());
  return windows1252ToUtf8(bytes);
}

std::string strictUtf8Text(std::span<const std::uint8_t> bytes) {
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  const char* end = nullptr;
  if (!g_utf8_validate_len(data, bytes.size(), &end)) {
    // GLib leaves `end` at the first invalid byte, which makes the difference its offset from 0.
    throw std::runtime_error("Invalid UTF-8 at byte " + std::to_string(end - data));
  }
  return std::string(data, bytes.size());
}

}  // namespace tessarel
