#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tessarel {

// The text of a file that a user uploaded or a peer sent, always valid UTF-8, so that neither a UTF-8 file nor an
// old single-byte or UTF-16 export ever shows garbage or fails: after a UTF-16 byte-order mark (either order) the
// rest is UTF-16, a broken unit read as U+FFFD; after a UTF-8 one, or without a mark, the bytes are taken as UTF-8
// when they are valid UTF-8 and read one byte per character as Windows-1252 otherwise.
[[nodiscard]] std::string decodeUploadText(std::span<const std::uint8_t> bytes);

// The bytes as UTF-8 text, for a file whose viewer reads UTF-8 only; throws std::runtime_error "Invalid UTF-8 at byte
// <offset>" at the first byte that is not.
[[nodiscard]] std::string strictUtf8Text(std::span<const std::uint8_t> bytes);

// Windows-1252 bytes as UTF-8 text, one character per byte: Latin-1 but for 0x80 to 0x9F, which hold the euro sign,
// curly quotes, dashes and the like (the five bytes that code page leaves undefined stay the C1 controls).
[[nodiscard]] std::string windows1252ToUtf8(std::span<const std::uint8_t> bytes);

}  // namespace tessarel
