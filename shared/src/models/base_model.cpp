/*
 * Supplies the timestamps that records share: writing them, updating them from partial JSON and
 * looking them up by name. Updates and lookups chain to the parent class, which handles whatever
 * is not a date.
 */
#include "shared/src/models/base_model.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

constexpr auto kBaseModelFields =
    recordFields(field("id", &BaseModel::id, text, {.write = Write::always}), kDateFields);

}  // namespace

Json BaseModel::toJson() const { return writeFields<kBaseModelFields>(*this); }

void BaseModel::updateFromJson(const Json& object) {
  SkeletonModel::updateFromJson(object);
  // A date key that is present always sets its field, so null and "" clear it.
  const auto update = [&object](const char* key, std::optional<DateTime>& field) {
    // Testing for the key, not for a value, is what separates an absent date, which stays as it
    // is, from a null one, which is cleared.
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
    // Names other than the three dates are passed up, and the parent's answer decides whether the
    // field was found.
    return SkeletonModel::readBaseField(name, value);
  }
  return true;
}

}  // namespace tessarel
