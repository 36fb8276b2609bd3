#include "shared/src/models/base_model_with_status.h"

#include "shared/src/utils/json_writer.h"

namespace tessarel {

Json BaseModelWithStatus::toJson() const {
  Json object = {{"id", jsonOrNull(id)}};
  if (status) object["status"] = status->toJson();
  putIfSet(object, "errorMessage", errorMessage);
  writeDates(object);
  return object;
}

void BaseModelWithStatus::updateFromJson(const Json& object) {
  BaseModel::updateFromJson(object);
  if (const auto text = readString(object, "status")) status = ProcessingStatus::fromString(*text);
  if (object.contains("errorMessage")) errorMessage = readString(object, "errorMessage");
}

bool BaseModelWithStatus::readBaseField(std::string_view name, FieldValue& value) const {
  if (name == "status") {
    value = fieldValue(status);
  } else if (name == "errorMessage") {
    value = fieldValue(errorMessage);
  } else {
    return BaseModel::readBaseField(name, value);
  }
  return true;
}

}  // namespace tessarel
