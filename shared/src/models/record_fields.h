#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/base_model_with_status.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The one codec of the records. A record declares its fields once, in the order its JSON form writes them:
//
//   constexpr auto kFields = recordFields(
//       field("id", &Policy::id, text, {.required = true}),
//       field("name", &Policy::name, text),
//       field("documents", &Policy::documents, recordList<S3Object>),
//       kDateFields);
//
// and readFields, writeFields, mapFields and mergeFields give its fromJson, toJson, toMap and updateFromJson.
// Each field names its wire key, its member and its rule (how one value is read and written), and states its
// special cases where it has one: written always or never, a second spelling of the key, a value shown in
// place of the member, a place of its own in the map or in the merge.

// The date under `key`: absent, null and "" give none; other text must be ISO-8601 (DateFormatError naming the
// key, with the start of the text); another JSON type is a JsonTypeError.
[[nodiscard]] std::optional<DateTime> readDateField(const Json& object, std::string_view key);

// When toJson writes a field.
enum class Write : std::uint8_t {
  whenSet,        // a value that is not none, a record that is set, a list that is not empty
  whenNotEmpty,   // as whenSet, and a text or list that is set but empty is left out too
  unlessDefault,  // a value other than the one an absent key reads as
  always,         // none written as null
  never,          // read, never written
};

// When toMap has an entry for a field.
enum class InMap : std::uint8_t { always, whenSet, whenNone, never };

// What updateFromJson does with a field whose key is present.
enum class Merge : std::uint8_t {
  whenPresent,  // read as fromJson reads it, so null clears the field
  whenNotNull,  // a null value leaves the field as it was
  nullRefused,  // a null value is a type error
  never,        // the key is ignored
};

struct FieldOptions {
  bool required = false;  // absent or null is a type error
  bool read = true;       // false: fromJson derives the value itself
  Write write = Write::whenSet;
  InMap map = InMap::always;
  Merge merge = Merge::whenPresent;
  // Names, "" for none: plain texts keep the declarations small.
  const char* preferredKey = "";  // a spelling read in place of the key when present and not null
  const char* otherKey = "";      // the key's other spelling, read when the key is absent or null
  const char* name = "";          // the field's name for the two places below when it has no key of its own
  const char* mapAfter = "";      // the map entry follows the named field's, out of list order
  const char* mergeAfter = "";    // the merge takes the key right after the named field's
};

// A rule is a small value with
//   Type: what one value of the field is (the member holds it, or optionally holds it);
//   std::optional<Type> get(const Json& object, std::string_view key) const: none for absent or null; a type or
//     format error for a value the rule refuses;
//   Json put(const Type& value, std::string_view key) const;
// and where it needs them
//   std::optional<Type> absent() const: what an absent or null key reads as (else none, or Type{} for a member
//     that is not optional);
//   Type fallback() const: the same for a Type without a default value (an enumeration's fallback member);
//   Json none() const: what Write::always writes for none (else null);
//   static constexpr std::string_view kExpected: the JSON type a missing required value is reported against;
//   void merge(const Json& value, std::string_view key, Member& field, const auto& record) const: its own merge
//     of the value of a present key, in place of reading it again.

template <class Class, class Member, class Rule, class Getter = std::nullptr_t>
struct Field {
  using MemberType = Member;
  using RuleType = Rule;

  std::string_view key;
  Member Class::*member;
  Rule rule;
  FieldOptions options;
  // A const member function of the record that toJson and toMap show in place of the member (a computed value).
  [[no_unique_address]] Getter getter = nullptr;

  [[nodiscard]] constexpr std::string_view name() const { return *options.name ? options.name : key; }

  template <class Computed>
  [[nodiscard]] constexpr Field<Class, Member, Rule, Computed> showing(Computed computed) const {
    return {key, member, rule, options, computed};
  }
};

template <class Class, class Member, class Rule>
[[nodiscard]] constexpr Field<Class, Member, Rule> field(std::string_view key, Member Class::*member, Rule rule,
                                                         FieldOptions options = {}) {
  return {key, member, rule, options};
}

// A key read for its type alone, its value dropped: what a record checks without keeping it. Never written,
// mapped or merged.
template <class Rule>
struct Checked {
  std::string_view key;
  Rule rule;
  FieldOptions options = {.write = Write::never, .map = InMap::never, .merge = Merge::never};

  [[nodiscard]] constexpr std::string_view name() const { return key; }
};

template <class Rule>
[[nodiscard]] constexpr Checked<Rule> checked(std::string_view key, Rule rule) {
  return {key, rule};
}

namespace fields_detail {

template <class T>
inline constexpr bool kIsOptional = false;
template <class T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
template <class T>
inline constexpr bool kIsSharedPtr = false;
template <class T>
inline constexpr bool kIsSharedPtr<std::shared_ptr<T>> = true;
template <class T>
inline constexpr bool kIsTuple = false;
template <class... T>
inline constexpr bool kIsTuple<std::tuple<T...>> = true;

template <class T>
[[nodiscard]] constexpr auto asTuple(const T& item) {
  if constexpr (kIsTuple<T>) {
    return item;
  } else {
    return std::tuple<T>(item);
  }
}

template <class T>
[[nodiscard]] bool isSet(const T& value) {
  if constexpr (kIsOptional<T> || kIsSharedPtr<T>) {
    return static_cast<bool>(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return true;
  } else if constexpr (requires { value.empty(); }) {
    return !value.empty();
  } else {
    return true;
  }
}

template <class T>
[[nodiscard]] bool isNotEmpty(const T& value) {
  if constexpr (kIsOptional<T>) {
    return value.has_value() && isNotEmpty(*value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return !value.empty();
  } else {
    return isSet(value);
  }
}

template <class Rule>
[[nodiscard]] constexpr std::string_view expectedOf() {
  if constexpr (requires { Rule::kExpected; }) {
    return Rule::kExpected;
  } else {
    return "value";
  }
}

[[noreturn]] void missing(std::string_view key, std::string_view expected);
// A number that JSON cannot hold is refused rather than written as null.
[[noreturn]] void refuseNonFinite(std::string_view key, double value);

template <class T>
[[nodiscard]] Json finiteNumber(T value, std::string_view key) {
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) refuseNonFinite(key, value);
  }
  return value;
}

template <class Rule, class Member>
[[nodiscard]] Member valueWhenAbsent(const Rule& rule) {
  if constexpr (std::is_default_constructible_v<Member>) {
    return Member{};
  } else {
    return rule.fallback();
  }
}

template <class Value, class Rule>
[[nodiscard]] bool isDefault(const Value& value, const Rule& rule) {
  std::optional<typename Rule::Type> fallback;
  if constexpr (requires { rule.absent(); }) fallback = rule.absent();
  if (!fallback) fallback = valueWhenAbsent<Rule, typename Rule::Type>(rule);
  return value == *fallback;
}

// The work of each form on one value, by the member's type and the rule alone: the fields of every record that
// share both share it, and the most common ones are compiled once, in record_fields.cpp.
template <class Member, class Rule>
struct ValueForms {
  // With `lookUp` false the key is known to be absent, and the rule is not asked.
  static void read(Member& member, const Json& object, std::string_view key, const Rule& rule,
                   const FieldOptions& options, bool lookUp = true);
  static void write(const Member& value, Json& object, std::string_view key, const Rule& rule, Write write);
  static void map(const Member& value, FieldMap& map, std::string_view name, InMap inMap);
};

template <class Member, class Rule>
void ValueForms<Member, Rule>::read(Member& member, const Json& object, std::string_view key, const Rule& rule,
                                    const FieldOptions& options, bool lookUp) {
  using Value = decltype(rule.get(object, key));
  Value value;
  if (lookUp) {
    if (*options.preferredKey) value = rule.get(object, options.preferredKey);
    if (!value) value = rule.get(object, key);
    if (!value && *options.otherKey) value = rule.get(object, options.otherKey);
  }
  if (!value) {
    if (options.required) missing(key, expectedOf<Rule>());
    if constexpr (requires { rule.absent(); }) value = rule.absent();
  }
  if constexpr (kIsOptional<Member>) {
    member = std::move(value);
  } else if (value) {
    member = std::move(*value);
  } else {
    member = valueWhenAbsent<Rule, Member>(rule);
  }
}

template <class Member, class Rule>
void ValueForms<Member, Rule>::write(const Member& value, Json& object, std::string_view key, const Rule& rule,
                                     Write write) {
  if (write == Write::whenSet && !isSet(value)) return;
  if (write == Write::whenNotEmpty && !isNotEmpty(value)) return;
  if constexpr (!kIsOptional<Member>) {
    if (write == Write::unlessDefault && isDefault(value, rule)) return;
  }
  Json& slot = object[std::string(key)];
  if constexpr (kIsOptional<Member>) {
    if (value) {
      slot = rule.put(*value, key);
    } else if constexpr (requires { rule.none(); }) {
      slot = rule.none();
    } else {
      slot = nullptr;
    }
  } else {
    slot = rule.put(value, key);
  }
}

template <class Member, class Rule>
void ValueForms<Member, Rule>::map(const Member& value, FieldMap& map, std::string_view name, InMap inMap) {
  if (inMap == InMap::whenSet && !isSet(value)) return;
  if (inMap == InMap::whenNone && isSet(value)) return;
  FieldValue entry;
  if constexpr (kIsOptional<Member>) {
    if (value) entry = *value;
  } else if constexpr (kIsSharedPtr<Member>) {
    if (value) entry = value;
  } else {
    entry = value;
  }
  map.emplace_back(std::string(name), std::move(entry));
}

template <class Record, class F>
[[nodiscard]] decltype(auto) shownValue(const Record& record, const F& field) {
  if constexpr (std::is_null_pointer_v<std::remove_cvref_t<decltype(field.getter)>>) {
    return (record.*field.member);
  } else {
    return (record.*field.getter)();
  }
}

template <class F>
using FormsOf = ValueForms<typename F::MemberType, typename F::RuleType>;

// Rules that read nothing but their own key and read its absence as none: a field of such a rule whose key the
// object lacks needs no look-up. A rule of a record's own is asked always, unless it keeps the get of one of these.
template <class Rule>
inline constexpr bool kReadsOwnKeyOnly = false;

template <class Member>
struct MemberOwner;
template <class Type, class Owner>
struct MemberOwner<Type Owner::*> {
  using type = Owner;
};

template <class Rule>
inline constexpr bool kGetsOwnKeyOnly = kReadsOwnKeyOnly<typename MemberOwner<decltype(&Rule::get)>::type>;

// `present`: the object has the field's key (readFields walks its members once to know).
template <class Record, class F>
void readField(Record& record, const Json& object, const F& field, bool present = true) {
  if (!field.options.read) return;
  bool lookUp = true;
  if constexpr (kGetsOwnKeyOnly<typename F::RuleType>) {
    lookUp = present || *field.options.preferredKey || *field.options.otherKey;
  }
  FormsOf<F>::read(record.*field.member, object, field.key, field.rule, field.options, lookUp);
}

template <class Record, class Rule>
void readField(Record&, const Json& object, const Checked<Rule>& field, bool present = true) {
  if constexpr (kGetsOwnKeyOnly<Rule>) {
    if (!present) return;
  }
  (void)field.rule.get(object, field.key);
}
template <class Record, class Rule>
void writeField(const Record&, Json&, const Checked<Rule>&) {}
template <class Record, class Rule>
void mapField(const Record&, FieldMap&, const Checked<Rule>&) {}
template <class Record, class Rule>
void mergeField(Record&, const Json&, const Checked<Rule>&) {}

template <class Record, class F>
void writeField(const Record& record, Json& object, const F& field) {
  if (field.options.write != Write::never) {
    FormsOf<F>::write(shownValue(record, field), object, field.key, field.rule, field.options.write);
  }
}

template <class Record, class F>
void mapField(const Record& record, FieldMap& map, const F& field) {
  if (field.options.map != InMap::never)
    FormsOf<F>::map(shownValue(record, field), map, field.name(), field.options.map);
}

template <class Record, class F>
void mergeField(Record& record, const Json& object, const F& field) {
  if (field.options.merge == Merge::never) return;
  const auto found = object.find(field.key);
  if (found == object.end()) return;
  if (found->is_null()) {
    if (field.options.merge == Merge::whenNotNull) return;
    if (field.options.merge == Merge::nullRefused) missing(field.key, expectedOf<decltype(field.rule)>());
  }
  if constexpr (requires { field.rule.merge(*found, field.key, record.*field.member, record); }) {
    field.rule.merge(*found, field.key, record.*field.member, record);
  } else {
    readField(record, object, field);
  }
}

// The fields' order in a form: list order, except that a field anchored to another (mapAfter, mergeAfter) comes
// right after it, after the fields anchored to it before in the list.
template <std::size_t N>
[[nodiscard]] consteval std::array<std::size_t, N> anchoredOrder(const std::array<std::string_view, N>& names,
                                                                 const std::array<std::string_view, N>& anchors) {
  std::array<std::size_t, N> order{};
  std::array<bool, N> placed{};
  std::array<std::size_t, N> stack{};
  std::size_t next = 0;
  for (std::size_t root = 0; root < N; ++root) {
    if (!anchors[root].empty()) {
      bool known = false;
      for (std::size_t i = 0; i < N; ++i) known = known || (i != root && names[i] == anchors[root]);
      if (!known) throw "a field follows a field that the list does not have";
      continue;
    }
    std::size_t depth = 0;
    stack[depth++] = root;
    while (depth > 0) {
      const std::size_t current = stack[--depth];
      placed[current] = true;
      order[next++] = current;
      // Pushed last to first, so that they are placed in list order.
      for (std::size_t i = N; i-- > 0;) {
        if (!placed[i] && anchors[i] == names[current]) stack[depth++] = i;
      }
    }
  }
  if (next != N) throw "fields that follow each other in a circle";
  return order;
}

enum class Form : std::uint8_t { map, merge };

template <Form kForm, const auto& kFields>
[[nodiscard]] consteval auto orderOf() {
  constexpr std::size_t N = std::tuple_size_v<std::remove_cvref_t<decltype(kFields)>>;
  std::array<std::string_view, N> names{};
  std::array<std::string_view, N> anchors{};
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((names[I] = std::get<I>(kFields).name(), anchors[I] = kForm == Form::map
                                                               ? std::get<I>(kFields).options.mapAfter
                                                               : std::get<I>(kFields).options.mergeAfter),
     ...);
  }
  (std::make_index_sequence<N>());
  return anchoredOrder(names, anchors);
}

// A key's FNV-1a hash: an object's members find their fields by it.
[[nodiscard]] constexpr std::uint64_t keyHash(std::string_view key) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
  return hash;
}

// The fields' keys in hash order.
struct KeyEntry {
  std::uint64_t hash;
  std::string_view key;
  std::size_t field;
};

template <const auto& kFields>
[[nodiscard]] consteval auto keyIndexOf() {
  constexpr std::size_t N = std::tuple_size_v<std::remove_cvref_t<decltype(kFields)>>;
  std::array<KeyEntry, N> index{};
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    ((index[I] = {keyHash(std::get<I>(kFields).key), std::get<I>(kFields).key, I}), ...);
  }
  (std::make_index_sequence<N>());
  for (std::size_t i = 1; i < N; ++i) {
    for (std::size_t j = i; j > 0 && index[j].hash < index[j - 1].hash; --j) std::swap(index[j], index[j - 1]);
  }
  return index;
}

// Marks in `present` each field whose key `object` has, walking its members once (nothing for a value that is no
// object).
void markPresentKeys(std::span<const KeyEntry> index, const Json& object, std::span<bool> present);

}  // namespace fields_detail

// A record's field list: fields, and lists of fields (the shared ones below), flattened in order.
template <class... Items>
[[nodiscard]] constexpr auto recordFields(const Items&... items) {
  return std::tuple_cat(fields_detail::asTuple(items)...);
}

// Reads the fields of `kFields` from `object` into `record`, in list order; stops at the first refused value.
template <const auto& kFields, class Record>
void readFields(Record& record, const Json& object) {
  static constexpr auto kIndex = fields_detail::keyIndexOf<kFields>();
  std::array<bool, kIndex.size()> present{};
  fields_detail::markPresentKeys(kIndex, object, present);
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (fields_detail::readField(record, object, std::get<I>(kFields), present[I]), ...);
  }
  (std::make_index_sequence<kIndex.size()>());
}

// The JSON form: the written fields in list order. A record met again while it is being written (a link that
// leads back to it) is written as {"id": ...}, so that writing always ends.
template <const auto& kFields, class Record>
[[nodiscard]] Json writeFields(const Record& record) {
  const EncodingGuard guard(&record);
  if constexpr (std::is_base_of_v<SkeletonModel, Record>) {
    if (guard.isCycle()) return Json{{"id", record.id ? Json(*record.id) : Json()}};
  }
  Json object = Json::object();
  std::apply([&](const auto&... each) { (fields_detail::writeField(record, object, each), ...); }, kFields);
  return object;
}

// The map form: the mapped fields in list order, each anchored field at its place.
template <const auto& kFields, class Record>
[[nodiscard]] FieldMap mapFields(const Record& record) {
  static constexpr auto kOrder = fields_detail::orderOf<fields_detail::Form::map, kFields>();
  FieldMap map;
  map.reserve(kOrder.size());
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (fields_detail::mapField(record, map, std::get<kOrder[I]>(kFields)), ...);
  }
  (std::make_index_sequence<kOrder.size()>());
  return map;
}

// Merges the present keys of `object` into `record` in merge order; absent keys leave their fields alone. Stops
// at the first refused value, keeping what was merged before it.
template <const auto& kFields, class Record>
void mergeFields(Record& record, const Json& object) {
  static constexpr auto kOrder = fields_detail::orderOf<fields_detail::Form::merge, kFields>();
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (fields_detail::mergeField(record, object, std::get<kOrder[I]>(kFields)), ...);
  }
  (std::make_index_sequence<kOrder.size()>());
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
// A number or decimal text; other text is a FormatError.
inline constexpr ScalarRule<double, readNumberOrDecimalText> numberOrDecimalText{};
// A number or decimal text; other text reads as none, another JSON type is a type error.
inline constexpr ScalarRule<double, readNumberOrLooseText> numberOrLooseText{};
// A number or decimal text; anything else reads as none, so it never fails.
inline constexpr ScalarRule<double, readLooseNumber> looseNumber{};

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

// A date-time in ISO-8601 text: absent, null and "" read as none, other text that is no date is a
// DateFormatError. Written in UTC, or as held (its own zone: "Z" for UTC, no designator for local time).
struct DateRule {
  using Type = DateTime;
  static constexpr std::string_view kExpected = "text";
  bool asHeld = false;
  bool nowWhenAbsent = false;

  [[nodiscard]] std::optional<DateTime> get(const Json& object, std::string_view key) const {
    return readDateField(object, key);
  }
  [[nodiscard]] std::optional<DateTime> absent() const {
    return nowWhenAbsent ? std::optional<DateTime>(localNow()) : std::nullopt;
  }
  // A date that is not optional reads as now when absent.
  [[nodiscard]] DateTime fallback() const { return localNow(); }
  [[nodiscard]] Json put(const DateTime& value, std::string_view) const {
    return asHeld ? formatDateTimeAsHeld(value) : value.toIso8601Utc();
  }
  // Absent and null read as now.
  [[nodiscard]] constexpr DateRule orNow() const {
    DateRule rule = *this;
    rule.nowWhenAbsent = true;
    return rule;
  }
};
inline constexpr DateRule date{};
inline constexpr DateRule dateAsHeld{.asHeld = true};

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

// The forms of the fields most records have, compiled once in record_fields.cpp rather than in every record's file.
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
extern template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readNumberOrDecimalText>>;
extern template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readNumberOrLooseText>>;
extern template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readLooseNumber>>;
extern template struct fields_detail::ValueForms<std::optional<DateTime>, DateRule>;
extern template struct fields_detail::ValueForms<DateTime, DateRule>;
extern template struct fields_detail::ValueForms<std::optional<ProcessingStatus>,
                                                 std::remove_const_t<decltype(wireValue<ProcessingStatus>)>>;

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
template <>
inline constexpr bool kReadsOwnKeyOnly<DateRule> = true;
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

}  // namespace fields_detail

// ---- Fields every record of a base class has.

// "id" as required text, written always (null for none); the base class merges it.
inline constexpr auto kRequiredId =
    field("id", &SkeletonModel::id, text, {.required = true, .write = Write::always, .merge = Merge::never});
// "id" read as "" when absent or null, written always.
inline constexpr auto kIdOrEmpty =
    field("id", &SkeletonModel::id, text.orElse(""), {.write = Write::always, .merge = Merge::never});

// "status" and "errorMessage" of a record with a status: in the map only when set; the base class merges them.
inline constexpr auto kStatusFields = recordFields(
    field("status", &BaseModelWithStatus::status, wireValue<ProcessingStatus>,
          {.map = InMap::whenSet, .merge = Merge::never}),
    field("errorMessage", &BaseModelWithStatus::errorMessage, text, {.map = InMap::whenSet, .merge = Merge::never}));

// The three dates, written when set, in the map always; the base class merges them.
inline constexpr auto kDateFields =
    recordFields(field("createdAt", &BaseModel::createdAt, date, {.merge = Merge::never}),
                 field("updatedAt", &BaseModel::updatedAt, date, {.merge = Merge::never}),
                 field("deletedAt", &BaseModel::deletedAt, date, {.merge = Merge::never}));

// The three dates, in the map only when set.
inline constexpr auto kDateFieldsWhenSet =
    recordFields(field("createdAt", &BaseModel::createdAt, date, {.map = InMap::whenSet, .merge = Merge::never}),
                 field("updatedAt", &BaseModel::updatedAt, date, {.map = InMap::whenSet, .merge = Merge::never}),
                 field("deletedAt", &BaseModel::deletedAt, date, {.map = InMap::whenSet, .merge = Merge::never}));

}  // namespace tessarel
