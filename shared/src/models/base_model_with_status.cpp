/*
 * Adds a processing status and an error message to the timestamped record. Writing uses its own
 * table, while updates and name lookups handle the two extra fields and leave the rest to the
 * parent.
 */
#include "shared/src/models/base_model_with_status.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

constexpr auto kBaseModelWithStatusFields =
    recordFields(field("id", &BaseModelWithStatus::id, text, {.write = Write::always}), kStatusFields, kDateFields);

}  // namespace

Json BaseModelWithStatus::toJson() const { return writeFields<kBaseModelWithStatusFields>(*this); }

void BaseModelWithStatus::updateFromJson(const Json& object) {
  BaseModel::updateFromJson(object);
  // The two fields treat null differently on purpose of the tests used: {"status": null,
  // "errorMessage": null} keeps the status but clears the message.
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
