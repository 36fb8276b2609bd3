#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// The bounds every decoder of outside data keeps beneath its field lists (json_fields.h): how deep records nest,
// how much of an outside value goes into an error message, and that writing a record that links back to itself
// ends.

// How deep records may nest within one another in a JSON form, and how deep a JSON value kept as received may
// be: far above any real tree (an estimate tree is rarely ten levels deep) and far below what the stack takes.
// Reading or writing deeper fails with a FormatError naming the field.
inline constexpr std::size_t kMaxNestingDepth = 128;

// At most this many bytes of an outside value go into an error message.
inline constexpr std::size_t kMaxExcerptLength = 64;

// The start of `text` for an error message: at most kMaxExcerptLength bytes, cut before a partial character,
// then "...".
[[nodiscard]] std::string excerptOf(std::string_view text);
// The text form of a value for an error message, as excerptOf: a JSON text as itself, anything else as JSON. It
// reads no further into the value than the excerpt reaches.
[[nodiscard]] std::string excerptOfValue(const Json& value);

// The message prefix that names a field: `JSON field "key": `.
[[nodiscard]] std::string fieldPrefix(std::string_view key);

// A number that JSON cannot hold: FormatError `JSON field "key": Infinity is not a finite number` (or -Infinity,
// NaN).
[[noreturn]] void refuseNonFinite(std::string_view key, double value);

// One level of records nested under `key`, on this thread, for the guard's life. Throws FormatError naming the
// key when that is one level more than kMaxNestingDepth.
class NestingGuard {
 public:
  explicit NestingGuard(std::string_view key);
  ~NestingGuard();
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;
};

// True when `value` nests no deeper than kMaxNestingDepth, so that a copy, a comparison or a dump of it cannot
// exhaust the stack. Walks the value without recursion.
[[nodiscard]] bool isShallow(const Json& value);
// `value` when it is shallow, else a FormatError naming `key`.
const Json& shallowValue(const Json& value, std::string_view key);

// Marks a record as being encoded on this thread for the guard's life. A record that is met again while it is
// still being encoded (a child whose parent link leads back to it, an image whose assessment holds the image)
// is a cycle: its encoder writes a reference in place of its full form, so encoding always ends.
class EncodingGuard {
 public:
  explicit EncodingGuard(const void* record);
  ~EncodingGuard();
  EncodingGuard(const EncodingGuard&) = delete;
  EncodingGuard& operator=(const EncodingGuard&) = delete;

  // The record is already being encoded further out.
  [[nodiscard]] bool isCycle() const { return cycle_; }

 private:
  bool cycle_;
};

}  // namespace tessarel
