#include "shared/src/models/base_model.h"

#include "shared/src/models/record_fields.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

Json BaseModel::toJson() const {
  Json object = {{"id", jsonOrNull(id)}};
  writeDates(object);
  return object;
}

void BaseModel::updateFromJson(const Json& object) {
  SkeletonModel::updateFromJson(object);
  // A date key that is present always sets its field, so null and "" clear it.
  const auto update = [&object](const char* key, std::optional<DateTime>& field) {
    if (object.contains(key)) field = readDateField(object, key);
  };
  update("createdAt", createdAt);
  update("updatedAt", updatedAt);
  update("deletedAt", deletedAt);
}

bool BaseModel::readBaseField(std::string_view name, FieldValue& value) const {
  if (name == "createdAt") {
    value = fieldValue(createdAt);
  } else if (name == "updatedAt") {
    value = fieldValue(updatedAt);
  } else if (name == "deletedAt") {
    value = fieldValue(deletedAt);
  } else {
    return SkeletonModel::readBaseField(name, value);
  }
  return true;
}

void BaseModel::writeDates(Json& object) const {
  putIfSet(object, "createdAt", formatDateTime(createdAt));
  putIfSet(object, "updatedAt", formatDateTime(updatedAt));
  putIfSet(object, "deletedAt", formatDateTime(deletedAt));
}

void BaseModel::readDates(const Json& object) {
  createdAt = readDateField(object, "createdAt");
  updatedAt = readDateField(object, "updatedAt");
  deletedAt = readDateField(object, "deletedAt");
}

}  // namespace tessarel
