#include "shared/src/models/custom_field_definition.h"

#include <array>

#include "shared/src/models/record_wire.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, CustomFieldType::kCount> kNames = {"TEXT",          "NUMBER",       "DATE",
                                                                          "SINGLE_SELECT", "MULTI_SELECT", "PEOPLE"};

}  // namespace

CustomFieldType CustomFieldType::fromString(std::string_view text) {
  return static_cast<Value>(upperCasedWireIndex(text, kNames, TEXT));
}

std::string_view CustomFieldType::toJson() const { return kNames[value_]; }

std::string CustomFieldType::toString() const { return "CustomFieldType." + std::string(kNames[value_]); }

CustomFieldDefinition CustomFieldDefinition::fromJson(const Json& object) {
  expectObject(object, "CustomFieldDefinition");
  CustomFieldDefinition definition;
  definition.id = readString(object, "id").value_or("");
  definition.readDates(object);
  definition.name = readString(object, "name").value_or("");
  if (const auto type = readString(object, "fieldType")) definition.fieldType = CustomFieldType::fromString(*type);
  definition.options = readString(object, "options");
  definition.orderKey = readInt(object, "orderKey");
  return definition;
}

Json CustomFieldDefinition::toJson() const {
  Json object = BaseModel::toJson();
  object["name"] = name;
  object["fieldType"] = fieldType.toJson();
  putIfSet(object, "options", options);
  putIfSet(object, "orderKey", orderKey);
  return object;
}

FieldMap CustomFieldDefinition::toMap() const {
  FieldMap map{{"id", fieldValue(id)}};
  if (createdAt) map.emplace_back("createdAt", *createdAt);
  if (updatedAt) map.emplace_back("updatedAt", *updatedAt);
  if (deletedAt) map.emplace_back("deletedAt", *deletedAt);
  map.emplace_back("name", name);
  map.emplace_back("fieldType", fieldType);
  map.emplace_back("options", fieldValue(options));
  map.emplace_back("orderKey", fieldValue(orderKey));
  return map;
}

}  // namespace tessarel
