#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// Wire rules that the records share beneath their field lists (record_fields.h): the bounds every decoder of
// outside data keeps, numbers that may arrive as text, dates written as held and nested records.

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

// A JSON number, or text holding a decimal number (blanks around it allowed); text that is no number throws
// FormatError naming the key, another JSON type JsonTypeError. A number that is not finite is a FormatError.
[[nodiscard]] std::optional<double> readNumberOrDecimalText(const Json& object, std::string_view key);
// As readNumberOrDecimalText, but text that is no number, and a number that is not finite, read as none.
[[nodiscard]] std::optional<double> readNumberOrLooseText(const Json& object, std::string_view key);
// A finite JSON number or numeric text; anything else reads as none. Never throws.
[[nodiscard]] std::optional<double> readLooseNumber(const Json& object, std::string_view key);
// The same rules for one value already found (null reads as none).
[[nodiscard]] std::optional<double> asNumberOrDecimalText(const Json& value, std::string_view what);
[[nodiscard]] std::optional<double> asLooseNumber(const Json& value);
// Any JSON number, as readDouble; one that is not finite (as a value built in memory may hold) is a FormatError.
[[nodiscard]] std::optional<double> readFiniteDouble(const Json& object, std::string_view key);
[[nodiscard]] std::optional<double> asFiniteDouble(const Json& value, std::string_view what);

// A JSON object held under `key` as an object or as the JSON text of one; anything else, an empty object and a
// value nesting deeper than kMaxNestingDepth give an empty object. Never throws: such metadata is a convenience,
// never a reason to refuse a record.
[[nodiscard]] Json readObjectOrObjectText(const Json& object, std::string_view key);

// Now, as local time: the date a record takes when the wire leaves it out.
[[nodiscard]] DateTime localNow();

// ISO-8601 in the value's own zone: UTC ends in "Z", local time carries no zone designator. Milliseconds
// always, microseconds only when not zero.
[[nodiscard]] std::string formatDateTimeAsHeld(const DateTime& value);

// The object under `key` decoded by T::fromJson, one nesting level down; a non-object value is a type error,
// absent or null none.
template <class T>
[[nodiscard]] std::shared_ptr<T> readRecord(const Json& object, std::string_view key) {
  const Json* value = readObject(object, key);
  if (!value) return nullptr;
  const NestingGuard nested(key);
  return std::make_shared<T>(T::fromJson(*value));
}

// As readRecord, but only an object whose "id" is present and not null is decoded; anything else is none.
template <class T>
[[nodiscard]] std::shared_ptr<T> readRecordWithId(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (!value || !value->is_object() || !findValue(*value, "id")) return nullptr;
  const NestingGuard nested(key);
  return std::make_shared<T>(T::fromJson(*value));
}

// Every element of `array`, each an object decoded by T::fromJson one nesting level down under `key`; an element
// that is no object is a type error.
template <class T>
[[nodiscard]] std::vector<std::shared_ptr<T>> recordsOf(const Json& array, std::string_view key) {
  const NestingGuard nested(key);
  std::vector<std::shared_ptr<T>> list;
  list.reserve(array.size());
  for (const Json& element : array) list.push_back(std::make_shared<T>(T::fromJson(expectObject(element, key))));
  return list;
}

// As recordsOf for records held by value.
template <class T>
[[nodiscard]] std::vector<T> valuesOf(const Json& array, std::string_view key) {
  const NestingGuard nested(key);
  std::vector<T> list;
  list.reserve(array.size());
  for (const Json& element : array) list.push_back(T::fromJson(expectObject(element, key)));
  return list;
}

// The records of the array under `key`; absent or null give an empty list, a non-array a type error.
template <class T>
[[nodiscard]] std::vector<std::shared_ptr<T>> readRecordList(const Json& object, std::string_view key) {
  const Json* array = readArray(object, key);
  return array ? recordsOf<T>(*array, key) : std::vector<std::shared_ptr<T>>();
}

// As readRecordList for records held by value.
template <class T>
[[nodiscard]] std::vector<T> readValueList(const Json& object, std::string_view key) {
  const Json* array = readArray(object, key);
  return array ? valuesOf<T>(*array, key) : std::vector<T>();
}

// Marks a record as being encoded on this thread for the guard's life. A record that is met again while it is
// still being encoded (a child whose parent link leads back to it, an image whose assessment holds the image)
// is a cycle: its encoder writes {"id": ...} in place of its full form, so encoding always ends.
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
