#include "shared/src/models/custom_field_definition.h"

#include <array>

#include "shared/src/models/record_wire.h"
#include "shared/src/models/wire_table.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

constexpr auto kFieldTypes =
    wireTable<CustomFieldType>("CustomFieldType",
                               {
                                   {CustomFieldType::TEXT, "TEXT", "TEXT"},
                                   {CustomFieldType::NUMBER, "NUMBER", "NUMBER"},
                                   {CustomFieldType::DATE, "DATE", "DATE"},
                                   {CustomFieldType::SINGLE_SELECT, "SINGLE_SELECT", "SINGLE_SELECT"},
                                   {CustomFieldType::MULTI_SELECT, "MULTI_SELECT", "MULTI_SELECT"},
                                   {CustomFieldType::PEOPLE, "PEOPLE", "PEOPLE"},
                               },
                               {.fallback = CustomFieldType::TEXT});
}  // namespace

CustomFieldType CustomFieldType::fromString(std::optional<std::string_view> text) { return kFieldTypes.parse(text); }

std::span<const CustomFieldType> CustomFieldType::values() { return kFieldTypes.values(); }

std::string_view CustomFieldType::toJson() const { return kFieldTypes[*this].wire; }

std::string CustomFieldType::toString() const { return kFieldTypes.memberText(*this); }

CustomFieldOption CustomFieldOption::fromJson(const Json& object) {
  expectObject(object, "CustomFieldOption");
  return CustomFieldOption(requireString(object, "id"), requireString(object, "label"), readString(object, "color"));
}

Json CustomFieldOption::toJson() const {
  Json object{{"id", id_}, {"label", label_}};
  putIfSet(object, "color", color_);
  return object;
}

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

void CustomFieldDefinition::updateFromJson(const Json& object) {
  BaseModel::updateFromJson(object);
  if (const auto text = readString(object, "name")) name = *text;
  if (const auto type = readString(object, "fieldType")) fieldType = CustomFieldType::fromString(*type);
  if (object.contains("options")) options = readString(object, "options");
  if (object.contains("orderKey")) orderKey = readInt(object, "orderKey");
}

std::vector<CustomFieldOption> CustomFieldDefinition::optionsList() const {
  if (!options || options->empty()) return {};
  const Json decoded = Json::parse(*options, nullptr, false);
  if (!decoded.is_array()) return {};
  std::vector<CustomFieldOption> list;
  try {
    for (const Json& element : decoded) {
      if (element.is_object()) list.push_back(CustomFieldOption::fromJson(element));
    }
  } catch (const JsonTypeError&) {
    return {};
  }
  return list;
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
