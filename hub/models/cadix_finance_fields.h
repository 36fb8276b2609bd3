#pragma once

// The finance readers (cadix_finance_json.h) as rules of the one record codec (platform/json/json_fields.h), for
// the finance records' .cpp files: each record declares its fields once and reads them through readFields, as every
// other record does. A rule reads the value that findValue finds under the field's key; where a reader gives its
// fallback the rule reads none, so the field takes the fallback the declaration names, or its type's default (none
// for an optional member). A rule's contract is in json_fields.h; these only read.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hub/models/cadix_finance_json.h"
#include "platform/json/json_fields.h"
#include "platform/json/json_reader.h"

namespace cadix {

// financeTextOrNull: the trimmed text form; none and a blank text read as the fallback.
struct FinanceTextRule {
  using Type = std::string;
  const char* fallback = "";

  [[nodiscard]] std::optional<std::string> get(const tessarel::Json& object, std::string_view key) const {
    return financeTextOrNull(tessarel::findValue(object, key));
  }
  [[nodiscard]] std::optional<std::string> absent() const {
    return *fallback ? std::optional<std::string>(fallback) : std::nullopt;
  }
  [[nodiscard]] constexpr FinanceTextRule orElse(const char* text) const { return {text}; }
};
inline constexpr FinanceTextRule financeTextField{};

// financeIntOrNull: a whole number of any kind (amounts in cents); what does not read as one reads as the fallback.
struct FinanceIntRule {
  using Type = std::int64_t;
  std::optional<std::int64_t> fallback;

  [[nodiscard]] std::optional<std::int64_t> get(const tessarel::Json& object, std::string_view key) const {
    return financeIntOrNull(tessarel::findValue(object, key));
  }
  [[nodiscard]] std::optional<std::int64_t> absent() const { return fallback; }
  [[nodiscard]] constexpr FinanceIntRule orElse(std::int64_t value) const { return {value}; }
};
inline constexpr FinanceIntRule financeIntField{};

// A rule over a reader of the found value (nullptr for none) that gives `T` or an optional `T`.
template <class T, auto kRead>
struct FinanceValueRule {
  using Type = T;

  [[nodiscard]] std::optional<T> get(const tessarel::Json& object, std::string_view key) const {
    return kRead(tessarel::findValue(object, key));
  }
  // What the reader gives for none: the value of a member whose type has no default.
  [[nodiscard]] T fallback() const { return std::optional<T>(kRead(nullptr)).value(); }
};

namespace finance_fields_detail {

[[nodiscard]] std::optional<double> doubleOf(const tessarel::Json* value);
[[nodiscard]] std::optional<bool> boolOf(const tessarel::Json* value);
[[nodiscard]] std::optional<std::string> edgeIdOf(const tessarel::Json* value);
[[nodiscard]] std::optional<std::int64_t> wholeNumberOf(const tessarel::Json* value);
[[nodiscard]] std::optional<double> realNumberOf(const tessarel::Json* value);

}  // namespace finance_fields_detail

// financeDouble, financeBool, financeDate, financeNestedName, financeEdgeId.
inline constexpr FinanceValueRule<double, &finance_fields_detail::doubleOf> financeDoubleField{};
inline constexpr FinanceValueRule<bool, &finance_fields_detail::boolOf> financeBoolField{};
inline constexpr FinanceValueRule<tessarel::DateTime, &financeDate> financeDateField{};
inline constexpr FinanceValueRule<std::string, &financeNestedName> financeNestedNameField{};
inline constexpr FinanceValueRule<std::string, &finance_fields_detail::edgeIdOf> financeEdgeIdField{};
// financeWholeNumber and financeRealNumber: JSON numbers only.
inline constexpr FinanceValueRule<std::int64_t, &finance_fields_detail::wholeNumberOf> financeWholeNumberField{};
inline constexpr FinanceValueRule<double, &finance_fields_detail::realNumberOf> financeRealNumberField{};

// financeNestedField: the text under `inner` of the object found.
struct FinanceNestedFieldRule {
  using Type = std::string;
  const char* inner;

  [[nodiscard]] std::optional<std::string> get(const tessarel::Json& object, std::string_view key) const {
    return financeNestedField(tessarel::findValue(object, key), inner);
  }
};

// financeStrictText: a JSON text as it is, else the fallback.
struct FinanceStrictTextRule {
  using Type = std::string;
  const char* fallback = "";

  [[nodiscard]] std::optional<std::string> get(const tessarel::Json& object, std::string_view key) const {
    const tessarel::Json* value = tessarel::findValue(object, key);
    return value && value->is_string() ? std::optional<std::string>(value->get<std::string>()) : std::nullopt;
  }
  [[nodiscard]] std::optional<std::string> absent() const {
    return *fallback ? std::optional<std::string>(fallback) : std::nullopt;
  }
  [[nodiscard]] constexpr FinanceStrictTextRule orElse(const char* text) const { return {text}; }
};
inline constexpr FinanceStrictTextRule financeStrictTextField{};

// An object read by T::fromJson; anything else reads as none.
template <class T>
struct FinanceRecordRule {
  using Type = T;

  [[nodiscard]] std::optional<T> get(const tessarel::Json& object, std::string_view key) const {
    const tessarel::Json* value = financeObjectOrNull(tessarel::findValue(object, key));
    return value ? std::optional<T>(T::fromJson(*value)) : std::nullopt;
  }
};
template <class T>
inline constexpr FinanceRecordRule<T> financeRecordField{};

// financeObjects, or with `strict` financeObjectsUnder (financeObjectsUnderField): the object elements of an array.
template <class T>
struct FinanceObjectsRule {
  using Type = std::vector<T>;
  bool strict = false;

  [[nodiscard]] std::optional<std::vector<T>> get(const tessarel::Json& object, std::string_view key) const {
    return strict ? financeObjectsUnder<T>(object, key) : financeObjects<T>(tessarel::findValue(object, key));
  }
};
template <class T>
inline constexpr FinanceObjectsRule<T> financeObjectsField{};
template <class T>
inline constexpr FinanceObjectsRule<T> financeObjectsUnderField{.strict = true};

// A record read through its field list.
template <const auto& kFields, class Record>
[[nodiscard]] Record financeRecordOf(const tessarel::Json& json) {
  Record record;
  tessarel::readFields<kFields>(record, json);
  return record;
}

}  // namespace cadix
