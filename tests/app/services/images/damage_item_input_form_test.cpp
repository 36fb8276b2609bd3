/*
 * Checks the form for creating or editing a damage item, from its opening values through
 * confirmation to the texts and keys of its dialog. The form opens from an item, or from a null
 * pointer for a new one, and confirming returns a variant that holds either the trimmed data or
 * the reason for refusal. Missing or unusable stored values are replaced with defaults when the
 * form opens, so they reach the confirmed data as well. The remaining tests fix the labels,
 * colours and key handling around the form.
 */
#include "app/services/images/damage_item_input_form.h"

#include <gtest/gtest.h>

namespace tessarel::damage_item_input_form_test {
namespace {

// The default form already has a name but lacks a description, so this one addition makes it ready
// to confirm.
DamageItemFormValues filled() {
  DamageItemFormValues values = initialDamageItemForm(nullptr);
  values.descriptionMarkdown = "Water stain on the ceiling";
  return values;
}

TEST(DamageItemInputFormTest, ANewItemOpensWithTheDefaults) {
  const DamageItemFormValues values = initialDamageItemForm(nullptr);
  EXPECT_EQ(values.name, "New Damage Item");
  EXPECT_EQ(values.descriptionMarkdown, "");
  EXPECT_EQ(values.materials, "");
  // Type and severity open with a choice already made, while cause and payout type start without
  // one.
  EXPECT_EQ(values.damageType, DamageType::impact);
  EXPECT_EQ(values.damageCause, std::nullopt);
  EXPECT_EQ(values.severity, "Medium");
  EXPECT_EQ(values.policyPayoutType, std::nullopt);
}

TEST(DamageItemInputFormTest, AnEditedItemOpensWithItsValues) {
  // Each value differs from the default, so a field that was not copied from the item would show
  // up here.
  DamageItem item("dmg-1");
  item.name = "Roof leak";
  item.description = "**Wet** insulation";
  item.materials = "Insulation";
  item.damageType = DamageType::moistureWater;
  item.damageCause = DamageCause::gradual;
  item.severity = "High";
  item.policyPayoutType = PolicyPayoutType::sudden;
  const DamageItemFormValues values = initialDamageItemForm(&item);
  EXPECT_EQ(values.name, "Roof leak");
  EXPECT_EQ(values.descriptionMarkdown, "**Wet** insulation");
  EXPECT_EQ(values.materials, "Insulation");
  EXPECT_EQ(values.damageType, DamageType::moistureWater);
  EXPECT_EQ(values.damageCause, DamageCause::gradual);
  EXPECT_EQ(values.severity, "High");
  EXPECT_EQ(values.policyPayoutType, PolicyPayoutType::sudden);
}

// Levels are matched with their exact letter case, so "medium" and "HIGH" are no better than
// "Severe" and fall back to "Medium". "HIGH" is therefore lowered, not converted to "High".
TEST(DamageItemInputFormTest, SeveritiesOutsideTheFourLevelsAndMissingValuesOpenAsTheDefaults) {
  for (const std::optional<std::string>& severity :
       {std::optional<std::string>("medium"), std::optional<std::string>("HIGH"), std::optional<std::string>("Severe"),
        std::optional<std::string>()}) {
    DamageItem item("dmg-2");
    item.severity = severity;
    // A description of spaces opens as empty text, and the name and type left unset on this item
    // open as the defaults for a new one.
    item.description = "   ";
    const DamageItemFormValues values = initialDamageItemForm(&item);
    EXPECT_EQ(values.severity, "Medium") << severity.value_or("none");
    EXPECT_EQ(values.damageType, DamageType::impact);
    EXPECT_EQ(values.name, "New Damage Item");
    EXPECT_EQ(values.descriptionMarkdown, "");
    // The copy gets a description because confirmation would otherwise be refused. It then shows
    // that the replacement severity, not the stored one, is what gets saved.
    auto values2 = values;
    values2.descriptionMarkdown = "x";
    const auto result = confirmDamageItemForm(values2);
    ASSERT_TRUE(std::holds_alternative<DamageItemData>(result));
    EXPECT_EQ(std::get<DamageItemData>(result).severity, "Medium");
    EXPECT_EQ(std::get<DamageItemData>(result).damageType, DamageType::impact);
  }
}

TEST(DamageItemInputFormTest, ConfirmTrimsAndDropsBlankMaterials) {
  // Materials are optional, so blank text becomes no value instead of a refusal. "Paint, Flooring"
  // stays one string; it is trimmed at its ends but not split at the comma.
  const struct {
    const char* materials;
    std::optional<std::string> expected;
  } cases[] = {
      {"", std::nullopt}, {"   ", std::nullopt}, {"  Drywall  ", "Drywall"}, {"Paint, Flooring", "Paint, Flooring"}};
  for (const auto& c : cases) {
    DamageItemFormValues values = filled();
    values.name = "  Ceiling stain ";
    // Line breaks are trimmed along with spaces.
    values.descriptionMarkdown = "\n Water stain \n";
    values.materials = c.materials;
    const auto result = confirmDamageItemForm(values);
    ASSERT_TRUE(std::holds_alternative<DamageItemData>(result));
    const auto& data = std::get<DamageItemData>(result);
    EXPECT_EQ(data.name, "Ceiling stain");
    EXPECT_EQ(data.description, "Water stain");
    EXPECT_EQ(data.materials, c.expected) << c.materials;
  }
}

TEST(DamageItemInputFormTest, ConfirmIsRefusedWithoutANameOrADescription) {
  // The name is checked first: with both fields blank, the second row is refused for its name. The
  // default "New Damage Item" counts as a name, so the third row fails on its description alone.
  const struct {
    const char* name;
    const char* description;
    DamageItemFormRefusal refusal;
    const char* text;
  } cases[] = {
      {"", "text", DamageItemFormRefusal::nameMissing, "Please enter an issue name"},
      {"   ", "", DamageItemFormRefusal::nameMissing, "Please enter an issue name"},
      {"New Damage Item", "", DamageItemFormRefusal::descriptionMissing, "Please enter a description"},
      {"Leak", " \n\t ", DamageItemFormRefusal::descriptionMissing, "Please enter a description"},
  };
  for (const auto& c : cases) {
    DamageItemFormValues values = initialDamageItemForm(nullptr);
    // This overwrites the default name; without it the rows with a blank name would be refused for
    // their description or accepted.
    values.name = c.name;
    values.descriptionMarkdown = c.description;
    const auto result = confirmDamageItemForm(values);
    ASSERT_TRUE(std::holds_alternative<DamageItemFormRefusal>(result)) << c.name;
    EXPECT_EQ(std::get<DamageItemFormRefusal>(result), c.refusal);
    EXPECT_EQ(refusalText(c.refusal), c.text);
  }
}

TEST(DamageItemInputFormTest, ClearedChoicesConfirmAsNone) {
  DamageItemFormValues values = filled();
  values.damageCause = DamageCause::accidental;
  values.policyPayoutType = PolicyPayoutType::gradual;
  // Clearing a choice must leave no value, neither the earlier one nor a default.
  values.damageCause.reset();
  values.policyPayoutType.reset();
  const auto data = std::get<DamageItemData>(confirmDamageItemForm(values));
  EXPECT_EQ(data.damageCause, std::nullopt);
  EXPECT_EQ(data.policyPayoutType, std::nullopt);
}

TEST(DamageItemInputFormTest, TextsFollowTheMode) {
  // False selects the texts for creating and true those for editing.
  const auto creating = damageItemDialogTexts(false);
  EXPECT_EQ(creating.title, "New Damage Item");
  EXPECT_EQ(creating.subtitle, "Provide details for the issue in the selected area");
  EXPECT_EQ(creating.keyboardHint, "Press Esc to cancel \u2022 Enter to create");
  EXPECT_EQ(creating.confirmLabel, "Create Issue");
  const auto editing = damageItemDialogTexts(true);
  EXPECT_EQ(editing.title, "Edit Damage Item");
  EXPECT_EQ(editing.subtitle, "Update the details for this issue");
  EXPECT_EQ(editing.keyboardHint, "Press Esc to cancel \u2022 Enter to save");
  EXPECT_EQ(editing.confirmLabel, "Save Changes");
}

TEST(DamageItemInputFormTest, TheAreaBadgeShowsOneDecimal) {
  // The sides are differences between edges: 35.5 - 10 gives 25.5 and 30 - 20 gives 10.0. One
  // decimal is shown even for whole numbers.
  EXPECT_EQ(areaBadgeText(std::vector<double>{10, 20, 35.5, 30}), "Area: 25.5% \u00d7 10.0%");
  EXPECT_EQ(areaBadgeText(std::vector<double>{0, 0, 100, 100}), "Area: 100.0% \u00d7 100.0%");
  EXPECT_EQ(areaBadgeText(std::nullopt), std::nullopt);
  // A list without four numbers has no area to show and is treated like a missing box.
  EXPECT_EQ(areaBadgeText(std::vector<double>{1, 2, 3}), std::nullopt);
}

TEST(DamageItemInputFormTest, ChoicesReadAsTheUserSeesThem) {
  std::vector<std::string> causes;
  // Both lists follow the order of values(), so reordering the choices changes what the user sees.
  // Causes are shown as bare identifiers such as wearAndTear, while types have readable names.
  for (DamageCause cause : DamageCause::values()) causes.emplace_back(damageCauseChoiceLabel(cause));
  EXPECT_EQ(causes, (std::vector<std::string>{"accidental", "wearAndTear", "gradual", "maintenance"}));
  std::vector<std::string> types;
  for (DamageType type : DamageType::values()) types.push_back(type.toString());
  EXPECT_EQ(types, (std::vector<std::string>{"Abrasion", "Impact", "Expansion & Contraction", "Moisture & Water",
                                             "Temperature", "Chemical", "Fire"}));
  EXPECT_EQ(severityDotColor("Low"), 0xFF10B981u);
  EXPECT_EQ(severityDotColor("Medium"), 0xFFF59E0Bu);
  EXPECT_EQ(severityDotColor("High"), 0xFFEF4444u);
  // "Critical" shares its colour with "High", so the dot alone does not tell the two apart.
  EXPECT_EQ(severityDotColor("Critical"), 0xFFEF4444u);
}

TEST(DamageItemInputFormTest, EscapeCancelsAndEnterConfirmsExceptInTheDescription) {
  // Enter confirms unless the description has the focus, where it is passed on so that the text
  // field can handle it. Escape cancels from either place. Repeats from a held key are passed on,
  // so holding Enter or Escape does not trigger the action again.
  const struct {
    DialogKey key;
    bool repeat;
    bool description;
    DialogKeyAction action;
  } cases[] = {
      {DialogKey::escape, false, false, DialogKeyAction::cancel},
      {DialogKey::escape, false, true, DialogKeyAction::cancel},
      {DialogKey::enter, false, false, DialogKeyAction::confirm},
      {DialogKey::enter, false, true, DialogKeyAction::passOn},
      {DialogKey::enter, true, false, DialogKeyAction::passOn},
      {DialogKey::escape, true, false, DialogKeyAction::passOn},
      {DialogKey::other, false, false, DialogKeyAction::passOn},
  };
  for (const auto& c : cases) {
    // The failing row is identified by its key number followed by the two flags, since the cases
    // have no labels.
    EXPECT_EQ(damageItemDialogKeyAction(c.key, c.repeat, c.description), c.action)
        << static_cast<int>(c.key) << c.repeat << c.description;
  }
}

}  // namespace
}  // namespace tessarel::damage_item_input_form_test
