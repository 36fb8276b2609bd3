#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/json/json_bounds.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_reader.h"

namespace tessarel {

// The value rules of the field lists (json_fields.h) that any layer's records use: scalars, texts, wire
// enumerations, nested records, lists and JSON kept as received. A rule's contract is in json_fields.h.

// ---- Nested records read without a field list.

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

// ---- Rules of one value.

namespace fields_detail {

template <class T>
[[nodiscard]] constexpr std::string_view jsonTypeOf() {
  if constexpr (std::is_same_v<T, std::string>) {
    return "text";
  } else if constexpr (std::is_same_v<T, bool>) {
    return "boolean";
  } else if constexpr (std::is_same_v<T, double>) {
    return "number";
  } else {
    return "integer";
  }
}

}  // namespace fields_detail

// A value read by one of the strict readers (`kRead`); reals that are not finite are refused both ways.
template <class T, std::optional<T> (*kRead)(const Json&, std::string_view)>
struct ScalarRule {
  using Type = T;
  static constexpr std::string_view kExpected = fields_detail::jsonTypeOf<T>();
  std::optional<T> orElseValue = {};

  [[nodiscard]] std::optional<T> get(const Json& object, std::string_view key) const { return kRead(object, key); }
  [[nodiscard]] std::optional<T> absent() const { return orElseValue; }
  [[nodiscard]] Json put(const T& value, std::string_view key) const { return fields_detail::finiteNumber(value, key); }
  // Absent and null read as `value`.
  [[nodiscard]] constexpr ScalarRule orElse(T value) const {
    ScalarRule rule = *this;
    rule.orElseValue = value;
    return rule;
  }
};

inline constexpr ScalarRule<std::int64_t, readInt> integer{};
// Any number, cut toward zero; so a missing value is reported against a number.
struct TruncatedIntegerRule : ScalarRule<std::int64_t, readTruncatedInt> {
  static constexpr std::string_view kExpected = "number";
  [[nodiscard]] constexpr TruncatedIntegerRule orElse(std::int64_t value) const {
    TruncatedIntegerRule rule = *this;
    rule.orElseValue = value;
    return rule;
  }
};
inline constexpr TruncatedIntegerRule truncatedInteger{};
inline constexpr ScalarRule<bool, readBool> flag{};
// JSON numbers only.
inline constexpr ScalarRule<double, readFiniteDouble> number{};

struct TextRule {
  using Type = std::string;
  static constexpr std::string_view kExpected = "text";
  const char* orElseValue = nullptr;
  std::string (*orElseMade)() = nullptr;
  const char* noneValue = nullptr;

  [[nodiscard]] std::optional<std::string> get(const Json& object, std::string_view key) const {
    return readString(object, key);
  }
  [[nodiscard]] std::optional<std::string> absent() const {
    if (orElseMade) return orElseMade();
    return orElseValue ? std::optional<std::string>(orElseValue) : std::nullopt;
  }
  [[nodiscard]] Json none() const { return noneValue ? Json(noneValue) : Json(); }
  [[nodiscard]] Json put(const std::string& value, std::string_view) const { return value; }
  // Absent and null read as `value`.
  [[nodiscard]] constexpr TextRule orElse(const char* value) const {
    TextRule rule = *this;
    rule.orElseValue = value;
    return rule;
  }
  // Absent and null read as a text that `make` gives each time.
  [[nodiscard]] constexpr TextRule orElse(std::string (*make)()) const {
    TextRule rule = *this;
    rule.orElseMade = make;
    return rule;
  }
  // None is written as `value` rather than null.
  [[nodiscard]] constexpr TextRule noneAs(const char* value) const {
    TextRule rule = *this;
    rule.noneValue = value;
    return rule;
  }
};
inline constexpr TextRule text{};

// A member of a wire enumeration, read from text by `kParse` (which maps unknown text to the enumeration's
// fallback, or to none) and written by `kPrint`. Absent and null read as none, or as the fallback where stated;
// a member that is not optional takes the fallback.
template <class E, auto kParse, auto kPrint>
struct WireValueRule {
  using Type = E;
  static constexpr std::string_view kExpected = "text";
  bool fallbackWhenAbsent = false;

  [[nodiscard]] std::optional<E> get(const Json& object, std::string_view key) const {
    const auto value = readString(object, key);
    return value ? parsed(*value) : std::nullopt;
  }
  [[nodiscard]] std::optional<E> absent() const { return fallbackWhenAbsent ? parsed(std::nullopt) : std::nullopt; }
  [[nodiscard]] E fallback() const { return *parsed(std::nullopt); }
  [[nodiscard]] Json put(E value, std::string_view) const { return Json(std::invoke(kPrint, value)); }
  // Absent and null read as the fallback too.
  [[nodiscard]] constexpr WireValueRule orFallback() const {
    WireValueRule rule = *this;
    rule.fallbackWhenAbsent = true;
    return rule;
  }

 private:
  [[nodiscard]] static std::optional<E> parsed(std::optional<std::string_view> value) {
    return std::optional<E>(kParse(value));
  }
};
template <class E, auto kParse = &E::fromString, auto kPrint = &E::toJson>
inline constexpr WireValueRule<E, kParse, kPrint> wireValue{};

// The forms of the fields most records have, compiled once in json_rules.cpp rather than in every record's file.
extern template struct fields_detail::ValueForms<std::optional<std::string>, TextRule>;
extern template struct fields_detail::ValueForms<std::string, TextRule>;
extern template struct fields_detail::ValueForms<std::optional<std::int64_t>, ScalarRule<std::int64_t, readInt>>;
extern template struct fields_detail::ValueForms<std::int64_t, ScalarRule<std::int64_t, readInt>>;
extern template struct fields_detail::ValueForms<std::optional<std::int64_t>, TruncatedIntegerRule>;
extern template struct fields_detail::ValueForms<std::int64_t, TruncatedIntegerRule>;
extern template struct fields_detail::ValueForms<std::optional<bool>, ScalarRule<bool, readBool>>;
extern template struct fields_detail::ValueForms<bool, ScalarRule<bool, readBool>>;
extern template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readFiniteDouble>>;
extern template struct fields_detail::ValueForms<double, ScalarRule<double, readFiniteDouble>>;

// ---- Rules of nested records and lists.

// The object decoded by T::fromJson, written as the record's JSON form. A value that is no object is a type
// error; with `needsId` an object without an "id" reads as none, and `lenient` reads anything but an object with
// an "id" as none.
template <class T>
struct RecordRule {
  using Type = std::shared_ptr<T>;
  static constexpr std::string_view kExpected = "object";
  bool needsId = false;
  bool lenient = false;

  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    Type value;
    if (lenient) {
      value = readRecordWithId<T>(object, key);
    } else if (const Json* found = readObject(object, key); found && (!needsId || findValue(*found, "id"))) {
      const NestingGuard nested(key);
      value = std::make_shared<T>(T::fromJson(*found));
    }
    return value ? std::optional<Type>(std::move(value)) : std::nullopt;
  }
  [[nodiscard]] Json put(const Type& value, std::string_view key) const {
    if (!value) return nullptr;
    const NestingGuard nested(key);
    return value->toJson();
  }
  // An object without an "id" reads as none.
  [[nodiscard]] constexpr RecordRule withIdOnly() const {
    RecordRule rule = *this;
    rule.needsId = true;
    return rule;
  }
};
template <class T>
inline constexpr RecordRule<T> record{};
template <class T>
inline constexpr RecordRule<T> recordWithId{.needsId = true, .lenient = true};

// A record written as {"id": ...} only: a reference to it, never the record itself.
template <class T>
struct ReferenceRule : RecordRule<T> {
  [[nodiscard]] Json put(const std::shared_ptr<T>& value, std::string_view) const {
    return value ? Json{{"id", value->id ? Json(*value->id) : Json()}} : Json();
  }
};
template <class T>
inline constexpr ReferenceRule<T> reference{};

// An array of objects, each decoded by T::fromJson: records held by pointer, or `Element` values.
template <class Element>
struct ListRule {
  using Type = std::vector<Element>;
  static constexpr std::string_view kExpected = "array";

  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    const Json* array = readArray(object, key);
    if (!array) return std::nullopt;
    if constexpr (fields_detail::kIsSharedPtr<Element>) {
      return recordsOf<typename Element::element_type>(*array, key);
    } else {
      return valuesOf<Element>(*array, key);
    }
  }
  [[nodiscard]] Json put(const Type& list, std::string_view key) const {
    const NestingGuard nested(key);
    Json array = Json::array();
    for (const Element& element : list) {
      if constexpr (fields_detail::kIsSharedPtr<Element>) {
        array.push_back(element ? element->toJson() : Json());
      } else {
        array.push_back(element.toJson());
      }
    }
    return array;
  }
};
template <class T>
inline constexpr ListRule<std::shared_ptr<T>> recordList{};
template <class T>
inline constexpr ListRule<T> valueList{};

// The object under the key decoded by T::fromJson, held by value, one nesting level down, written as its JSON form.
// A value that is no object is a type error, or with `lenient` reads as none.
template <class T>
struct NestedRule {
  using Type = T;
  static constexpr std::string_view kExpected = "object";
  bool lenient = false;

  [[nodiscard]] std::optional<T> get(const Json& object, std::string_view key) const {
    const Json* value = lenient ? findValue(object, key) : readObject(object, key);
    if (!value || !value->is_object()) return std::nullopt;
    const NestingGuard nested(key);
    return T::fromJson(*value);
  }
  [[nodiscard]] Json put(const T& value, std::string_view key) const {
    const NestingGuard nested(key);
    return value.toJson();
  }
};
template <class T>
inline constexpr NestedRule<T> nested{};
template <class T>
inline constexpr NestedRule<T> nestedIfObject{.lenient = true};

// The object elements of an array, each decoded by T::fromJson and held by value, others skipped. A value that is no
// array is a type error, or with `lenient` reads as none.
template <class T>
struct ObjectEntriesRule {
  using Type = std::vector<T>;
  static constexpr std::string_view kExpected = "array";
  bool lenient = false;

  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    const Json* array = lenient ? findValue(object, key) : readArray(object, key);
    if (!array || !array->is_array()) return std::nullopt;
    const NestingGuard nested(key);
    Type list;
    for (const Json& element : *array) {
      if (element.is_object()) list.push_back(T::fromJson(element));
    }
    return list;
  }
  [[nodiscard]] Json put(const Type& list, std::string_view key) const {
    const NestingGuard nested(key);
    Json array = Json::array();
    for (const T& element : list) array.push_back(element.toJson());
    return array;
  }
};
template <class T>
inline constexpr ObjectEntriesRule<T> objectEntries{};
template <class T>
inline constexpr ObjectEntriesRule<T> objectEntriesIfList{.lenient = true};

// The text elements of an array in order, others skipped (readStringEntries); a value that is no array is a type
// error, or with `anyValue` none (readStringEntriesOfAnyList).
struct TextEntriesRule {
  using Type = std::vector<std::string>;
  static constexpr std::string_view kExpected = "array";
  bool anyValue = false;

  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    return anyValue ? readStringEntriesOfAnyList(object, key) : readStringEntries(object, key);
  }
  [[nodiscard]] Json put(const Type& list, std::string_view) const { return list; }
};
inline constexpr TextEntriesRule textEntries{};
inline constexpr TextEntriesRule textEntriesOfAnyValue{.anyValue = true};

// A JSON object kept as received, or none; a value of another type is a type error, or with `lenient` none. One
// nesting deeper than kMaxNestingDepth, which no copy or dump of it could survive, is a FormatError, or with
// `lenient` none.
struct KeptObjectRule {
  using Type = Json;
  static constexpr std::string_view kExpected = "object";
  bool lenient = false;
  bool emptyWhenAbsent = false;

  [[nodiscard]] std::optional<Json> get(const Json& object, std::string_view key) const {
    const Json* value = lenient ? findValue(object, key) : readObject(object, key);
    if (!value || !value->is_object()) return std::nullopt;
    return kept(*value, key);
  }
  [[nodiscard]] std::optional<Json> kept(const Json& value, std::string_view key) const {
    if (lenient && !isShallow(value)) return std::nullopt;
    return shallowValue(value, key);
  }
  [[nodiscard]] std::optional<Json> absent() const {
    return emptyWhenAbsent ? std::optional<Json>(Json::object()) : std::nullopt;
  }
  [[nodiscard]] Json put(const Json& value, std::string_view) const { return value; }
  // What reads as none is an empty object.
  [[nodiscard]] constexpr KeptObjectRule orEmpty() const { return {lenient, true}; }
};
inline constexpr KeptObjectRule keptObject{};
inline constexpr KeptObjectRule keptObjectIfAny{.lenient = true};

// A value that must be an array when present, read for its type alone (with checked()).
struct AnyArrayRule {
  using Type = bool;
  [[nodiscard]] std::optional<bool> get(const Json& object, std::string_view key) const {
    return readArray(object, key) != nullptr;
  }
};
inline constexpr AnyArrayRule anyArray{};

// Any JSON number, as readDouble.
inline constexpr ScalarRule<double, readDouble> anyNumber{};

// An array whose elements must all be texts, or all be finite numbers.
template <class T>
struct ArrayRule {
  using Type = std::vector<T>;
  static constexpr std::string_view kExpected = "array";

  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    const Json* array = readArray(object, key);
    if (!array) return std::nullopt;
    Type list;
    list.reserve(array->size());
    for (const Json& element : *array) list.push_back(elementOf(element, key));
    return list;
  }
  [[nodiscard]] Json put(const Type& list, std::string_view key) const {
    Json array = Json::array();
    for (const T& element : list) array.push_back(fields_detail::finiteNumber(element, key));
    return array;
  }

 private:
  [[nodiscard]] static T elementOf(const Json& element, std::string_view key);
};
template <>
std::string ArrayRule<std::string>::elementOf(const Json& element, std::string_view key);
template <>
double ArrayRule<double>::elementOf(const Json& element, std::string_view key);
inline constexpr ArrayRule<std::string> textList{};
inline constexpr ArrayRule<double> numberList{};

// A JSON object kept as received; another JSON type is a type error, and a value nesting deeper than
// kMaxNestingDepth a FormatError. Absent and null read as an empty object.
struct ObjectRule {
  using Type = Json;
  static constexpr std::string_view kExpected = "object";
  [[nodiscard]] std::optional<Json> get(const Json& object, std::string_view key) const;
  [[nodiscard]] std::optional<Json> absent() const { return Json::object(); }
  [[nodiscard]] Json put(const Json& value, std::string_view) const { return value; }
};
inline constexpr ObjectRule jsonObject{};

// A JSON object given as itself or as its JSON text; anything else, and one nesting too deep, reads as an empty
// object, so it never fails (readObjectOrObjectText). Written as the object, or as its JSON text.
struct ObjectOrTextRule {
  using Type = Json;
  bool writtenAsText = false;
  [[nodiscard]] std::optional<Json> get(const Json& object, std::string_view key) const {
    return readObjectOrObjectText(object, key);
  }
  [[nodiscard]] Json put(const Json& value, std::string_view) const {
    return writtenAsText ? Json(value.dump()) : value;
  }
};
inline constexpr ObjectOrTextRule objectOrObjectText{};
inline constexpr ObjectOrTextRule objectAsText{.writtenAsText = true};

namespace fields_detail {

template <>
inline constexpr bool kReadsOwnKeyOnly<TextRule> = true;
template <>
inline constexpr bool kReadsOwnKeyOnly<TruncatedIntegerRule> = true;
template <class T, std::optional<T> (*kRead)(const Json&, std::string_view)>
inline constexpr bool kReadsOwnKeyOnly<ScalarRule<T, kRead>> = true;
template <class E, auto kParse, auto kPrint>
inline constexpr bool kReadsOwnKeyOnly<WireValueRule<E, kParse, kPrint>> = true;
template <class T>
inline constexpr bool kReadsOwnKeyOnly<RecordRule<T>> = true;
template <class T>
inline constexpr bool kReadsOwnKeyOnly<ReferenceRule<T>> = true;
template <class Element>
inline constexpr bool kReadsOwnKeyOnly<ListRule<Element>> = true;
template <class T>
inline constexpr bool kReadsOwnKeyOnly<ArrayRule<T>> = true;
template <>
inline constexpr bool kReadsOwnKeyOnly<ObjectRule> = true;
template <>
inline constexpr bool kReadsOwnKeyOnly<TextEntriesRule> = true;

}  // namespace fields_detail

}  // namespace tessarel
