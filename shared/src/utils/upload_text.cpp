#include "shared/src/utils/upload_text.h"

#include <glib.h>

#include <stdexcept>

namespace tessarel {

std::string latin1ToUtf8(std::span<const std::uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (const std::uint8_t byte : bytes) {
    if (byte < 0x80) {
      text.push_back(static_cast<char>(byte));
    } else {
      text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
  return text;
}

std::string decodeUploadText(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  if (g_utf8_validate_len(data, bytes.size(), nullptr)) return std::string(data, bytes.size());
  return latin1ToUtf8(bytes);
}

std::string strictUtf8Text(std::span<const std::uint8_t> bytes) {
  const auto* data = reinterpret_cast<const char*>(bytes.data());
  const char* end = nullptr;
  if (!g_utf8_validate_len(data, bytes.size(), &end)) {
    throw std::runtime_error("Invalid UTF-8 at byte " + std::to_string(end - data));
  }
  return std::string(data, bytes.size());
}

}  // namespace tessarel
