// What the line-item views decide without a window: titles, labels, chips, menus, colours, keys and sizes.

#include <cairomm/surface.h>
#include <gtest/gtest.h>
#include <pango/pango.h>

#include <limits>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_chip_looks.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_citation_keys.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_cost_text.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_display_texts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_move_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_spec.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_rules.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_tree_parts.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_type_style.h"
#include "app/services/line_items/line_item_drop_intent.h"
#include "app/services/line_items/line_item_drop_row_look.h"
#include "app/services/line_items/line_items_components.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/widgets/drop_indicators.h"
#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_view_rules_test {
namespace {

using namespace LineItemsComponents;
using test::itemFrom;

// The text a label shows for the markup.
std::string plain(const std::string& markup) {
  // Pango allocates the parsed text and hands it over through this pointer, so it must be released
  // with g_free.
  char* text = nullptr;
  // Text is not set when parsing fails. The marker string makes the comparison in the calling test
  // fail with a readable value, where building a string from null would be undefined.
  if (!pango_parse_markup(markup.c_str(), -1, 0, nullptr, &text, nullptr, nullptr)) return "<bad markup>";
  // Copied before the release below, since the result must not point into the freed buffer.
  std::string result(text);
  g_free(text);
  return result;
}

const ThemeData& light() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid and
  // tests may pass its address on.
  static const ThemeData theme = AppTheme::build(std::nullopt, Brightness::light, AppStyle::cupertino, 1.0);
  return theme;
}

const ThemeData& dark() {
  static const ThemeData theme = AppTheme::build(std::nullopt, Brightness::dark, AppStyle::cupertino, 1.0);
  return theme;
}

// The head of a cost explanation ends at a separator that has text before it. In ":Note - text"
// the colon at index 0 is passed over and the dash cuts, giving ":Note". In ":a:b" the second
// colon is not tried after the first, so the whole text stays. In "  @ 5" the cut leaves only
// blanks, which counts as no title, and the type's label is used.
TEST(LineItemCardRulesTest, TheTitleFallsBackFromNameToTheHeadOfTheCostExplanationToTheType) {
  const struct {
    const char* label;
    const char* json;
    const char* title;
  } cases[] = {
      {"name first", R"({"id":"a","name":"Studs","description":"Pine"})", "Studs"},
      {"description", R"({"id":"a","name":"","description":"Pine studs"})", "Pine studs"},
      {"material name", R"({"id":"a","materialName":"Gib 13mm"})", "Gib 13mm"},
      {"text before @", R"({"id":"a","costExplanation":"Plasterboard supply @ $22/m2"})", "Plasterboard supply"},
      {"a leading separator does not count", R"({"id":"a","costExplanation":":Note - text"})", ":Note"},
      {"only leading colons: the whole text", R"({"id":"a","costExplanation":":a:b"})", ":a:b"},
      {"the times sign", R"({"id":"a","costExplanation":"Labour × 8h"})", "Labour"},
      {"a line break", R"({"id":"a","costExplanation":"First line\nsecond"})", "First line"},
      {"a blank head gives the type", R"({"id":"a","costExplanation":"  @ 5","lineItemType":"LABOUR"})", "Labour"},
      {"the type's label", R"({"id":"a","lineItemType":"LABOUR"})", "Labour"},
      {"an unknown type reads as material", R"({"id":"a","lineItemType":"WIDGET"})", "Material"},
      {"no type at all", R"({"id":"a"})", "Line Item"},
  };
  for (const auto& c : cases) {
    // All rows share one expectation below, so the trace names the row that failed.
    SCOPED_TRACE(c.label);
    EXPECT_EQ(lineItemCardDisplayName(*itemFrom(c.json)), c.title);
  }
}

// The override replaces the item's status completely. Queued over succeeded shows "Queued", and
// succeeded over queued shows nothing, although the status beneath would have had a label.
TEST(LineItemCardRulesTest, OnlyTheFiveWorkingStatusesShowProgressAndTheOverrideWins) {
  const struct {
    std::optional<ProcessingStatus> override;
    std::optional<ProcessingStatus> status;
    std::optional<std::string> label;
  } cases[] = {
      {std::nullopt, ProcessingStatus::queued, "Queued"},
      {std::nullopt, ProcessingStatus::inPreProcessing, "Pre-Processing"},
      {std::nullopt, ProcessingStatus::inProgress, "Processing"},
      {std::nullopt, ProcessingStatus::indexing, "Indexing"},
      {std::nullopt, ProcessingStatus::summarizing, "Summarizing"},
      {ProcessingStatus::queued, ProcessingStatus::succeeded, "Queued"},
      // Must show nothing:
      {std::nullopt, ProcessingStatus::errored, std::nullopt},
      {std::nullopt, ProcessingStatus::succeeded, std::nullopt},
      {std::nullopt, std::nullopt, std::nullopt},
      {ProcessingStatus::succeeded, ProcessingStatus::queued, std::nullopt},
  };
  for (const auto& c : cases) {
    // Rows that expect no label hold nullopt, which has no text to print, so the trace says "none"
    // for them.
    SCOPED_TRACE(c.label.value_or("none"));
    EXPECT_EQ(lineItemProgressLabel(c.override, c.status), c.label);
  }
}

// A missing unit and an empty one both become "ea". Whole quantities print without decimals and
// others with two, so 2.5 gives "2.50 m". A unit that itself starts with a number is set off by an
// "x", because "3 20kg" would read as one figure.
TEST(LineItemCardRulesTest, QuantityAndRateChipsUseTheCardsUnitEaWhenNone) {
  const struct {
    const char* json;
    const char* quantity;
    const char* rate;
  } cases[] = {
      {R"({"id":"a","quantity":3,"unitPrice":12})", "3 ea", "$12.00/ea"},
      {R"({"id":"a","quantity":2.5,"unit":"m","unitPrice":12.5})", "2.50 m", "$12.50/m"},
      {R"({"id":"a","quantity":3,"unit":"20kg","unitPrice":4})", "3 x 20kg", "$4.00/20kg"},
      {R"({"id":"a","quantity":3,"unit":"","unitPrice":1})", "3 ea", "$1.00/ea"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto item = itemFrom(c.json);
    // One unit feeds both chips, so quantity and rate cannot disagree on it.
    const std::string unit = lineItemRowUnit(*item);
    // Quantity and unit price are dereferenced without a check, so each row of the table must set
    // both.
    EXPECT_EQ(formatQuantityWithUnit(unit, *item->quantity), c.quantity);
    EXPECT_EQ(formatMoney("$", *item->unitPrice) + "/" + unit, c.rate);
  }
}

TEST(LineItemCardRulesTest, TheMenuListsTheIdFirstOnlyWithOneAndDetailsAlways) {
  using Entries = std::vector<LineItemRowAction>;
  // The order of the entries is part of the expectation. The second string of each pair is the
  // action's key, and the first is the text shown.
  EXPECT_EQ(lineItemRowMenu("li-1", true, true, true), (Entries{{"UID: li-1", "copy_uid"},
                                                                {"Edit", "edit"},
                                                                {"Add subline", "create_child"},
                                                                {"Details", "details"},
                                                                {"Delete", "delete"}}));
  // An empty id drops the UID entry altogether; it does not leave a "UID: " line with nothing
  // after it.
  EXPECT_EQ(lineItemRowMenu("", false, false, false), (Entries{{"Details", "details"}}));
  // The caller's wording replaces the text of the child entry only; its key stays "create_child",
  // so code that handles the key does not depend on the wording.
  EXPECT_EQ(
      lineItemRowActions(true, true, true, "Add child lineitem"),
      (Entries{
          {"Edit", "edit"}, {"Add child lineitem", "create_child"}, {"Details", "details"}, {"Delete", "delete"}}));
  EXPECT_EQ(lineItemRowActions(false, false, false, "Add subline"), (Entries{{"Details", "details"}}));
}

// With three states the current state decides, not the value the box toggled to: a partly ticked
// box that reports false still raises true. With two states the toggled value is passed on as it
// is, as the last three rows show.
TEST(LineItemCardRulesTest, AThreeStateBoxTicksWhatIsPartlyTickedAndUnticksWhatIsTicked) {
  const struct {
    bool tristate;
    std::optional<bool> state;
    bool toggledTo;
    bool raised;
  } cases[] = {
      {true, std::nullopt, false, true}, {true, false, true, true},   {true, true, false, false},
      {false, std::nullopt, true, true}, {false, true, false, false}, {false, false, true, true},
  };
  for (const auto& c : cases) {
    // Printing value_or(false) alone would make a partly ticked row look like an unticked one, so
    // has_value() is printed after it.
    SCOPED_TRACE(testing::Message() << c.tristate << " " << c.state.value_or(false) << c.state.has_value());
    EXPECT_EQ(lineItemSelectionToRaise(c.tristate, c.state, c.toggledTo), c.raised);
  }
}

TEST(LineItemBuilderTextsTest, MarginChipsConfidenceWarningsAndIdsReadAsDesigned) {
  EXPECT_EQ(marginChipText(false, 0.2), "Margin 20.0%");
  // Markup is margin / (1 - margin), here 0.2 / 0.8 = 25%. A margin of 1 would divide by zero and
  // a larger one would turn negative, so both read as N/A below.
  EXPECT_EQ(marginChipText(true, 0.2), "Markup 25.0%");
  EXPECT_EQ(marginChipText(true, 1), "Markup N/A");
  EXPECT_EQ(marginChipText(true, 1.5), "Markup N/A");
  // NaN compares false with every number, so a check for margin >= 1 alone would not catch it.
  EXPECT_EQ(marginChipText(true, std::numeric_limits<double>::quiet_NaN()), "Markup N/A");
  EXPECT_EQ(warningTagTitle(3), "Warnings 3");
  EXPECT_EQ(warningTagTitle(1), "Warning");
  // Zero takes the plain title just as one does; a number appears for the count of 3.
  EXPECT_EQ(warningTagTitle(0), "Warning");
  EXPECT_EQ(uidLabelText(""), "UID: -");
  EXPECT_EQ(uidLabelText("li-7"), "UID: li-7");
  EXPECT_EQ(beforeMarginText(false, "$", 80), "Before margin: $80.00");
  EXPECT_EQ(beforeMarginText(true, "$", 80), "Before markup: $80.00");
}

// The percentage is rounded but the fraction is not: 0.795 reads "80%" while its bar stays at
// 0.795. The step from low to medium lies between 0.494, which reads 49%, and 0.495, which reads
// 50%. Readings outside 0 to 1 are clamped in both text and fraction, so 1.7 gives 100% and 1, and
// -1 gives 0% and 0.
TEST(LineItemBuilderTextsTest, ConfidenceRoundsHalvesUpAndClampsItsBar) {
  const struct {
    double confidence;
    const char* text;
    double fraction;
    ConfidenceLevel level;
  } cases[] = {
      {0.795, "80% High", 0.795, ConfidenceLevel::high}, {0.495, "50% Medium", 0.495, ConfidenceLevel::medium},
      {0.494, "49% Low", 0.494, ConfidenceLevel::low},   {1.7, "100% High", 1, ConfidenceLevel::high},
      {-1, "0% Low", 0, ConfidenceLevel::low},           {0.85, "85% High", 0.85, ConfidenceLevel::high},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.confidence);
    const ConfidenceReading reading = readConfidence(c.confidence);
    EXPECT_EQ(reading.text, c.text);
    EXPECT_DOUBLE_EQ(reading.fraction, c.fraction);
    EXPECT_EQ(reading.level, c.level);
  }
  // With a theme, low confidence follows the scheme's error colour, while medium and high are
  // fixed values.
  EXPECT_EQ(confidenceColor(&light(), ConfidenceLevel::low), light().colorScheme.error);
  EXPECT_EQ(confidenceColor(&light(), ConfidenceLevel::medium), Color{0xFFF59E0B});
  EXPECT_EQ(confidenceColor(&light(), ConfidenceLevel::high), Color{0xFF10B981});
  // A null theme is allowed and has a fixed colour for each level, different from the fixed ones
  // used with a theme.
  EXPECT_EQ(confidenceColor(nullptr, ConfidenceLevel::low), Color{0xFFF44336});
  EXPECT_EQ(confidenceColor(nullptr, ConfidenceLevel::medium), Color{0xFFFF9800});
  EXPECT_EQ(confidenceColor(nullptr, ConfidenceLevel::high), Color{0xFF4CAF50});
}

TEST(LineItemBuilderTextsTest, CostTextPutsLabelAndSymbolBeforeTheWholePartAndShrinksTheDecimals) {
  const std::string markup = costTextMarkup("$", 99.5, TextStyle{.fontSize = 16}, kBlack, "inc GST ");
  // Pango gives font_size in 1024ths of a point, so the 9 pt decimals appear in the markup as 9 *
  // 1024 = 9216. The visible text alone could not show the smaller size, so the markup is searched
  // as well.
  EXPECT_EQ(plain(markup), "inc GST $99.50");
  // The decimals are a span of their own at 0.75 of 16 px (12 px, 9 pt).
  EXPECT_NE(markup.find("font_size=\"9216\""), std::string::npos) << markup;
  // Without the last argument there is no label, and thousands are separated by commas.
  EXPECT_EQ(plain(costTextMarkup("$", 1000, TextStyle{}, kBlack)), "$1,000.00");
  EXPECT_EQ(exTaxTitle("GST"), "Total (ex GST)");
  EXPECT_EQ(plain(costTextMarkup("$", 1000 * 1.1, TextStyle{}, kBlack, incTaxLabel("GST"))), "inc GST $1,100.00");
}

TEST(LineItemBuilderTextsTest, ABreakdownOfZerosShowsNothingAndDetailChipsFollowTheirFlags) {
  EXPECT_TRUE(visibleCostBreakdown({{"Material", 0}, {"Labour", 0}}).empty());
  // Zero entries are dropped one by one, so Labour stays when Material is zero.
  EXPECT_EQ(visibleCostBreakdown({{"Material", 0}, {"Labour", 420}}), (CostBreakdown{{"Labour", 420}}));
  const auto item = itemFrom(R"({"id":"a","quantity":3,"unit":"m","margin":0.2,"lineItemType":"LABOUR"})");
  std::vector<std::string> texts;
  for (const DetailChip& chip : detailChips(*item, {.margin = true, .quantity = true, .type = true, .unit = true})) {
    texts.push_back(chip.label + ": " + chip.value);
  }
  // The chips come out as quantity, type, margin and markup, whatever the order of the flags. The
  // unit flag adds no chip here because "3 m" already shows the unit.
  EXPECT_EQ(texts, (std::vector<std::string>{"Qty: 3 m", "Type: Labour", "Margin: 20.0%", "Markup: 25.0%"}));
  const auto bare = itemFrom(R"({"id":"a","margin":1})");
  // The vector is reused, so the first item's chips must go before the second item's are
  // collected.
  texts.clear();
  for (const DetailChip& chip : detailChips(*bare, {.margin = true, .quantity = true, .unit = true})) {
    texts.push_back(chip.label + ": " + chip.value);
  }
  // A missing quantity reads as 0 and a missing unit gets its own N/A chip. A margin of 1 has no
  // markup, so that chip is left out here instead of reading N/A as marginChipText does.
  EXPECT_EQ(texts, (std::vector<std::string>{"Qty: 0", "Unit: N/A", "Margin: 100.0%"}));
}

TEST(LineItemTypeStyleTest, TypesHaveTheirLabelsAndPaletteColoursLightenedInTheDarkTheme) {
  const struct {
    const char* wire;
    const char* label;
    std::uint32_t lightColor;
  } cases[] = {
      {"SOQ", "SOQ", 0xFF10B981},
      {"MATERIAL", "Material", 0xFF009688},
      {"PRODUCT", "Product", 0xFFF59E0B},
      {"LABOUR", "Labour", 0xFF3B82F6},
      {"EQUIPMENT", "Equipment", 0xFFF97316},
      {"SUBCONTRACT", "Subcontract", 0xFF8B5CF6},
      {"OVERHEAD", "Overhead", 0xFF607D8B},
      {"SITESERVICE", "Site Service", 0xFF3F51B5},
      {"EPIC", "Epic", 0xFF6366F1},
      {"SPRINT", "Sprint", 0xFF10B981},
      {"TASK", "Task", 0xFF3B82F6},
      {"BUG", "Bug", 0xFFEF4444},
      {"FEATURE", "Feature", 0xFFF59E0B},
      {"MILESTONE", "Milestone", 0xFFF59E0B},
      {"something else", "Material", 0xFF009688},
  };
  // The dark colour is checked as the lightened light one, so the table needs a single colour per
  // type. The last row shows that an unknown type takes both the label and the colour of material.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wire);
    const LineItemType type = LineItemType::fromString(c.wire);
    EXPECT_EQ(typeLabelOf(std::string(c.wire)), c.label);
    EXPECT_EQ(typeColor(light(), type), Color{c.lightColor});
    EXPECT_EQ(typeColor(dark(), type), AppSemanticColors::lighten(Color{c.lightColor}));
  }
  // STORY and GROUP stand outside the table because their dark colour is not the lightened light
  // one: STORY keeps the same value in both themes, and GROUP takes each theme's primary colour.
  EXPECT_EQ(typeColor(light(), LineItemType::STORY), Color{0xFF06B6D4});
  EXPECT_EQ(typeColor(dark(), LineItemType::STORY), Color{0xFF06B6D4});
  EXPECT_EQ(typeColor(light(), LineItemType::GROUP), light().colorScheme.primary);
  EXPECT_EQ(typeColor(dark(), LineItemType::GROUP), dark().colorScheme.primary);
  EXPECT_EQ(typeIconName(LineItemType::LABOUR), typeIconName(LineItemType::TASK));
}

TEST(LineItemTypeStyleTest, DepthColoursRepeatEveryFiveAndNegativeDepthsCountFromTheEnd) {
  const std::uint32_t expected[] = {0xFF10B981, 0xFF3B82F6, 0xFF8B5CF6, 0xFFEF4444, 0xFFF59E0B};
  // In C++ the remainder keeps the sign of the dividend, so -1 % 5 is -1. Adding 5 and taking the
  // remainder again gives index 4, while depth 7 gives 2 and depth -5 gives 0.
  for (int depth = -5; depth < 10; ++depth) {
    SCOPED_TRACE(depth);
    EXPECT_EQ(depthAccent(light(), depth), Color{expected[((depth % 5) + 5) % 5]});
  }
  // Spelled out as a literal, so that one negative depth is checked without the index formula
  // above.
  EXPECT_EQ(depthAccent(light(), -1), Color{0xFFF59E0B});
  EXPECT_EQ(depthSurface(light(), 0).color, Color{0xFF10B981}.withOpacity(0.08));
  // The opacity depends on style as well as brightness: the dark Cupertino theme uses 0.36, while
  // the dark Material theme below uses 0.08 like the light one.
  EXPECT_EQ(depthSurface(dark(), 0).color, AppSemanticColors::lighten(Color{0xFF10B981}).withOpacity(0.36));
  const ThemeData materialDark = AppTheme::build(std::nullopt, Brightness::dark, AppStyle::material, 1.0);
  EXPECT_EQ(depthSurface(materialDark, 0).color, AppSemanticColors::lighten(Color{0xFF10B981}).withOpacity(0.08));
}

// The group's quantity shows only when it has nothing but leaves below it and the quantity is set
// and not zero. The first two rows have a quantity of 2 and still hide it because of their
// children. A group with no children counts as having only leaves.
TEST(LineItemGroupRulesTest, OnlyChildrenThatAreNeitherGroupsNorParentsCountAsLeaves) {
  const struct {
    const char* label;
    const char* json;
    bool onlyLeaves;
    bool visibleQuantity;
  } cases[] = {
      {"a sub-group", R"({"id":"g","quantity":2,"childLineItems":[{"id":"a","lineItemType":"GROUP"}]})", false, false},
      {"a child with children",
       R"({"id":"g","quantity":2,"childLineItems":[{"id":"a","childLineItems":[{"id":"b"}]}]})", false, false},
      {"a childless lower-case group is a leaf",
       R"({"id":"g","quantity":2,"childLineItems":[{"id":"a","lineItemType":"group"}]})", true, true},
      {"no children", R"({"id":"g","quantity":2})", true, true},
      {"no quantity", R"({"id":"g"})", true, false},
      {"a zero quantity", R"({"id":"g","quantity":0})", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto group = itemFrom(c.json);
    EXPECT_EQ(groupHasOnlyLeaves(*group), c.onlyLeaves);
    EXPECT_EQ(groupHasVisibleQuantity(*group), c.visibleQuantity);
  }
  const auto lower = itemFrom(R"({"id":"g","childLineItems":[{"id":"a","lineItemType":"group","cost":5}]})");
  // The lower-case type counts as a leaf in the check above, yet the breakdown still labels it
  // "Group".
  EXPECT_EQ(groupCostBreakdown(*lower), (CostBreakdown{{"Group", 5}}));
}

TEST(LineItemGroupRulesTest, TheBreakdownSumsEveryChildByTypeInOrderOfFirstAppearanceProductsIncluded) {
  const auto group = itemFrom(R"({"id":"g","lineItemType":"GROUP","childLineItems":[
      {"id":"a","lineItemType":"MATERIAL","cost":100},
      {"id":"b","lineItemType":"MATERIAL"},
      {"id":"c","lineItemType":"PRODUCT","cost":50}]})");
  // Item b has no cost and adds nothing to the 100 of Material. Material comes first because item
  // a does.
  EXPECT_EQ(groupCostBreakdown(*group), (CostBreakdown{{"Material", 100}, {"Product", 50}}));
  // The group's own cost leaves the product out.
  EXPECT_EQ(group->cost(), 100);
}

// The expected hashes are computed with g_str_hash, so the table shows which text goes into each
// key instead of a bare number.
TEST(LineItemCitationKeysTest, KeysUseTheIdElseTheTypeTheAnchorsHashAndThePage) {
  LineItemCitation withId;
  withId.id = "c1";
  EXPECT_EQ(keyForLineItemCitation(withId), "line_item_citation_c1");
  LineItemCitation bare;
  // With no id, type, anchor or page, the key falls back to "source", the hash of "Citation" and
  // page 0.
  EXPECT_EQ(keyForLineItemCitation(bare), "line_item_citation_source_" + std::to_string(g_str_hash("Citation")) + "_0");
  LineItemCitation page;
  page.type = "assessment_file";
  page.fileId = "f-9";
  page.pageId = "p-1";
  page.pageNumber = 4;
  // The file id is preferred to the page id as the anchor, although both are set.
  EXPECT_EQ(keyForLineItemCitation(page),
            "line_item_citation_assessment_file_" + std::to_string(g_str_hash("f-9")) + "_4");
  LineItemCitation web;
  web.sourceUrl = "  https://rates.example/a  ";
  // Blanks around the address are trimmed before hashing, so the same address with and without
  // them gives one key.
  EXPECT_EQ(keyForLineItemCitation(web),
            "line_item_citation_source_" + std::to_string(g_str_hash("https://rates.example/a")) + "_0");
  LineItemCitation blankFile;
  blankFile.fileId = "  ";
  blankFile.imageId = "img";
  // A file id made only of blanks counts as missing, so the image id becomes the anchor.
  EXPECT_EQ(keyForLineItemCitation(blankFile), "line_item_citation_source_" + std::to_string(g_str_hash("img")) + "_0");
}

TEST(LineItemCitationKeysTest, TooltipsAddTheFileUnlessItIsTheLabelAndThePageUnlessTheLabelNamesOne) {
  LineItemCitation plans;
  plans.fileName = "Plans.pdf";
  plans.pageNumber = 4;
  // Without a label the chip builds "Plans.pdf p.4" from the file and page. That differs from the
  // bare file name, so the file line is added, but it already names the page, so there is no "Page
  // 4" line.
  EXPECT_EQ(sourceChipLook(light(), plans, false).tooltip, "Plans.pdf p.4\nPlans.pdf");
  plans.label = "Site photo";
  // The given label names neither file nor page, so both get a line.
  EXPECT_EQ(sourceChipLook(light(), plans, false).tooltip, "Site photo\nPlans.pdf\nPage 4");
  EXPECT_EQ(plain(sourceChipLook(light(), plans, false).markup), "Site photo");
  EXPECT_EQ(sourceChipLook(light(), plans, true).accessibleName, "Line item citation: Site photo");
}

TEST(LineItemCitationKeysTest, OnlyDocumentImageAnnotationWebAndLineItemTargetsCanBeTapped) {
  // Takes a lambda that sets one field, so each row shows just what makes its target. The label is
  // set on all of them, which proves that a label alone is not enough.
  const auto citation = [](auto set) {
    LineItemCitation c;
    c.label = "x";
    set(c);
    return c;
  };
  const struct {
    const char* label;
    LineItemCitation citation;
    bool target;
  } cases[] = {
      {"file", citation([](auto& c) { c.fileId = "f"; }), true},
      {"image", citation([](auto& c) { c.imageId = "i"; }), true},
      {"annotation", citation([](auto& c) { c.annotationId = "a"; }), true},
      {"web", citation([](auto& c) { c.sourceUrl = "https://example.com/rate"; }), true},
      {"line item", citation([](auto& c) { c.lineItemId = "li"; }), true},
      // None of these has a target:
      {"label and excerpt only", citation([](auto& c) { c.excerpt = "quote"; }), false},
      {"an address without a scheme", citation([](auto& c) { c.sourceUrl = "example.com/rate"; }), false},
      {"another scheme", citation([](auto& c) { c.sourceUrl = "ftp://example.com/rate"; }), false},
      {"a blank file id", citation([](auto& c) { c.fileId = "  "; }), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // An address needs an http-style scheme to count: "https" passes, while "ftp" and no scheme at
    // all do not. A blank id is treated as absent.
    EXPECT_EQ(lineItemCitationHasTarget(c.citation), c.target);
  }
}

TEST(LineItemChipLooksTest, BadgesTooltipsAndWidthLimitsFollowTheirKinds) {
  // The first axis is the quantity and the second the cost, as the tooltip below shows. A missing
  // axis reads "Not classified" and does not pull the effective band down.
  const LineItemGroundingSummary summary({LineItemGroundingAxis{LineItemGroundingBand::assumed, std::nullopt}},
                                         std::nullopt, "Wall framing");
  const LineItemChipLook badge = groundingBadgeLook(light(), summary);
  EXPECT_EQ(plain(badge.markup), "Assumed");
  EXPECT_EQ(badge.maxWidth, 96);
  EXPECT_EQ(groundingBadgeLook(light(), summary, true).maxWidth, 76);
  EXPECT_EQ(badge.tooltip,
            "Evidence: Assumed\nQuantity: Assumed\nCost: Not classified\nEffective band: Assumed\nWeakest item: Wall "
            "framing");
  EXPECT_EQ(badge.accessibleName, badge.tooltip);
  const LineItemGroundingSummary costOnly(std::nullopt,
                                          LineItemGroundingAxis{LineItemGroundingBand::grounded, "quote"});
  // An axis with a detail appends it after a dash, and the line for the weakest item is left out
  // when no name is given.
  EXPECT_EQ(groundingBadgeLook(light(), costOnly).tooltip,
            "Evidence: Grounded\nQuantity: Not classified\nCost: Grounded - quote\nEffective band: Grounded");
  const LineItemChipLook tags = tagSummaryLook(light(), parseLineItemTags(std::string("soq, framing, custom-tag")));
  EXPECT_EQ(plain(tags.markup), "3");
  // The chip shows only the number of tags, so the tooltip carries their names. Known tags use
  // their display label, and an unknown one is made readable from its own text: "custom-tag"
  // becomes "Custom Tag".
  EXPECT_EQ(tags.tooltip, "SOQ\nCarpentry & Framing\nCustom Tag");
  const LineItemChipLook warning = warningTagLook(light(), "Check the quantity", false, 3);
  EXPECT_EQ(plain(warning.markup), "Warnings 3");
  EXPECT_EQ(warning.tooltip, "Check the quantity");
  // The accessible name joins title and message, because the tooltip holds the message alone.
  EXPECT_EQ(warning.accessibleName, "Warnings 3: Check the quantity");
  // With the third argument true the chip has no text at all.
  EXPECT_TRUE(warningTagLook(light(), "x", true).markup.empty());
  EXPECT_EQ(plain(outlineWarningBadgeLook(light(), 3).markup), "⚠ 3");
  EXPECT_EQ(dependencyBadgeLook(light(), 2).tooltip, "2 dependencies");
  EXPECT_EQ(plain(typeBadgeLook(light(), std::string("SITESERVICE")).markup), "Site Service");
}

// The alpha of the pixel at (x, y) of an ARGB surface.
int alphaAt(const Cairo::RefPtr<Cairo::ImageSurface>& surface, int x, int y) {
  // Cairo may still hold pending drawing, so the surface is flushed before its memory is read
  // directly.
  surface->flush();
  // Rows are stepped by the stride, which may be larger than width * 4 because of padding. Each
  // pixel is a 32-bit word with alpha in the top byte, which is byte 3 on a little-endian machine.
  return surface->get_data()[y * surface->get_stride() + x * 4 + 3];
}

TEST(LineItemTreePartsTest, TheConnectorRunsDownTheMiddleAndBranchesFromItsCentreToTheRightEdge) {
  // A new image surface starts fully transparent, so alpha above zero can only come from the
  // connector.
  const auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 24, 20);
  paintTreeConnector(Cairo::Context::create(surface), 24, 20, kBlack);
  const struct {
    int x, y;
    bool inked;
  } cases[] = {
      {12, 0, true},
      {12, 19, true},
      {11, 5, true},
      {16, 10, true},
      {23, 10, true},
      // Nothing left of the middle line, and no branch but the one at mid height:
      {4, 10, false},
      {0, 10, false},
      {20, 3, false},
      {20, 16, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // Tests for some ink instead of full alpha, because a line centred on x = 12 touches columns
    // 11 and 12 and either may be only partly covered.
    EXPECT_EQ(alphaAt(surface, c.x, c.y) > 0, c.inked);
  }
}

TEST(LineItemDragVisualsTest, FeedbackNamesTheGroupOrTheItem) {
  // Several items are counted and their names ignored; a single item goes from name to description
  // to a fixed text.
  EXPECT_EQ(lineItemDragFeedbackLabel(test::itemsFrom(R"([{"id":"a"},{"id":"b"},{"id":"c"}])")), "3 line items");
  EXPECT_EQ(lineItemDragFeedbackLabel(test::itemsFrom(R"([{"id":"a","name":"Studs","description":"d"}])")), "Studs");
  EXPECT_EQ(lineItemDragFeedbackLabel(test::itemsFrom(R"([{"id":"a","name":"","description":"Pine"}])")), "Pine");
  EXPECT_EQ(lineItemDragFeedbackLabel(test::itemsFrom(R"([{"id":"a","name":"","description":""}])")), "Line item");
  // The move target's fallback is "Line Item" with a capital I, unlike the "Line item" of the drag
  // feedback.
  EXPECT_EQ(lineItemMoveTargetLabel(*itemFrom(R"({"id":"a","name":"","description":""})")), "Line Item");
  EXPECT_EQ(toString(LineItemDropPosition::above), "_LineItemDropPosition.above");
  EXPECT_EQ(toString(LineItemDropIntent::makeChild), "_LineItemDropIntent.makeChild");
  EXPECT_EQ(toString(LineItemDropIntent::below), "_LineItemDropIntent.below");
}

TEST(LineItemDragVisualsTest, TheInsertionLineSitsOnTheRowsEdgeFromTheInsetTo8PxBeforeTheRight) {
  const InsertionLineGeometry top = insertionLineGeometry(400, 48, InsertionLineAlignment::top, 24);
  // The circle's centre lies 4.5 px in from the inset: 24 + 4.5 = 28.5.
  EXPECT_DOUBLE_EQ(top.circleCenterX, 28.5);
  EXPECT_DOUBLE_EQ(top.circleCenterY, 0);
  // The bar starts 1.5 px above the row's edge at top and bottom alike: 0 - 1.5 here and 48 - 1.5
  // = 46.5 below.
  EXPECT_DOUBLE_EQ(top.barY, -1.5);
  // Start and width are checked as a sum, which fixes the right end at 400 - 8 = 392 whatever the
  // inset.
  EXPECT_DOUBLE_EQ(top.barX + top.barWidth, 392);
  const InsertionLineGeometry bottom = insertionLineGeometry(400, 48, InsertionLineAlignment::bottom, 0);
  EXPECT_DOUBLE_EQ(bottom.circleCenterY, 48);
  EXPECT_DOUBLE_EQ(bottom.barY, 46.5);
  EXPECT_DOUBLE_EQ(bottom.barX, 9);
}

TEST(LineItemDragVisualsTest, TheMoveDialogsContentFollowsTheScreenSize) {
  const struct {
    int width, height, contentWidth, contentHeight;
  } cases[] = {
      {400, 800, 360, 320},
      {1000, 500, 420, 275},
      {520, 520, 420, 320},
      {519, 519, 467, 285},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    const LineItemMoveDialogSize size = lineItemMoveDialogContentSize(c.width, c.height);
    EXPECT_EQ(size.width, c.contentWidth);
    EXPECT_EQ(size.height, c.contentHeight);
  }
}

TEST(LineItemTotalBarTextsTest, TheSummaryCountsItemsWithoutASingularAndAddsTaxWithARate) {
  LineItemTotalBarInputs inputs{.itemCount = 12, .total = 4500};
  EXPECT_EQ(lineItemTotalSummary(inputs, "$"), "12 items • $4,500.00 total");
  // No tax rate is set yet, so there is no tax text at all, not an empty one.
  EXPECT_EQ(lineItemCompactTaxText(inputs, "$"), std::nullopt);
  inputs.taxRate = 0.15;
  // The tax is 4500 * 0.15 = 675, and the sum with the total gives 5,175.
  EXPECT_EQ(lineItemTotalSummary(inputs, "$"), "12 items • $4,500.00 + GST $675.00 = $5,175.00 incl.");
  EXPECT_EQ(lineItemCompactTaxText(inputs, "$"), "• inc GST $5,175.00");
  // The whole struct is replaced, so nothing carries over from the case before. A rate of 0 is
  // still a rate and keeps the GST part, unlike a missing one.
  inputs = {.itemCount = 1, .total = 10, .taxRate = 0};
  EXPECT_EQ(lineItemTotalSummary(inputs, "$"), "1 items • $10.00 + GST $0.00 = $10.00 incl.");
  inputs = {.itemCount = 3, .total = 40, .totalUnavailable = true, .taxRate = 0.15};
  // An unavailable total wins over both the total and the rate, although both are set.
  EXPECT_EQ(lineItemTotalSummary(inputs, "$"), "3 items • total unavailable");
  EXPECT_EQ(lineItemCompactTaxText(inputs, "$"), std::nullopt);
  EXPECT_EQ(toString(LineItemTotalBarStyle::full), "LineItemTotalBarStyle.full");
  EXPECT_EQ(toString(LineItemTotalBarStyle::compact), "LineItemTotalBarStyle.compact");
}

TEST(LineItemOutlineSpecTest, AListOutlineStartsFullyOpenAndAReviewOutlineOnlyOnThePathToTheSelection) {
  const auto roots = test::itemsFrom(R"([{"id":"A","lineItemType":"GROUP","childLineItems":[
      {"id":"B","lineItemType":"GROUP","childLineItems":[{"id":"C","lineItemType":"GROUP","childLineItems":[{"id":"x"}]}]}]},
      {"id":"D","lineItemType":"GROUP","childLineItems":[{"id":"E","lineItemType":"GROUP"}]}])");
  LineItemOutlineSpec spec{.nodes = buildLineItemOutline(roots)};
  using Ids = std::unordered_set<std::string>;
  // Only groups with a sub-group below them are listed. C holds just the item x and E is empty, so
  // neither has an outline level to open.
  EXPECT_EQ(initialOutlineExpandedIds(spec), (Ids{"A", "B", "D"}));
  spec.expandAllByDefault = false;
  EXPECT_EQ(initialOutlineExpandedIds(spec), Ids{});
  spec.selectedId = "C";
  // The path holds the ancestors of the selection but not C itself, and D stays closed because it
  // lies on another branch.
  EXPECT_EQ(initialOutlineExpandedIds(spec), (Ids{"A", "B"}));
  spec.selectedId = "nowhere";
  // An id that is not in the tree has no path, so the result is the same as with no selection.
  EXPECT_EQ(initialOutlineExpandedIds(spec), Ids{});
}

}  // namespace
}  // namespace tessarel::line_item_view_rules_test
