/*
 * Reads, writes, merges and maps custom field definitions, and converts their type to and from its
 * wire text. One constant field list drives all four operations, so a key added or changed there
 * affects each of them. The select options pass through the record as undecoded JSON text, and
 * optionsList decodes that text afresh on each call. Bad option text therefore costs only the list
 * of choices, not the record.
 */
#include "shared/src/models/custom_field_definition.h"

#include <array>

#include "shared/src/models/record_fields.h"
#include "shared/src/models/wire_table.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

// Each row holds a member, its wire text and its name, and here the last two are equal. Text that
// matches no row, such as "CHECKBOX", reads as TEXT and is then written back as "TEXT".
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

namespace {

// A merge keeps the name and the type for null; "options" is kept as its JSON text.
constexpr auto kCustomFieldDefinitionFields = recordFields(
    kIdOrEmpty, kDateFieldsWhenSet, field("name", &CustomFieldDefinition::name, text, {.merge = Merge::whenNotNull}),
    field("fieldType", &CustomFieldDefinition::fieldType, wireValue<CustomFieldType>, {.merge = Merge::whenNotNull}),
    field("options", &CustomFieldDefinition::options, text),
    field("orderKey", &CustomFieldDefinition::orderKey, integer));

}  // namespace

CustomFieldDefinition CustomFieldDefinition::fromJson(const Json& object) {
  CustomFieldDefinition definition;
  readFields<kCustomFieldDefinitionFields>(definition, expectObject(object, "CustomFieldDefinition"));
  return definition;
}

Json CustomFieldDefinition::toJson() const { return writeFields<kCustomFieldDefinitionFields>(*this); }

void CustomFieldDefinition::updateFromJson(const Json& object) {
  // The base merge runs before the record's own fields. If one of those then throws, the changes
  // already merged stay, so a caller that needs all or nothing should merge into a copy.
  BaseModel::updateFromJson(object);
  mergeFields<kCustomFieldDefinitionFields>(*this, object);
}

std::vector<CustomFieldOption> CustomFieldDefinition::optionsList() const {
  if (!options || options->empty()) return {};
  const std::optional<Json> decoded = parseJsonOrNone(*options);
  // Text that parses but holds another kind of value, such as {"id": "a"}, counts as having no
  // options.
  if (!decoded || !decoded->is_array()) return {};
  std::vector<CustomFieldOption> list;
  try {
    for (const Json& element : *decoded) {
      // [7, {"id": "a", "label": "A"}] gives one option, because the number is skipped. [{"id":
      // "a", "label": "A"}, {"id": "b"}] gives none, because the missing label throws.
      if (element.is_object()) list.push_back(CustomFieldOption::fromJson(element));
    }
  } catch (const JsonTypeError&) {
    // The options gathered so far are dropped, so a caller never takes part of the choices for the
    // whole set.
    return {};
  }
  return list;
}

FieldMap CustomFieldDefinition::toMap() const { return mapFields<kCustomFieldDefinitionFields>(*this); }

}  // namespace tessarel
