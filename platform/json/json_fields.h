#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "platform/json/field_map.h"
#include "platform/json/json_bounds.h"
#include "platform/json/json_reader.h"

namespace tessarel {

// The one codec of the records. A record declares its fields once, in the order its JSON form writes them:
//
//   constexpr auto kPolicyFields = recordFields(
//       field("id", &Policy::id, text, {.required = true}),
//       field("name", &Policy::name, text),
//       field("documents", &Policy::documents, recordList<S3Object>),
//       kDateFields);
//
// (named after the record: the records of a folder are compiled in batches, where file-local names meet) and
// readFields, writeFields, mapFields and mergeFields give its fromJson, toJson, toMap and updateFromJson. The
// value rules of every layer are in json_rules.h; the records' own (dates, the base classes' fields) beside them.
// Each field names its wire key, its member and its rule (how one value is read and written), and states its
// special cases where it has one: written always or never, a second spelling of the key, a value shown in
// place of the member, a place of its own in the map or in the merge.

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
  // Absent or null is a type error too.
  [[nodiscard]] constexpr Checked required() const {
    Checked copy = *this;
    copy.options.required = true;
    return copy;
  }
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
    if (!present && !field.options.required) return;
  }
  if (!field.rule.get(object, field.key) && field.options.required) missing(field.key, expectedOf<Rule>());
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
// leads back to it) is written as the reference `cycleReference(record)` gives, found by argument-dependent lookup
// (the records' base class writes {"id": ...}), so that writing always ends.
template <const auto& kFields, class Record>
[[nodiscard]] Json writeFields(const Record& record) {
  const EncodingGuard guard(&record);
  if constexpr (requires { cycleReference(record); }) {
    if (guard.isCycle()) return cycleReference(record);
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

}  // namespace tessarel
