#pragma once

#include <optional>
#include <string_view>
#include <type_traits>

#include "platform/json/json_fields.h"
#include "platform/json/json_reader.h"
#include "platform/json/json_rules.h"
#include "shared/src/models/base_model_with_status.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The records' own part of the field lists (platform/json/json_fields.h and json_rules.h hold the codec and the
// rules of every layer): numbers that may arrive as text, dates, and the fields of the base classes.

// How a date field reads what it finds under its key. Absent and null read as none in every reading.
struct DateReading {
  bool emptyIsNone = true;         // "" reads as none; else it is a text that is no date
  bool badTextIsNone = false;      // a text that is no date reads as none; else a DateFormatError naming the key
  bool otherTypesAreNone = false;  // a value that is no text reads as none; else a JsonTypeError
};

// The one reader of the dates on the wire: the ISO-8601 text under `key` (SkeletonModel::parseDateTime), read as
// `reading` says. A DateFormatError quotes the start of the text only.
[[nodiscard]] std::optional<DateTime> readDateField(const Json& object, std::string_view key, DateReading reading = {});

// ---- Rules of one value.

// A number or decimal text; other text is a FormatError.
inline constexpr ScalarRule<double, readNumberOrDecimalText> numberOrDecimalText{};
// A number or decimal text; other text reads as none, another JSON type is a type error.
inline constexpr ScalarRule<double, readNumberOrLooseText> numberOrLooseText{};
// A number or decimal text; anything else reads as none, so it never fails.
inline constexpr ScalarRule<double, readLooseNumber> looseNumber{};

// A date-time in ISO-8601 text, read by readDateField as `reading` says: by default absent, null and "" read as
// none, other text that is no date is a DateFormatError. Written in UTC, or as held (its own zone: "Z" for UTC, no
// designator for local time).
struct DateRule {
  using Type = DateTime;
  static constexpr std::string_view kExpected = "text";
  bool asHeld = false;
  bool nowWhenAbsent = false;
  DateReading reading = {};

  [[nodiscard]] std::optional<DateTime> get(const Json& object, std::string_view key) const {
    return readDateField(object, key, reading);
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
// "" is a text that is no date, so a DateFormatError.
inline constexpr DateRule nonEmptyDate{.reading = {.emptyIsNone = false}};
// A text that is no date reads as none; another JSON type is still a type error.
inline constexpr DateRule lenientDateText{.reading = {.badTextIsNone = true}};
// Anything but a text that is a date reads as none, so it never fails.
inline constexpr DateRule lenientDateOfAnyValue{.reading = {.badTextIsNone = true, .otherTypesAreNone = true}};

// The forms of the records' own common fields, compiled once in record_fields.cpp rather than in every record's file.
extern template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readNumberOrDecimalText>>;
extern template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readNumberOrLooseText>>;
extern template struct fields_detail::ValueForms<std::optional<double>, ScalarRule<double, readLooseNumber>>;
extern template struct fields_detail::ValueForms<std::optional<DateTime>, DateRule>;
extern template struct fields_detail::ValueForms<DateTime, DateRule>;
extern template struct fields_detail::ValueForms<std::optional<ProcessingStatus>,
                                                 std::remove_const_t<decltype(wireValue<ProcessingStatus>)>>;

namespace fields_detail {

template <>
inline constexpr bool kReadsOwnKeyOnly<DateRule> = true;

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
