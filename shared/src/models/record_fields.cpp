#include "shared/src/models/record_fields.h"

#include "shared/src/models/skeleton_model.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

std::optional<DateTime> readDateField(const Json& object, std::string_view key) {
  const auto text = readString(object, key);
  try {
    return SkeletonModel::parseDateTime(text);
  } catch (const DateFormatError& error) {
    throw DateFormatError(error.text(), std::string(key));
  }
}

void readField(const Json& object, std::string_view key, std::optional<std::string>& field) {
  field = readString(object, key);
}

void readField(const Json& object, std::string_view key, std::optional<std::int64_t>& field) {
  field = readInt(object, key);
}

void readField(const Json& object, std::string_view key, std::optional<double>& field) {
  field = readDouble(object, key);
}

void readField(const Json& object, std::string_view key, std::optional<DateTime>& field) {
  field = readDateField(object, key);
}

void writeField(Json& object, std::string_view key, const std::optional<std::string>& field) {
  putIfSet(object, key, field);
}

void writeField(Json& object, std::string_view key, const std::optional<std::int64_t>& field) {
  putIfSet(object, key, field);
}

void writeField(Json& object, std::string_view key, const std::optional<double>& field) {
  putIfSet(object, key, field);
}

void writeField(Json& object, std::string_view key, const std::optional<DateTime>& field) {
  putIfSet(object, key, SkeletonModel::formatDateTime(field));
}

}  // namespace tessarel
