// What the details view and the line-item dialogs decide without a window: unit suggestions, the code compliance
// section and its add form, the add and edit forms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_code_compliance_rules.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_unit_suggestions.h"
#include "shared/src/models/line_item.h"
#include "tests/app/screens/assessments/widgets/line_items/line_item_test_trees.h"

namespace tessarel {
namespace {

using test::itemFrom;
using Units = std::vector<std::string>;

TEST(LineItemUnitSuggestionsTest, SuggestsTheUnitsContainingTheTextInListOrder) {
  const struct {
    const char* text;
    const char* system;
    Units expected;
  } cases[] = {
      {"M", "metric", {"m", "m2", "lm", "m3", "sum"}},
      {"  m ", "metric", {"m", "m2", "lm", "m3", "sum"}},
      {"ft", "imperial", {"ft", "sqft", "cuft"}},
      {"FT", "IMPERIAL", {"ft", "sqft", "cuft"}},
      {"l", "metric", {"lm", "L"}},
      {"xyz", "metric", {}},
      {"sqft", "metric", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lineItemUnitSuggestionsForSystem(c.text, std::string_view(c.system)), c.expected) << c.text;
  }
}

TEST(LineItemUnitSuggestionsTest, BlankTextSuggestsEveryUnitOfTheSystem) {
  const Units imperial{"each", "ft", "sqft", "in", "yd", "cuft", "lb", "gal", "hours", "section", "sum", "%", "no"};
  EXPECT_EQ(lineItemUnitSuggestionsForSystem("", std::string_view("Imperial")), imperial);
  EXPECT_EQ(lineItemUnitSuggestionsForSystem("  ", std::nullopt).size(), 12u);
  EXPECT_EQ(lineItemUnitSuggestionsForSystem("", std::string_view(" imperial")).front(), "each");
  EXPECT_EQ(lineItemUnitSuggestionsForSystem("", std::string_view(" imperial")).size(), 12u);
}

namespace rules = LineItemCodeComplianceRules;

TEST(LineItemCodeComplianceRulesTest, CardsCutDescriptionsAfterFiftyCharacters) {
  const std::string fifty(50, 'a');
  EXPECT_EQ(rules::descriptionExcerpt(fifty), fifty);
  EXPECT_EQ(rules::descriptionExcerpt(fifty + "b"), fifty + "...");
  EXPECT_EQ(rules::descriptionExcerpt(""), "");
  // Fifty two-byte letters are whole; the fifty-first is never split.
  std::string wide;
  for (int i = 0; i < 50; ++i) wide += "é";
  EXPECT_EQ(rules::descriptionExcerpt(wide), wide);
  EXPECT_EQ(rules::descriptionExcerpt(wide + "é"), wide + "...");
}

TEST(LineItemCodeComplianceRulesTest, BadgesAndTheLinkFollowTheEntries) {
  EXPECT_EQ(rules::categoryBadge(std::nullopt), "GENERAL");
  EXPECT_EQ(rules::categoryBadge(ComplianceCategory::general), "GENERAL");
  EXPECT_EQ(rules::categoryBadge(ComplianceCategory::specific), "SPECIFIC");
  EXPECT_EQ(rules::linkText(1), "Details");
  EXPECT_EQ(rules::linkText(3), "Details");
  EXPECT_EQ(rules::linkText(4), "+1 more");
  EXPECT_EQ(rules::linkText(5), "+2 more");
  ASSERT_EQ(rules::categoryChoices().size(), 3u);
  EXPECT_STREQ(rules::categoryChoices().front().label, "Not specified");
  ASSERT_EQ(rules::statusChoices().size(), 4u);
  EXPECT_STREQ(rules::statusChoices()[2].label, "Non-Compliant");
  EXPECT_EQ(rules::statusChoices()[2].value, ComplianceStatus::nonCompliant);
}

TEST(LineItemCodeComplianceRulesTest, TheCodeIsRequiredAfterTrimming) {
  for (const char* code : {"", "   ", "\t\n"}) EXPECT_EQ(rules::codeError(code), "Code is required") << code;
  for (const char* code : {"E2", " B1 "}) EXPECT_EQ(rules::codeError(code), std::nullopt) << code;
}

TEST(LineItemCodeComplianceRulesTest, TheEntryIsTrimmedAndABlankDescriptionLeavesNoKey) {
  const auto entry = rules::buildEntry({"  E2/AS1  ", "   ", std::nullopt, ComplianceStatus::required}, 1767000000123);
  EXPECT_EQ(entry.toJson(), Json::parse(R"({"id":"1767000000123","code":"E2/AS1","status":"REQUIRED"})"));
  const auto described = rules::buildEntry({"B1", " Structure ", ComplianceCategory::specific, std::nullopt}, 7);
  EXPECT_EQ(described.toJson(),
            Json::parse(R"({"id":"7","code":"B1","description":"Structure","category":"SPECIFIC"})"));
}

TEST(LineItemCodeComplianceRulesTest, AnAddedEntryIsShownFromThePendingCopyAndTheRecordStaysAsItWas) {
  const auto item = itemFrom(R"({"id":"li","codeCompliances":[{"id":"1","code":"E2"}]})");
  LineItemCompliancePending pending;
  const Json update = pending.add(*item, rules::buildEntry({"B1", "", std::nullopt, std::nullopt}, 9));
  EXPECT_EQ(update, Json::parse(R"({"codeCompliances":[{"id":"1","code":"E2"},{"id":"9","code":"B1"}]})"));
  ASSERT_EQ(item->codeCompliances->size(), 1u);  // the host's rollback finds its own record untouched
  EXPECT_EQ(pending.shown(*item).size(), 2u);
  pending.itemChanged();
  EXPECT_EQ(pending.shown(*item).size(), 1u);
}

TEST(LineItemCodeComplianceRulesTest, TheFirstEntryOfAMissingListReportsAOneEntryList) {
  const auto item = itemFrom(R"({"id":"li"})");
  LineItemCompliancePending pending;
  EXPECT_TRUE(pending.shown(*item).empty());
  const Json update = pending.add(*item, rules::buildEntry({"B1", "", std::nullopt, std::nullopt}, 9));
  EXPECT_EQ(update, Json::parse(R"({"codeCompliances":[{"id":"9","code":"B1"}]})"));
  EXPECT_FALSE(item->codeCompliances.has_value());
  const Json second = pending.add(*item, rules::buildEntry({"B2", "", std::nullopt, std::nullopt}, 10));
  EXPECT_EQ(second["codeCompliances"].size(), 2u);
}

}  // namespace
}  // namespace tessarel
