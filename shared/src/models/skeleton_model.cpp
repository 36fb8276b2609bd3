/*
 * Implements what records share: reaching a field by name, identity by id, and conversion of dates
 * to and from text. Lookup by name asks readBaseField first and falls back to the derived class's
 * toMap.
 */
#include "shared/src/models/skeleton_model.h"

#include <functional>

#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/base_model.h"

namespace tessarel {

void SkeletonModel::updateFromJson(const Json& object) {
  expectObject(object, "update");
  const auto found = object.find("id");
  if (found == object.end()) return;
  // Checked before the assignment, so a wrongly typed id leaves the record unchanged.
  if (!found->is_string()) throw JsonTypeError("id", "text", jsonTypeName(*found));
  id = found->get_ref<const std::string&>();
}

FieldValue SkeletonModel::operator[](std::string_view name) const {
  try {
    FieldValue value;
    // Answering "id" here spares building the whole map.
    if (readBaseField(name, value)) return value;
    for (auto& [key, entry] : toMap()) {
      // The map is a temporary that lives as long as the loop, so moving the entry out does not
      // touch the record.
      if (key == name) return std::move(entry);
    }
    return {};
  } catch (const std::exception& error) {
    logError(kPropertyAccessFailedLog + std::string(name) + ": " + error.what());
  } catch (...) {
    logError(kPropertyAccessFailedLog + std::string(name) + ": unknown error");
  }
  return {};
}

bool SkeletonModel::operator==(const SkeletonModel& other) const {
  if (this == &other) return true;
  if (dynamic_cast<const BaseModel*>(&other) == nullptr) return false;
  // The has_value test matters because two empty optionals compare equal, which would make all
  // unsaved records the same.
  return id.has_value() && id == other.id;
}

bool SkeletonModel::operator==(const Json& object) const {
  if (!id || !object.is_object()) return false;
  const auto found = object.find("id");
  return found != object.end() && found->is_string() && found->get_ref<const std::string&>() == *id;
}

// Records without an id all hash to 0 and share a bucket; equality still keeps them apart.
std::size_t SkeletonModel::hashCode() const { return id ? std::hash<std::string>()(*id) : 0; }

std::optional<DateTime> SkeletonModel::parseDateTime(std::optional<std::string_view> text) {
  if (!text || text->empty()) return std::nullopt;
  return DateTime::parse(*text);
}

std::optional<std::string> SkeletonModel::formatDateTime(const std::optional<DateTime>& value) {
  if (!value) return std::nullopt;
  return value->toIso8601Utc();
}

Json cycleReference(const SkeletonModel& record) { return Json{{"id", record.id ? Json(*record.id) : Json()}}; }

bool SkeletonModel::readBaseField(std::string_view name, FieldValue& value) const {
  if (name != "id") return false;
  value = fieldValue(id);
  return true;
}

}  // namespace tessarel
