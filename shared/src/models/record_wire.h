#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/base_model_with_status.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// Wire rules that the assessment records share beyond record_fields.h: numbers that may arrive as text,
// dates written as held, nested records held by pointer, and the guard that keeps cyclic links finite.

// A JSON number, or text holding a decimal number (blanks around it allowed); text that is no number throws
// FormatError naming the key, another JSON type JsonTypeError.
[[nodiscard]] std::optional<double> readNumberOrDecimalText(const Json& object, std::string_view key);
// As readNumberOrDecimalText, but text that is no number reads as none.
[[nodiscard]] std::optional<double> readNumberOrLooseText(const Json& object, std::string_view key);
// A JSON number or numeric text; anything else reads as none. Never throws.
[[nodiscard]] std::optional<double> readLooseNumber(const Json& object, std::string_view key);
// The same rules for one value already found (null reads as none).
[[nodiscard]] std::optional<double> asNumberOrDecimalText(const Json& value, std::string_view what);
[[nodiscard]] std::optional<double> asLooseNumber(const Json& value);

// The text under `first`, else under `second` (read only when `first` is absent or null); a non-text value
// under either is a type error.
[[nodiscard]] std::optional<std::string> readEitherString(const Json& object, std::string_view first,
                                                          std::string_view second);

// A JSON object held under `key` as an object or as the JSON text of one; anything else, and an empty
// object, give an empty object. Never throws: such metadata is a convenience, never a reason to refuse a record.
[[nodiscard]] Json readObjectOrObjectText(const Json& object, std::string_view key);

// The index of the upper-cased text among an enumeration's wire values, `fallback` for none or no match.
[[nodiscard]] std::size_t upperCasedWireIndex(std::optional<std::string_view> text,
                                              std::span<const std::string_view> wire, std::size_t fallback);

// Now, as local time: the date a record takes when the wire leaves it out.
[[nodiscard]] DateTime localNow();

// ISO-8601 in the value's own zone: UTC ends in "Z", local time carries no zone designator. Milliseconds
// always, microseconds only when not zero.
[[nodiscard]] std::string formatDateTimeAsHeld(const DateTime& value);
void writeDateAsHeld(Json& object, std::string_view key, const std::optional<DateTime>& value);

// The fields every BaseModelWithStatus record reads the same way: "status" (text parsed when not null),
// "errorMessage" and the three dates. The id is each record's own rule.
void readStatusFields(BaseModelWithStatus& record, const Json& object);
// The base map: "id" always, then "status", "errorMessage" and the three dates when set.
[[nodiscard]] FieldMap baseFieldMap(const BaseModelWithStatus& record);

// A nested record in its in-memory form; empty for none.
template <class T>
[[nodiscard]] FieldValue fieldValue(const std::shared_ptr<T>& record) {
  return record ? FieldValue(record) : FieldValue();
}

// The object under `key` decoded by T::fromJson; a non-object value is a type error, absent or null none.
template <class T>
[[nodiscard]] std::shared_ptr<T> readRecord(const Json& object, std::string_view key) {
  const Json* value = readObject(object, key);
  return value ? std::make_shared<T>(T::fromJson(*value)) : nullptr;
}

// As readRecord, but only an object whose "id" is present and not null is decoded; anything else is none.
template <class T>
[[nodiscard]] std::shared_ptr<T> readRecordWithId(const Json& object, std::string_view key) {
  const Json* value = findValue(object, key);
  if (!value || !value->is_object() || !findValue(*value, "id")) return nullptr;
  return std::make_shared<T>(T::fromJson(*value));
}

// Every element of the array under `key`, each an object decoded by T::fromJson; absent or null give an empty
// list, a non-array or a non-object element a type error.
template <class T>
[[nodiscard]] std::vector<std::shared_ptr<T>> readRecordList(const Json& object, std::string_view key) {
  std::vector<std::shared_ptr<T>> list;
  const Json* array = readArray(object, key);
  if (!array) return list;
  list.reserve(array->size());
  for (const Json& element : *array) list.push_back(std::make_shared<T>(T::fromJson(expectObject(element, key))));
  return list;
}

// As readRecordList for records held by value.
template <class T>
[[nodiscard]] std::vector<T> readValueList(const Json& object, std::string_view key) {
  std::vector<T> list;
  const Json* array = readArray(object, key);
  if (!array) return list;
  list.reserve(array->size());
  for (const Json& element : *array) list.push_back(T::fromJson(expectObject(element, key)));
  return list;
}

// Writes the nested record's JSON when it is set.
template <class Pointer>
void writeRecord(Json& object, std::string_view key, const Pointer& record) {
  if (record) object[std::string(key)] = record->toJson();
}

// Writes the list's elements only when it has any.
template <class List>
void writeRecordList(Json& object, std::string_view key, const List& list) {
  if (list.empty()) return;
  Json array = Json::array();
  for (const auto& element : list) {
    if constexpr (requires { element->toJson(); }) {
      array.push_back(element ? element->toJson() : Json());
    } else {
      array.push_back(element.toJson());
    }
  }
  object[std::string(key)] = std::move(array);
}

// Marks a record as being encoded on this thread for the guard's life. A record that is met again while it is
// still being encoded (a child whose parent link leads back to it, an image whose assessment holds the image)
// is a cycle: its encoder writes {"id": ...} in place of its full form, so encoding always ends.
class EncodingGuard {
 public:
  explicit EncodingGuard(const SkeletonModel& record);
  ~EncodingGuard();
  EncodingGuard(const EncodingGuard&) = delete;
  EncodingGuard& operator=(const EncodingGuard&) = delete;

  // The record is already being encoded further out.
  [[nodiscard]] bool isCycle() const { return cycle_; }
  // The stand-in written for a cycle: {"id": id}, null for none.
  [[nodiscard]] static Json idOnly(const SkeletonModel& record);

 private:
  const SkeletonModel* record_;
  bool cycle_;
};

}  // namespace tessarel
