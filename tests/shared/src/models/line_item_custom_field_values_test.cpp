/*
 * Covers the custom field values an item stores as JSON text: a lenient read into an object, and
 * set and remove calls that return new text and leave the item for the caller to update.
 */
#include <gtest/gtest.h>

#include "shared/src/models/line_item.h"

namespace tessarel::line_item_custom_field_values_test {
namespace {

LineItem withValues(std::optional<std::string> text) {
  LineItem item("i");
  item.customFieldValues = std::move(text);
  return item;
}

TEST(LineItemCustomFieldValuesTest, ForeignOrBrokenTextReadsAsNoValues) {
  const std::optional<std::string> texts[] = {std::nullopt, "", "[1,2]", "not json", R"({"v":1,"fields":[1]})", "null"};
  for (const auto& text : texts) {
    SCOPED_TRACE(text.value_or("(none)"));
    EXPECT_EQ(withValues(text).customFieldValuesMap(), Json::object());
  }
  // The version is not checked on reading, so text marked 7 still gives its fields.
  EXPECT_EQ(withValues(R"({"v":7,"fields":{"a":true}})").customFieldValuesMap().dump(), R"({"a":true})");
}

TEST(LineItemCustomFieldValuesTest, SettingWritesVersionOneCompactlyWithoutChangingTheItem) {
  const LineItem empty = withValues(std::nullopt);
  EXPECT_EQ(empty.setCustomFieldValue("f1", "x"), R"({"v":1,"fields":{"f1":"x"}})");
  EXPECT_EQ(empty.customFieldValues, std::nullopt);

  const LineItem item = withValues(R"({"v": 2, "extra": 1, "fields": {"a": 1, "b": [1, 2]}})");
  // Only the fields carry over: the extra key is dropped and version 2 becomes 1.
  EXPECT_EQ(item.setCustomFieldValue("a", 5), R"({"v":1,"fields":{"a":5,"b":[1,2]}})");
  // Each call starts from the stored text, so a is 1 again here. A null value is stored and does
  // not remove the field.
  EXPECT_EQ(item.setCustomFieldValue("c", nullptr), R"({"v":1,"fields":{"a":1,"b":[1,2],"c":null}})");
}

TEST(LineItemCustomFieldValuesTest, RemovingDropsOnlyThatField) {
  const LineItem item = withValues(R"({"v":1,"fields":{"a":1,"b":2}})");
  EXPECT_EQ(item.removeCustomFieldValue("a"), R"({"v":1,"fields":{"b":2}})");
  EXPECT_EQ(item.removeCustomFieldValue("zz"), R"({"v":1,"fields":{"a":1,"b":2}})");
  // Broken text reads as no values, so even a removal replaces it with an empty set of fields.
  EXPECT_EQ(withValues("broken").removeCustomFieldValue("a"), R"({"v":1,"fields":{}})");
}

}  // namespace
}  // namespace tessarel::line_item_custom_field_values_test
