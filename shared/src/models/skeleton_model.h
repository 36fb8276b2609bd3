#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/field_map.h"
#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kPropertyAccessFailedLog = "Error accessing property ";

template <class T>
[[nodiscard]] FieldValue fieldValue(const std::optional<T>& value) {
  return value ? FieldValue(*value) : FieldValue();
}

// The root of every record exchanged with the backend: its identity and the generic ways to reach its fields.
// Records are plain mutable values; whoever decodes one owns it.
class SkeletonModel {
 public:
  virtual ~SkeletonModel() = default;

  [[nodiscard]] virtual FieldMap toMap() const = 0;

  // Changes, in place, the fields that `object` names; keys it lacks leave their fields alone. Here only
  // "id", which must then be text (JsonTypeError before anything changes). Records extend it, base first.
  virtual void updateFromJson(const Json& object);

  // The field with that exact name in its in-memory form, empty when no field bears it. Never throws: a
  // failure while building or reading the map is logged and gives empty.
  [[nodiscard]] FieldValue operator[](std::string_view name) const;

  // True for the same object, else for a BaseModel record (of any class) with the same id. A record without
  // id equals only itself, so distinct unsaved records never merge in a list or set.
  [[nodiscard]] bool operator==(const SkeletonModel& other) const;
  // True when the object's "id" entry is text equal to this record's id.
  [[nodiscard]] bool operator==(const Json& object) const;
  // The hash of the id; consistent with equality.
  [[nodiscard]] std::size_t hashCode() const;

  // None and "" give none; any other text must be ISO-8601, else DateFormatError.
  [[nodiscard]] static std::optional<DateTime> parseDateTime(std::optional<std::string_view> text);
  // UTC with milliseconds and "Z" (DateTime::toIso8601Utc); none gives none.
  [[nodiscard]] static std::optional<std::string> formatDateTime(const std::optional<DateTime>& value);

  // None for a record not yet stored.
  std::optional<std::string> id;

 protected:
  SkeletonModel() = default;
  explicit SkeletonModel(std::optional<std::string> id) : id(std::move(id)) {}
  SkeletonModel(const SkeletonModel&) = default;
  SkeletonModel(SkeletonModel&&) = default;
  SkeletonModel& operator=(const SkeletonModel&) = default;
  SkeletonModel& operator=(SkeletonModel&&) = default;

  // The fields answered by name before the map is built ("id" here); false for any other name.
  virtual bool readBaseField(std::string_view name, FieldValue& value) const;
};

// {"id": id, or null}: what a record's field list writes for a record met again while it is being written
// (writeFields finds it by argument-dependent lookup), and so never the record again.
[[nodiscard]] Json cycleReference(const SkeletonModel& record);

// Hash and equality for unordered containers of record pointers, by the records' own rules.
struct RecordHash {
  template <class Pointer>
  std::size_t operator()(const Pointer& record) const {
    return record->hashCode();
  }
};
struct RecordEqual {
  template <class Pointer>
  bool operator()(const Pointer& a, const Pointer& b) const {
    return *a == *b;
  }
};

}  // namespace tessarel
