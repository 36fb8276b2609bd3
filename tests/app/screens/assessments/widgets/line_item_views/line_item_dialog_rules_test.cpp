// What the details view and the line-item dialogs decide without a window: unit suggestions, the code compliance
// section and its add form, the add and edit forms.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/add_line_item_form.h"
#include "app/screens/assessments/widgets/line_item_views/edit_line_item_form.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_code_compliance_rules.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_details_sections.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_unit_suggestions.h"
#include "shared/src/models/line_item.h"
#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_dialog_rules_test {
namespace {

using test::itemFrom;
using Units = std::vector<std::string>;

// Matching trims the typed text, ignores case and looks anywhere inside a unit, so "l" finds both
// "lm" and "L". The system picks the list first: "sqft" typed under metric finds nothing, although
// imperial has that unit.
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
  // The expected order is part of the check, because comparing vectors compares positions.
  // Reordering the imperial list breaks this line even when the same thirteen units remain.
  const Units imperial{"each", "ft", "sqft", "in", "yd", "cuft", "lb", "gal", "hours", "section", "sum", "%", "no"};
  EXPECT_EQ(lineItemUnitSuggestionsForSystem("", std::string_view("Imperial")), imperial);
  // Without a system the list has twelve units, one fewer than imperial, so the size tells which
  // list was used.
  EXPECT_EQ(lineItemUnitSuggestionsForSystem("  ", std::nullopt).size(), 12u);
  // The system name is compared without regard to case but is not trimmed: "Imperial" gives
  // thirteen units, while " imperial" with a leading blank gives the twelve-unit list. Both lists
  // can start with "each", so the size on the next line is what separates them.
  EXPECT_EQ(lineItemUnitSuggestionsForSystem("", std::string_view(" imperial")).front(), "each");
  EXPECT_EQ(lineItemUnitSuggestionsForSystem("", std::string_view(" imperial")).size(), 12u);
}

namespace rules = LineItemCodeComplianceRules;

// The limit is inclusive: fifty characters come back unchanged, and the fifty-first is replaced by
// three dots, so a cut excerpt is longer than the limit itself.
TEST(LineItemCodeComplianceRulesTest, CardsCutDescriptionsAfterFiftyCharacters) {
  const std::string fifty(50, 'a');
  EXPECT_EQ(rules::descriptionExcerpt(fifty), fifty);
  EXPECT_EQ(rules::descriptionExcerpt(fifty + "b"), fifty + "...");
  EXPECT_EQ(rules::descriptionExcerpt(""), "");
  // Fifty two-byte letters are whole; the fifty-first is never split.
  std::string wide;
  // In UTF-8 this builds 100 bytes for 50 letters. A limit counted in bytes would cut the text
  // after 25 letters and fail the next check.
  for (int i = 0; i < 50; ++i) wide += "é";
  EXPECT_EQ(rules::descriptionExcerpt(wide), wide);
  EXPECT_EQ(rules::descriptionExcerpt(wide + "é"), wide + "...");
}

// A missing category shows the same badge as an explicit general one, so the badge cannot tell the
// two apart; the stored entry can, since it leaves the key out.
TEST(LineItemCodeComplianceRulesTest, BadgesAndTheLinkFollowTheEntries) {
  EXPECT_EQ(rules::categoryBadge(std::nullopt), "GENERAL");
  EXPECT_EQ(rules::categoryBadge(ComplianceCategory::general), "GENERAL");
  EXPECT_EQ(rules::categoryBadge(ComplianceCategory::specific), "SPECIFIC");
  EXPECT_EQ(rules::linkText(1), "Details");
  EXPECT_EQ(rules::linkText(3), "Details");
  // Up to three entries the link reads "Details"; beyond that it counts the entries past the
  // third, so 4 gives 4 - 3 = 1 and 5 gives 2.
  EXPECT_EQ(rules::linkText(4), "+1 more");
  EXPECT_EQ(rules::linkText(5), "+2 more");
  ASSERT_EQ(rules::categoryChoices().size(), 3u);
  EXPECT_STREQ(rules::categoryChoices().front().label, "Not specified");
  ASSERT_EQ(rules::statusChoices().size(), 4u);
  // Index and value are checked together because a label moved without its value would store a
  // different status from the one the user picked.
  EXPECT_STREQ(rules::statusChoices()[2].label, "Non-Compliant");
  EXPECT_EQ(rules::statusChoices()[2].value, ComplianceStatus::nonCompliant);
}

TEST(LineItemCodeComplianceRulesTest, TheCodeIsRequiredAfterTrimming) {
  // Tabs and line breaks count as blanks too, so a code made of them is refused just like an empty
  // one.
  for (const char* code : {"", "   ", "\t\n"}) EXPECT_EQ(rules::codeError(code), "Code is required") << code;
  for (const char* code : {"E2", " B1 "}) EXPECT_EQ(rules::codeError(code), std::nullopt) << code;
}

TEST(LineItemCodeComplianceRulesTest, TheEntryIsTrimmedAndABlankDescriptionLeavesNoKey) {
  // The second argument becomes the entry's id as decimal text. This number does not fit in 32
  // bits, so narrowing it anywhere on the way would change the id.
  const auto entry = rules::buildEntry({"  E2/AS1  ", "   ", std::nullopt, ComplianceStatus::required}, 1767000000123);
  // Comparing the whole object also proves absence: a blank description and an unset category must
  // leave no key, not an empty string or null.
  EXPECT_EQ(entry.toJson(), Json::parse(R"({"id":"1767000000123","code":"E2/AS1","status":"REQUIRED"})"));
  const auto described = rules::buildEntry({"B1", " Structure ", ComplianceCategory::specific, std::nullopt}, 7);
  EXPECT_EQ(described.toJson(),
            Json::parse(R"({"id":"7","code":"B1","description":"Structure","category":"SPECIFIC"})"));
}

// The update carries the full list, old entries first, since it replaces the value under the
// codeCompliances key. An update holding just the new entry would drop the one with id 1.
TEST(LineItemCodeComplianceRulesTest, AnAddedEntryIsShownFromThePendingCopyAndTheRecordStaysAsItWas) {
  const auto item = itemFrom(R"({"id":"li","codeCompliances":[{"id":"1","code":"E2"}]})");
  LineItemCompliancePending pending;
  const Json update = pending.add(*item, rules::buildEntry({"B1", "", std::nullopt, std::nullopt}, 9));
  EXPECT_EQ(update, Json::parse(R"({"codeCompliances":[{"id":"1","code":"E2"},{"id":"9","code":"B1"}]})"));
  ASSERT_EQ(item->codeCompliances->size(), 1u);  // the host's rollback finds its own record untouched
  EXPECT_EQ(pending.shown(*item).size(), 2u);
  // Once the host reports a changed item, the pending copy is dropped and the record counts again.
  // The record here still has one entry, so the shown list falls from two back to one.
  pending.itemChanged();
  EXPECT_EQ(pending.shown(*item).size(), 1u);
}

// A record without the list is treated as an empty one for showing and adding, yet the record
// itself must still have no list afterwards.
TEST(LineItemCodeComplianceRulesTest, TheFirstEntryOfAMissingListReportsAOneEntryList) {
  const auto item = itemFrom(R"({"id":"li"})");
  LineItemCompliancePending pending;
  EXPECT_TRUE(pending.shown(*item).empty());
  const Json update = pending.add(*item, rules::buildEntry({"B1", "", std::nullopt, std::nullopt}, 9));
  EXPECT_EQ(update, Json::parse(R"({"codeCompliances":[{"id":"9","code":"B1"}]})"));
  EXPECT_FALSE(item->codeCompliances.has_value());
  // The second add has to build on the pending copy. The record still has no list, so starting
  // from it would report B2 alone and lose B1.
  const Json second = pending.add(*item, rules::buildEntry({"B2", "", std::nullopt, std::nullopt}, 10));
  EXPECT_EQ(second["codeCompliances"].size(), 2u);
}

// The opening texts already pass the number and unit rules; name is empty, so validation still
// stops a save until the user fills it in.
TEST(AddLineItemFormTest, OpensWithOneEachOfMaterialAndZeroes) {
  const AddLineItemForm form;
  EXPECT_EQ(form.quantity, "1");
  EXPECT_EQ(form.unit, "each");
  EXPECT_EQ(form.type, LineItemType::MATERIAL);
  for (const auto* text : {&form.unitPrice, &form.margin, &form.markup, &form.discount}) EXPECT_EQ(*text, "0");
  EXPECT_EQ(form.name, "");
  ASSERT_EQ(AddLineItemForm::typeChoices().size(), 9u);
  // Positions are fixed here because the edit form is expected to show the same label at the same
  // index, with an extra type added after these nine.
  EXPECT_STREQ(AddLineItemForm::typeChoices()[7].label, "Site Service");
  EXPECT_EQ(AddLineItemForm::typeChoices().back().type, LineItemType::GROUP);
}

// This filter judges text while it is being typed, so it must let through unfinished input such as
// "", "12." and ".". Refusing these would make it impossible to clear a field or to start with a
// point; validation deals with what is left over.
TEST(AddLineItemFormTest, NumberFieldsTakeDigitsAndOnePoint) {
  for (const char* text : {"", "0", "12", "12.", ".5", ".", "007.250"})
    EXPECT_TRUE(AddLineItemForm::acceptsNumberText(text)) << text;
  for (const char* text : {"-1", "1.2.3", "1e5", "1,5", " 1", "+2", "..", "a"})
    EXPECT_FALSE(AddLineItemForm::acceptsNumberText(text)) << text;
}

// Each row names a field and its error slot through member pointers, so one loop covers every
// rule. An empty number is "Required", while a lone point is not empty but has no value, so it
// gets the field's range message. Margin excludes 100 and discount includes it.
TEST(AddLineItemFormTest, ValidationMessagesFollowEachFieldsRule) {
  const struct {
    const char* label;
    std::string AddLineItemForm::*field;
    const char* text;
    std::optional<std::string> AddLineItemForm::Errors::*error;
    std::optional<std::string> expected;
  } cases[] = {
      {"quantity 0", &AddLineItemForm::quantity, "0", &AddLineItemForm::Errors::quantity, "Must be > 0"},
      {"quantity empty", &AddLineItemForm::quantity, "", &AddLineItemForm::Errors::quantity, "Required"},
      {"quantity point", &AddLineItemForm::quantity, ".", &AddLineItemForm::Errors::quantity, "Must be > 0"},
      {"quantity 0.5", &AddLineItemForm::quantity, "0.5", &AddLineItemForm::Errors::quantity, std::nullopt},
      {"price 0", &AddLineItemForm::unitPrice, "0", &AddLineItemForm::Errors::unitPrice, std::nullopt},
      {"price empty", &AddLineItemForm::unitPrice, "", &AddLineItemForm::Errors::unitPrice, "Required"},
      {"price point", &AddLineItemForm::unitPrice, ".", &AddLineItemForm::Errors::unitPrice, "Must be >= 0"},
      {"margin 100", &AddLineItemForm::margin, "100", &AddLineItemForm::Errors::margin, "Must be 0\u2013<100"},
      {"margin 99.99", &AddLineItemForm::margin, "99.99", &AddLineItemForm::Errors::margin, std::nullopt},
      {"margin point", &AddLineItemForm::margin, ".", &AddLineItemForm::Errors::margin, "Must be 0\u2013<100"},
      {"markup point", &AddLineItemForm::markup, ".", &AddLineItemForm::Errors::markup, "Must be >= 0"},
      {"markup empty", &AddLineItemForm::markup, "", &AddLineItemForm::Errors::markup, "Required"},
      {"discount 100", &AddLineItemForm::discount, "100", &AddLineItemForm::Errors::discount, std::nullopt},
      {"discount 100.5", &AddLineItemForm::discount, "100.5", &AddLineItemForm::Errors::discount, "Must be 0-100"},
      {"discount point", &AddLineItemForm::discount, ".", &AddLineItemForm::Errors::discount, "Must be 0-100"},
      // One rule with the grid and the edit dialog: blanks are no name.
      {"name spaces", &AddLineItemForm::name, "   ", &AddLineItemForm::Errors::name, "Name is required"},
      {"name empty", &AddLineItemForm::name, "", &AddLineItemForm::Errors::name, "Name is required"},
      {"description empty", &AddLineItemForm::description, "", &AddLineItemForm::Errors::description,
       "Description is required"},
      {"unit empty", &AddLineItemForm::unit, "", &AddLineItemForm::Errors::unit, "Unit is required"},
  };
  for (const auto& c : cases) {
    AddLineItemForm form;
    // Name and description start empty and would fail by themselves, so they are filled before the
    // row's field is set. The order matters: the name and description rows must overwrite these
    // values.
    form.name = "Studs";
    form.description = "Pine";
    form.*c.field = c.text;
    const auto errors = form.validate();
    EXPECT_EQ(errors.*c.error, c.expected) << c.label;
    // Since the rest of the form is valid, any() must agree with the one expected error. This
    // catches a rule that also reports on a neighbouring field.
    EXPECT_EQ(errors.any(), c.expected.has_value()) << c.label;
  }
}

// The cost is price times quantity, divided by one minus the margin, then reduced by the discount:
// 10 * 4 / 0.8 = 50, and half of that is 25. Adding 20 percent on top would give 48 instead. The
// markup of 900 must have no effect.
TEST(AddLineItemFormTest, TheCostLeavesMarkupOutAndIsZeroFromAFullMargin) {
  AddLineItemForm form;
  form.unitPrice = "10";
  form.quantity = "4";
  form.margin = "20";
  form.markup = "900";
  EXPECT_DOUBLE_EQ(form.totalCost(), 50);
  form.discount = "50";
  EXPECT_DOUBLE_EQ(form.totalCost(), 25);
  form.discount = "100";
  EXPECT_DOUBLE_EQ(form.totalCost(), 0);
  form.discount = "0";
  // A margin of 100 would make the divisor zero. The cost is then 0 rather than infinity, so the
  // dialog can show a figure while the field is still invalid.
  form.margin = "100";
  EXPECT_DOUBLE_EQ(form.totalCost(), 0);
  // A lone point counts as no margin, which leaves the plain 10 * 4 = 40.
  form.margin = ".";
  EXPECT_DOUBLE_EQ(form.totalCost(), 40);
}

// Choosing a type replaces the unit even if the user typed another one, so "m2" becomes "hours"
// and "kg" becomes "each". Code that sets both must select the type first.
TEST(AddLineItemFormTest, ChoosingATypeResetsTheUnitAndThePriceLabel) {
  AddLineItemForm form;
  form.unit = "m2";
  form.selectType(LineItemType::LABOUR);
  EXPECT_EQ(form.unit, "hours");
  EXPECT_EQ(AddLineItemForm::priceLabel(form.type), "Hourly Rate");
  form.selectType(LineItemType::OVERHEAD);
  EXPECT_EQ(form.unit, "%");
  EXPECT_EQ(AddLineItemForm::priceLabel(form.type), "Unit Price");
  form.unit = "kg";
  form.selectType(LineItemType::EQUIPMENT);
  EXPECT_EQ(form.unit, "each");
}

TEST(AddLineItemFormTest, TheParentImpactAddsTheNewItemToTheCostedChildren) {
  // The blank parent name makes the dialog fall back to a general label, and the two children cost
  // 100 and 50, so the sum before the addition is 150.
  const auto parent = itemFrom(R"({"id":"p","name":"  ","lineItemType":"GROUP","childLineItems":[
      {"id":"a","lineItemType":"MATERIAL","unitPrice":100,"quantity":1},
      {"id":"b","lineItemType":"LABOUR","unitPrice":50,"quantity":1}]})");
  AddLineItemForm form;
  // Quantity stays at its opening "1" and margin and discount at "0", so the new item costs
  // exactly its price of 30.
  form.unitPrice = "30";
  auto impact = form.parentImpact(*parent);
  EXPECT_EQ(impact.name, "Parent line item");
  EXPECT_EQ(AddLineItemForm::moneyText("$", impact.before), "$150.00");
  EXPECT_EQ(AddLineItemForm::moneyText("$", impact.after), "$180.00");
  EXPECT_DOUBLE_EQ(impact.change, 30);
  // A product is not costed, so the same price of 30 now adds nothing to the parent.
  form.selectType(LineItemType::PRODUCT);
  impact = form.parentImpact(*parent);
  EXPECT_DOUBLE_EQ(impact.after, 150);
  EXPECT_EQ(impact.change, 0);
  // The comparison above treats 0 and -0 as equal; the text check makes sure that no minus sign is
  // shown for an unchanged parent.
  EXPECT_EQ(AddLineItemForm::moneyText("$", impact.change), "$0.00");
}

// With no children the parent's cost is its own 80. The first child takes the place of that figure
// instead of adding to it, so a new item at 80 means no change, not plus 80.
TEST(AddLineItemFormTest, AChildlessParentChangesFromItsOwnCostToTheNewItems) {
  const auto parent = itemFrom(R"({"id":"p","name":" Framing ","cost":80})");
  AddLineItemForm form;
  form.unitPrice = "80.004";
  const auto impact = form.parentImpact(*parent);
  EXPECT_EQ(impact.name, "Framing");
  EXPECT_DOUBLE_EQ(impact.before, 80);
  // The comparison is exact on purpose: keeping 80.004 unrounded would leave a difference of 0.004
  // and show a change that the money texts cannot display.
  EXPECT_EQ(impact.change, 0);  // the typed price is read to whole cents
}

// Amounts get two decimals, so 1234567.891 ends in .89. The sign is placed first because
// formatting the number after the symbol would give "$-12.50".
TEST(AddLineItemFormTest, MoneyTextPutsTheSignBeforeTheSymbolAndNeverGroups) {
  EXPECT_EQ(AddLineItemForm::moneyText("$", -12.5), "-$12.50");
  EXPECT_EQ(AddLineItemForm::moneyText("$", 0), "$0.00");
  EXPECT_EQ(AddLineItemForm::moneyText("\u20ac", 1234567.891), "\u20ac1234567.89");
}

TEST(AddLineItemFormTest, TheBuiltItemKeepsTheTextsAsTypedAndFractions) {
  AddLineItemForm form;
  form.name = " Studs ";
  form.description = "Pine 90x45";
  form.quantity = "12";
  form.unitPrice = "4.5";
  form.margin = "25";
  form.markup = "33.33";
  form.discount = "10";
  // Selecting the type sets the unit to "hours", which the built item must carry over.
  form.selectType(LineItemType::LABOUR);
  const LineItem item = form.buildItem(1767000000123);
  EXPECT_EQ(item.id, "1767000000123");
  // The outer blanks stay in the built name, although validation ignores them when it decides
  // whether a name is present. The edit form differs: it trims a changed name before sending it.
  EXPECT_EQ(item.name, " Studs ");
  EXPECT_EQ(item.lineItemType, "LABOUR");
  EXPECT_EQ(item.unit, "hours");
  EXPECT_EQ(item.quantity, 12);
  EXPECT_EQ(item.unitPrice, 4.5);
  // The form holds percentages and the item holds fractions, so 25 becomes 0.25 and 10 becomes
  // 0.1.
  EXPECT_EQ(item.margin, 0.25);
  EXPECT_EQ(item.discount, 0.1);
  EXPECT_EQ(item.description, "Pine 90x45");
  EXPECT_TRUE(item.childLineItems.empty());
}

// Missing texts are filled from elsewhere: the name from materialName, the unit from the type,
// which is read in any case. The markup is derived from the margin, 0.25 / 0.75 = 33.33 percent.
TEST(EditLineItemFormTest, OpensWithTheItemsTexts) {
  const auto item = itemFrom(R"({"id":"a","materialName":"Gib 13mm","description":"Lining","quantity":1,
      "unitPrice":18.5,"margin":0.25,"discount":0.1,"lineItemType":"labour"})");
  const EditLineItemForm form(*item);
  EXPECT_EQ(form.name, "Gib 13mm");
  EXPECT_EQ(form.quantity, "1.0");
  EXPECT_EQ(form.unit, "hours");
  EXPECT_EQ(form.unitPrice, "18.5");
  EXPECT_EQ(form.margin, "25.0");
  EXPECT_EQ(form.markup, "33.33");
  EXPECT_EQ(form.discount, "10.0");
  EXPECT_EQ(form.selectedType, LineItemType::LABOUR);
  // An empty unit is a stored value and stays empty; the default applies when the key is absent,
  // as in the item above.
  const EditLineItemForm bare(*itemFrom(R"({"id":"b","unit":""})"));
  EXPECT_EQ(bare.quantity, "");
  EXPECT_EQ(bare.unit, "");
  EXPECT_EQ(bare.totalCost, "0.0");
  EXPECT_EQ(bare.margin, "0.0");
  EXPECT_EQ(bare.markup, "0");
}

// The patch compares the form with what the record really holds, so a value filled in on opening
// counts as a difference and is sent. A missing margin also opens as "0.0", but that text alone
// must not add a margin key.
TEST(EditLineItemFormTest, AnUntouchedSaveSendsOnlyWhatTheItemLacks) {
  const struct {
    const char* label;
    const char* json;
    const char* patch;
  } cases[] = {
      {"complete", R"({"id":"a","name":"Studs","unit":"m","lineItemType":"MATERIAL","quantity":3,"unitPrice":0.1,
          "margin":0.07,"discount":0.15})",
       "{}"},
      {"material name", R"({"id":"a","materialName":"Gib","unit":"m","lineItemType":"MATERIAL"})", R"({"name":"Gib"})"},
      {"default unit", R"({"id":"a","name":"Studs","lineItemType":"LABOUR"})", R"({"unit":"hours"})"},
      {"lower-case type", R"({"id":"a","name":"Studs","unit":"m","lineItemType":"labour"})",
       R"({"lineItemType":"LABOUR"})"},
      {"no type", R"({"id":"a","name":"Studs","unit":"m"})", R"({"lineItemType":"MATERIAL"})"},
  };
  // The complete row guards the trip from number to text and back. In binary arithmetic 0.07 * 100
  // is slightly more than 7, and such a remainder must not turn an untouched margin into a change.
  for (const auto& c : cases) {
    const auto item = itemFrom(c.json);
    const EditLineItemForm form(*item);
    const auto outcome = form.prepareSave();
    EXPECT_EQ(outcome.error, std::nullopt) << c.label;
    EXPECT_EQ(outcome.patch, Json::parse(c.patch)) << c.label;
  }
}

TEST(EditLineItemFormTest, ChangedFieldsAreSentTrimmedAndAsFractions) {
  const auto item = itemFrom(R"({"id":"a","name":"Studs","unit":"m","lineItemType":"MATERIAL","quantity":3,
      "unitPrice":2,"margin":0.1})");
  EditLineItemForm form(*item);
  form.name = "  Pine studs ";
  form.quantity = " 4 ";
  // The price accepts a currency sign and grouping commas. Quantity does not share this: "1,5" is
  // refused there, so the two fields cannot simply use the same parsing.
  form.unitPrice = "$1,234.50";
  form.margin = "20";
  form.discount = "15";
  form.unit = " lm ";
  const auto outcome = form.prepareSave();
  ASSERT_EQ(outcome.error, std::nullopt);
  EXPECT_EQ(outcome.patch, Json::parse(R"({"name":"Pine studs","quantity":4.0,"unit":"lm","unitPrice":1234.5,
      "margin":0.2,"discount":0.15})"));
  // A cleared number means the key is left out, not that zero or null is sent. The record keeps
  // its quantity of 3 and its price of 2, while the other changes still go through.
  form.discount = "";
  form.quantity = "";
  form.unitPrice = "";
  EXPECT_EQ(form.prepareSave().patch, Json::parse(R"({"name":"Pine studs","unit":"lm","margin":0.2})"));
}

TEST(EditLineItemFormTest, EveryFailureOfTheSaveChecksHasItsMessage) {
  const char* leaf = R"({"id":"a","name":"x","unit":"m","lineItemType":"MATERIAL"})";
  // The costed child is what makes this a group, which selects the quantity message that names the
  // group.
  const char* group = R"({"id":"g","name":"x","unit":"m","lineItemType":"GROUP","childLineItems":[
      {"id":"c","lineItemType":"MATERIAL","unitPrice":5,"quantity":1}]})";
  const struct {
    const char* json;
    std::string EditLineItemForm::*field;
    const char* text;
    const char* message;
  } cases[] = {
      {leaf, &EditLineItemForm::quantity, "1,5", "Enter a valid quantity"},
      {group, &EditLineItemForm::quantity, "0", "Group quantity must be greater than 0"},
      {leaf, &EditLineItemForm::unitPrice, "ten", "Enter a valid unit price"},
      {leaf, &EditLineItemForm::unitPrice, "-1", "Enter a valid unit price"},
      {leaf, &EditLineItemForm::totalCost, "x", "Enter a valid total cost"},
      {leaf, &EditLineItemForm::totalCost, "-3", "Enter a valid total cost"},
      {leaf, &EditLineItemForm::margin, "abc", "Enter a valid margin"},
      {leaf, &EditLineItemForm::margin, "100", "Margin must be below 100%"},
      {leaf, &EditLineItemForm::margin, "-5", "Margin must be below 100%"},
      // The rules of the grid and the add dialog hold here too.
      {leaf, &EditLineItemForm::quantity, "-2", "Quantity must be greater than 0"},
      {leaf, &EditLineItemForm::discount, "150", "Must be 0-100"},
      {leaf, &EditLineItemForm::discount, "abc", "Must be 0-100"},
      {leaf, &EditLineItemForm::name, "  ", "Name is required"},
  };
  for (const auto& c : cases) {
    const auto item = itemFrom(c.json);
    EditLineItemForm form(*item);
    form.*c.field = c.text;
    const auto outcome = form.prepareSave();
    EXPECT_EQ(outcome.error, c.message) << c.text;
    // A failed check returns an empty patch along with the message, so a refused save cannot pass
    // on some of the fields.
    EXPECT_TRUE(outcome.patch.empty()) << c.text;
  }
}

TEST(EditLineItemFormTest, AGroupSavesItsMarginAloneAndNeverItsDiscount) {
  const auto item = itemFrom(R"({"id":"g","name":"Frame","unit":"m","lineItemType":"GROUP","childLineItems":[
      {"id":"c","lineItemType":"MATERIAL","unitPrice":5,"quantity":1}]})");
  EditLineItemForm form(*item);
  ASSERT_TRUE(form.group());
  EXPECT_FALSE(form.discountEnabled());
  form.margin = "20";
  // A new margin together with a changed cost is refused for a group, even though each text is
  // valid by itself.
  form.totalCost = "90";
  EXPECT_EQ(form.prepareSave().error, "Save group margin separately from cost, quantity, or unit price");
  // A fresh form supplies the exact opening text, so the cost counts as untouched again and the
  // margin can be saved.
  form.totalCost = EditLineItemForm(*item).totalCost;
  // The discount of a group is disabled, so a leftover text here must neither raise an error nor
  // reach the patch.
  form.discount = "30";
  const auto outcome = form.prepareSave();
  EXPECT_EQ(outcome.error, std::nullopt);
  EXPECT_EQ(outcome.patch, Json::parse(R"({"margin":0.2})"));
}

// Having children is not enough to be a group: products are not costed, so this item keeps the
// rules of a single item, including an editable discount and its own quantity.
TEST(EditLineItemFormTest, ChildrenThatAreAllProductsMakeNoGroup) {
  const auto item = itemFrom(R"({"id":"p","name":"x","unit":"m","lineItemType":"MATERIAL","childLineItems":[
      {"id":"c","lineItemType":"PRODUCT"}]})");
  EditLineItemForm form(*item);
  EXPECT_FALSE(form.group());
  EXPECT_TRUE(form.discountEnabled());
  form.quantity = "0.5";
  EXPECT_EQ(form.prepareSave().patch, Json::parse(R"({"quantity":0.5})"));
}

// Task is added as a tenth choice while it is the selected type, after the usual nine, so the
// earlier positions do not move. Once another type is selected it disappears from the list and
// cannot be picked again there.
TEST(EditLineItemFormTest, ATaskIsOfferedLastUntilAnotherTypeIsChosen) {
  const auto item = itemFrom(R"({"id":"t","lineItemType":"TASK"})");
  EditLineItemForm form(*item);
  auto choices = form.typeChoices();
  ASSERT_EQ(choices.size(), 10u);
  EXPECT_STREQ(choices.back().label, "Task");
  EXPECT_STREQ(choices[7].label, "Site Service");
  form.selectedType = LineItemType::MATERIAL;
  EXPECT_EQ(form.typeChoices().size(), 9u);
}

TEST(EditLineItemFormTest, BusyRulesAndLiveChecks) {
  const auto item = itemFrom(R"({"id":"a"})");
  EditLineItemForm form(*item);
  EXPECT_FALSE(form.busy());
  // Rewriting the name makes the form busy but leaves margin and discount editable; saving locks
  // both.
  form.rewritingName = true;
  EXPECT_TRUE(form.busy());
  EXPECT_TRUE(form.marginEnabled());
  EXPECT_TRUE(form.discountEnabled());
  form.rewritingName = false;
  form.saving = true;
  EXPECT_FALSE(form.marginEnabled());
  EXPECT_FALSE(form.discountEnabled());
  // An empty margin gives no live error, so clearing the field while typing stays quiet. Text that
  // is not a number gets the range message, and markup has no upper limit at 400.
  EXPECT_EQ(EditLineItemForm::liveMarginError(""), std::nullopt);
  EXPECT_EQ(EditLineItemForm::liveMarginError("99.9"), std::nullopt);
  EXPECT_EQ(EditLineItemForm::liveMarginError("100"), "Must be 0\u2013<100");
  EXPECT_EQ(EditLineItemForm::liveMarginError("x"), "Must be 0\u2013<100");
  EXPECT_EQ(EditLineItemForm::liveMarkupError("-1"), "Must be >= 0");
  EXPECT_EQ(EditLineItemForm::liveMarkupError("400"), std::nullopt);
}

namespace details = LineItemDetailsSections;

// A missing name and an empty one are kept apart: the first gets a substitute title, the second is
// shown as it is.
TEST(LineItemDetailsSectionsTest, TheHeaderNamesUnnamedItemsButKeepsAnEmptyName) {
  EXPECT_EQ(details::title(*itemFrom(R"({"id":"a"})")), "Unnamed Line Item");
  EXPECT_EQ(details::title(*itemFrom(R"({"id":"a","name":""})")), "");
  EXPECT_EQ(details::idText(*itemFrom(R"({"id":"li-7"})")), "ID: li-7");
}

// Text is not trimmed here, unlike in the name and code checks: a single blank counts as content,
// so a warning made of blanks is still shown.
TEST(LineItemDetailsSectionsTest, BlanksAreContentAndAnEmptyWarningShowsNothing) {
  EXPECT_TRUE(details::hasContent(std::string(" ")));
  EXPECT_FALSE(details::hasContent(std::string()));
  EXPECT_FALSE(details::hasContent(std::nullopt));
  EXPECT_FALSE(details::showsWarning(*itemFrom(R"({"id":"a","warningMessage":""})")));
  EXPECT_TRUE(details::showsWarning(*itemFrom(R"({"id":"a","warningMessage":"  "})")));
}

TEST(LineItemDetailsSectionsTest, TheTextSectionsReadTheirFieldsAndReportTheSavedText) {
  ASSERT_EQ(details::textSections().size(), 4u);
  const auto item = itemFrom(R"({"id":"a","inclusions":"Fixings"})");
  // The sections are reached by position, so inserting one before inclusions would make this check
  // read another field.
  const auto& inclusions = details::textSections()[2];
  EXPECT_STREQ(inclusions.placeholder, "No inclusions available");
  EXPECT_EQ((*item).*inclusions.field, "Fixings");
  EXPECT_STREQ(details::textSections()[0].dialogTitle, "Edit Description");
  EXPECT_EQ(details::textUpdate(details::textSections()[0], "Pine"), Json::parse(R"({"description":"Pine"})"));
}

// The open state is kept by section title, not by item, and the flag passed in is the default for
// a title that was not toggled. One toggle opens Exclusions against its default, and a second
// closes it again.
TEST(LineItemDetailsSectionsTest, AnUnfoldedTitleStaysOpenForTheNextItem) {
  details::Unfolded unfolded;
  EXPECT_TRUE(unfolded.isOpen("Description", true));
  EXPECT_FALSE(unfolded.isOpen("Exclusions", false));
  unfolded.toggle("Exclusions");
  EXPECT_TRUE(unfolded.isOpen("Exclusions", false));  // whatever item is shown next
  unfolded.toggle("Exclusions");
  EXPECT_FALSE(unfolded.isOpen("Exclusions", false));
}

}  // namespace
}  // namespace tessarel::line_item_dialog_rules_test
