#include "app/services/line_items/line_item_edit_defaults.h"

#include <gtest/gtest.h>

#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_edit_defaults_test {
namespace {

using test::itemFrom;

TEST(LineItemEditDefaultsTest, TheNameFallsBackToTheMaterialThenTheStartOfTheCostExplanation) {
  const struct {
    const char* item;
    const char* name;
  } cases[] = {
      {R"({"id": "i", "name": "Own", "materialName": "Material"})", "Own"},
      {R"({"id": "i", "name": "", "materialName": "Material"})", "Material"},
      {R"({"id": "i", "costExplanation": "Plasterboard 13mm @ $18/m2 × 40"})", "Plasterboard 13mm"},
      {R"({"id": "i", "costExplanation": "Tiles × 40 @ $5"})", "Tiles"},
      {R"({"id": "i", "costExplanation": "Labour: 8h"})", "Labour"},
      {R"({"id": "i", "costExplanation": "Skip hire - 6m3"})", "Skip hire"},
      {R"({"id": "i", "costExplanation": " Scaffold \nweekly"})", "Scaffold"},
      {R"({"id": "i", "costExplanation": "@ site rate @ later"})", "@ site rate @ later"},
      {R"({"id": "i", "costExplanation": "Skip-hire"})", "Skip-hire"},
      {R"({"id": "i", "costExplanation": "   "})", ""},
      {R"({"id": "i", "description": "Only a description"})", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(resolveDisplayName(*itemFrom(c.item)), c.name);
  }
}

TEST(LineItemEditDefaultsTest, TheDescriptionFallsBackToTheCostExplanation) {
  EXPECT_EQ(resolveDescription(*itemFrom(R"({"id": "i", "description": "D", "costExplanation": "C"})")), "D");
  EXPECT_EQ(resolveDescription(*itemFrom(R"({"id": "i", "description": "", "costExplanation": "C"})")), "C");
  EXPECT_EQ(resolveDescription(*itemFrom(R"({"id": "i"})")), "");
}

}  // namespace
}  // namespace tessarel::line_item_edit_defaults_test
