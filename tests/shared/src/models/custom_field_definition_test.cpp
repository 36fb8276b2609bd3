/*
 * Exercises custom field definitions: decoding, field kinds, the options list and partial updates.
 * The options are held as JSON text and parsed only when optionsList() is called, so malformed
 * options show up there and not when the field is set. Updates distinguish a key that is missing
 * from one that is null.
 */
#include "shared/src/models/custom_field_definition.h"

#include <gtest/gtest.h>

namespace tessarel::custom_field_definition_test {
namespace {

// Sets the text directly, without fromJson, so that a case can hold anything, even text that isn't
// JSON.
CustomFieldDefinition withOptions(const char* options) {
  CustomFieldDefinition definition;
  definition.options = options;
  return definition;
}

TEST(CustomFieldDefinitionTest, AnEmptyObjectGivesAnEmptyTextField) {
  const CustomFieldDefinition definition = CustomFieldDefinition::fromJson(Json::object());
  EXPECT_EQ(definition.id, "");
  EXPECT_EQ(definition.name, "");
  EXPECT_EQ(definition.fieldType, CustomFieldType::TEXT);
  EXPECT_EQ(definition.options, std::nullopt);
  EXPECT_EQ(definition.orderKey, std::nullopt);
  EXPECT_EQ(definition.toJson().dump(), R"({"id":"","name":"","fieldType":"TEXT"})");
}

TEST(CustomFieldDefinitionTest, KindsAreReadCaseBlindAndUnknownOnesAreText) {
  const struct {
    const char* text;
    CustomFieldType type;
  } cases[] = {{"single_select", CustomFieldType::SINGLE_SELECT},
               {"People", CustomFieldType::PEOPLE},
               {"CHECKBOX", CustomFieldType::TEXT},
               {"", CustomFieldType::TEXT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(CustomFieldType::fromString(c.text), c.type);
  }
  // The bare enumerator has no methods, so it is wrapped in the class before toString() is called.
  EXPECT_EQ(CustomFieldType(CustomFieldType::MULTI_SELECT).toString(), "CustomFieldType.MULTI_SELECT");
  EXPECT_THROW((void)CustomFieldDefinition::fromJson(Json::parse(R"({"fieldType":1})")), JsonTypeError);
  // An order key must be a whole number; 1.5 is refused and not rounded.
  EXPECT_THROW((void)CustomFieldDefinition::fromJson(Json::parse(R"({"orderKey":1.5})")), JsonTypeError);
}

TEST(CustomFieldDefinitionTest, OptionsAreAllOrNothing) {
  // An entry that isn't an object, such as the 7, is skipped and the rest is kept, giving 1. An
  // object without a label empties the whole list, so the valid "o1" beside "o2" is lost too and
  // the count is 0.
  const struct {
    const char* options;
    std::size_t count;
  } cases[] = {
      {R"([{"id":"o1","label":"Red","color":"#f00"},7])", 1},
      {R"([{"id":"o1","label":"Red"},{"id":"o2"}])", 0},
      {R"({"id":"o1","label":"Red"})", 0},
      {"[not json", 0},
      {"null", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    EXPECT_EQ(withOptions(c.options).optionsList().size(), c.count);
  }
  const auto options = withOptions(R"([{"id":"o1","label":"Red","color":"#f00"}])").optionsList();
  EXPECT_EQ(options.at(0), CustomFieldOption("o1", "Red", "#f00"));
  EXPECT_EQ(CustomFieldOption("o2", "Blue").toJson().dump(), R"({"id":"o2","label":"Blue"})");
}

TEST(CustomFieldDefinitionTest, UpdateKeepsTheNameOnNullButClearsTheOptions) {
  CustomFieldDefinition definition = CustomFieldDefinition::fromJson(
      Json::parse(R"({"id":"f1","name":"Colour","fieldType":"SINGLE_SELECT","options":"[]","orderKey":2})"));
  // Null leaves the name and kind alone but clears the options. The order key isn't mentioned at
  // all, so it stays 2.
  definition.updateFromJson(Json::parse(R"({"name":null,"fieldType":null,"options":null})"));
  EXPECT_EQ(definition.name, "Colour");
  EXPECT_EQ(definition.fieldType, CustomFieldType::SINGLE_SELECT);
  EXPECT_EQ(definition.options, std::nullopt);
  EXPECT_EQ(definition.orderKey, 2);
  // Here the order key is present as null, which clears it, unlike leaving it out as above.
  definition.updateFromJson(Json::parse(R"({"name":"Hue","fieldType":"number","orderKey":null})"));
  EXPECT_EQ(definition.name, "Hue");
  EXPECT_EQ(definition.fieldType, CustomFieldType::NUMBER);
  EXPECT_EQ(definition.orderKey, std::nullopt);
}

}  // namespace
}  // namespace tessarel::custom_field_definition_test
