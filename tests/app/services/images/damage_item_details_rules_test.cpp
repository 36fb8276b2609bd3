/*
 * Checks the rules that decide what a damage item's details show: heading, long texts, compliance
 * cards, badges and shortened descriptions. Most rules share one pattern, in which a typed value
 * wins, a raw text stands in for it, and a default or nothing at all comes last. The functions are
 * called directly with plain values, and an empty optional means that the view has nothing to show
 * or no special colour. The update functions give the JSON that a saved edit would send.
 */
#include "app/services/images/damage_item_details_rules.h"

#include <gtest/gtest.h>

namespace tessarel::damage_item_details_rules_test {
namespace {

TEST(DamageItemDetailsRulesTest, TheHeadingShowsTheTypeThenTheNameThenUnknown) {
  DamageItem fire("dmg-1");
  // The type takes precedence over the name in both the heading and the editor's prefill. An
  // edited heading is still written to the name, not to the type.
  fire.damageType = DamageType::fire;
  fire.name = "Kitchen fire";
  EXPECT_EQ(damageHeadingText(fire), "Fire");
  EXPECT_EQ(damageHeadingPrefill(fire), "Fire");
  EXPECT_EQ(damageHeadingUpdate("Roof leak").dump(), R"({"name":"Roof leak"})");

  DamageItem named("dmg-2");
  named.name = "Cracked tile";
  EXPECT_EQ(damageHeadingText(named), "Cracked tile");
  EXPECT_EQ(damageHeadingPrefill(named), "Cracked tile");

  const DamageItem bare("dmg-3");
  EXPECT_EQ(damageHeadingText(bare), "Unknown Damage");
  // The prefill stays empty where the heading shows "Unknown Damage", so saving without typing
  // cannot store the placeholder as a real name.
  EXPECT_EQ(damageHeadingPrefill(bare), "");
  EXPECT_EQ(damageHeadingUpdate(damageHeadingPrefill(bare)).dump(), R"({"name":""})");
}

TEST(DamageItemDetailsRulesTest, TheLongTextsHaveTheirTitlesEmptyTextsAndKeys) {
  DamageItem item("dmg-1");
  // An empty description is reported as absent, which lets the view show the field's empty text
  // instead of a blank area.
  item.description = "";
  const auto description = damageTextFieldLook(DamageTextField::description);
  EXPECT_EQ(description.title, "Description");
  EXPECT_EQ(description.dialogTitle, "Edit Description");
  EXPECT_EQ(description.emptyText, "No description available");
  EXPECT_EQ(damageTextOf(item, DamageTextField::description), std::nullopt);
  const auto explanation = damageTextFieldLook(DamageTextField::explanation);
  EXPECT_EQ(explanation.title, "Explanation");
  EXPECT_EQ(explanation.dialogTitle, "Edit Explanation");
  EXPECT_EQ(explanation.emptyText, "No explanation available");
  // The markup characters come back untouched; this function does not format the text.
  item.explanation = "Because *water*";
  EXPECT_EQ(damageTextOf(item, DamageTextField::explanation), "Because *water*");
  EXPECT_EQ(damageTextUpdate(DamageTextField::description, "New").dump(), R"({"description":"New"})");
  EXPECT_EQ(damageTextUpdate(DamageTextField::explanation, "Why").dump(), R"({"explanation":"Why"})");
}

TEST(DamageItemDetailsRulesTest, TheComplianceListShowsThreeCardsAndAChip) {
  // At most three cards are shown, and the chip tells the rest: 4 entries give "+1 more" and 10
  // give "+7 more". From 1 to 3 entries the chip reads "Details". A missing list and an empty one
  // look the same, with no cards and no chip.
  const struct {
    std::optional<std::size_t> count;
    std::size_t cards;
    std::optional<std::string> chip;
  } cases[] = {{std::nullopt, 0, std::nullopt},
               {0, 0, std::nullopt},
               {1, 1, "Details"},
               {3, 3, "Details"},
               {4, 3, "+1 more"},
               {10, 3, "+7 more"}};
  for (const auto& c : cases) {
    std::optional<std::vector<CodeCompliance>> list;
    if (c.count) list = std::vector<CodeCompliance>(*c.count);
    const auto look = complianceListLook(list);
    // A missing list is labelled 99 in the failure output, a count that no row uses.
    EXPECT_EQ(look.cards, c.cards) << c.count.value_or(99);
    EXPECT_EQ(look.chipText, c.chip) << c.count.value_or(99);
  }
}

TEST(DamageItemDetailsRulesTest, TheCategoryBadgeKeepsARawCategoryAndColoursIt) {
  // The raw category is kept as written when no typed one exists. A typed category replaces it and
  // is shown in capitals, and "General" is the fallback when both are missing.
  EXPECT_EQ(complianceCategoryText(std::nullopt, "Plumbing"), "Plumbing");
  EXPECT_EQ(complianceCategoryColor("Plumbing"), 0xFF06B6D4u);
  EXPECT_EQ(complianceCategoryText(ComplianceCategory::general, "Plumbing"), "GENERAL");
  EXPECT_EQ(complianceCategoryText(ComplianceCategory::specific, std::nullopt), "SPECIFIC");
  EXPECT_EQ(complianceCategoryText(std::nullopt, std::nullopt), "General");
  // Colours are found whatever the letter case, as "FIRE" and "electrical" show. The typed
  // categories' own texts and unknown ones such as "Roofing" have no colour.
  const struct {
    const char* text;
    std::optional<std::uint32_t> color;
  } colors[] = {{"Building", 0xFF3B82F6},      {"FIRE", 0xFFEF4444},     {"electrical", 0xFFF59E0B},
                {"Accessibility", 0xFF10B981}, {"energy", 0xFFF97316},   {"GENERAL", std::nullopt},
                {"SPECIFIC", std::nullopt},    {"Roofing", std::nullopt}};
  for (const auto& c : colors) EXPECT_EQ(complianceCategoryColor(c.text), c.color) << c.text;
}

TEST(DamageItemDetailsRulesTest, TheStatusBadgeFollowsTheTypedThenTheRawStatus) {
  // The two statuses disagree on purpose, to show that the typed one wins. The raw text is read
  // next, also in lower case.
  EXPECT_EQ(complianceStatusOf(ComplianceStatus::compliant, "NON_COMPLIANT"), ComplianceStatus::compliant);
  EXPECT_EQ(complianceStatusOf(std::nullopt, "non_compliant"), ComplianceStatus::nonCompliant);
  EXPECT_EQ(complianceStatusOf(std::nullopt, std::nullopt), std::nullopt);
  EXPECT_EQ(complianceStatusColor(ComplianceStatus::compliant), 0xFF10B981u);
  // A known status can still lack a colour of its own, so callers must handle the empty result.
  EXPECT_EQ(complianceStatusColor(ComplianceStatus::nonCompliant), std::nullopt);
  EXPECT_EQ(complianceStatusColor(ComplianceStatus::required), 0xFFF59E0Bu);
}

TEST(DamageItemDetailsRulesTest, DescriptionsPastFiftyCharactersAreCut) {
  // Exactly 50 characters is the longest text left whole. One more and the first 50 are kept, with
  // three dots added after them.
  const std::string fifty(50, 'a');
  EXPECT_EQ(complianceDescriptionText(fifty, std::nullopt), fifty);
  EXPECT_EQ(complianceDescriptionText(fifty + "b", std::nullopt), fifty + "...");
  // Length is counted in characters, not bytes. Each accented letter takes two bytes in UTF-8, so
  // this is 51 characters in 53 bytes; cutting after 50 bytes would split the first accented
  // letter in half.
  const std::string wide = std::string(49, 'a') + "\u00e9\u00e9";
  EXPECT_EQ(complianceDescriptionText(wide, std::nullopt), std::string(49, 'a') + "\u00e9...");
  EXPECT_EQ(complianceDescriptionText(std::nullopt, "Raw text"), "Raw text");
  // The literal "No description" is treated as a placeholder and hidden, just like a missing text.
  for (const std::optional<std::string>& hidden :
       {std::optional<std::string>(""), std::optional<std::string>("No description"), std::optional<std::string>()}) {
    EXPECT_EQ(complianceDescriptionText(hidden, std::nullopt), std::nullopt) << hidden.value_or("none");
  }
}

}  // namespace
}  // namespace tessarel::damage_item_details_rules_test
