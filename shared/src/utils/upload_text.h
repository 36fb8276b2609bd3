#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tessarel {

// The text of a file that a user uploaded or a peer sent: a leading UTF-8 byte-order mark skipped, the rest taken as
// UTF-8 when it is valid UTF-8 and read one byte per character as Latin-1 otherwise, so that neither a UTF-8 file
// nor an old single-byte export ever shows garbage or fails. Always valid UTF-8.
[[nodiscard]] std::string decodeUploadText(std::span<const std::uint8_t> bytes);

// The bytes as UTF-8 text, for a file whose viewer reads UTF-8 only; throws std::runtime_error "Invalid UTF-8 at byte
// <offset>" at the first byte that is not.
[[nodiscard]] std::string strictUtf8Text(std::span<const std::uint8_t> bytes);

// Latin-1 bytes as UTF-8 text, one character per byte.
[[nodiscard]] std::string latin1ToUtf8(std::span<const std::uint8_t> bytes);

}  // namespace tessarel
