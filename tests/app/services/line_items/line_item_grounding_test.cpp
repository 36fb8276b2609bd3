/*
 * Pins how grounding notes in a line item's free text become a summary per axis, and how that
 * summary is rolled up, worded and coloured. Single-item tests go through groundingOf, group tests
 * resolve trees decoded from JSON. Throughout, grounded is strongest, then assumed, then allowed,
 * and the weaker band wins between axes, between lines and between items.
 */
#include "app/services/line_items/line_item_grounding.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/app/services/line_items/line_item_test_trees.h"

namespace tessarel::line_item_grounding_test {
namespace {

using Band = LineItemGroundingBand;
using Axis = LineItemGroundingAxis;
using test::itemFrom;

std::optional<LineItemGroundingSummary> groundingOf(const std::string& costExplanation,
                                                    std::optional<std::string> explanation = std::nullopt) {
  LineItem item("i");
  item.costExplanation = costExplanation;
  item.explanation = std::move(explanation);
  return resolveLineItemGrounding(item);
}

TEST(LineItemGroundingTest, TheWeakerAxisDecidesTheBandAndBothNotesAreKept) {
  const auto summary =
      groundingOf("Rate from book.\n**Grounding:** qty GROUNDED (measured on plan), cost ASSUMED (rate book)\nEnd");
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->band(), Band::assumed);
  EXPECT_EQ(summary->quantityAxis(), (Axis{Band::grounded, "measured on plan"}));
  EXPECT_EQ(summary->costAxis(), (Axis{Band::assumed, "rate book"}));
  // A summary read straight from an item carries no name, so the tooltip below has no "Weakest
  // item" line.
  EXPECT_EQ(summary->attribution(), std::nullopt);
  EXPECT_EQ(
      lineItemGroundingTooltip(*summary),
      "Evidence: Assumed\nQuantity: Grounded - measured on plan\nCost: Assumed - rate book\nEffective band: Assumed");
}

TEST(LineItemGroundingTest, GroundingLinesReadTheirAxesWhateverTheLetterCase) {
  // An axis left nullopt was never named; one with an empty note was named without a usable note,
  // as with "()" or an unclosed parenthesis. A rejected word does not stop the scan: after "qty
  // GROUNDEDLY" the later "qty ASSUMED" still counts, and "myqty" is passed over before "cost" is
  // read.
  const struct {
    const char* text;
    std::optional<Axis> quantity;
    std::optional<Axis> cost;
    Band band;
  } cases[] = {
      {"**grounding:** QTY assumed", Axis{Band::assumed, {}}, std::nullopt, Band::assumed},
      {"**Grounding:** cost allowed (site visit)", std::nullopt, Axis{Band::allowed, "site visit"}, Band::allowed},
      {"**Grounding:** qty GROUNDED ()", Axis{Band::grounded, {}}, std::nullopt, Band::grounded},
      {"**Grounding:** qty GROUNDED (  padded  )", Axis{Band::grounded, "padded"}, std::nullopt, Band::grounded},
      {"**Grounding:** cost ALLOWED (unclosed", std::nullopt, Axis{Band::allowed, {}}, Band::allowed},
      {"**Grounding:**qty allowed", Axis{Band::allowed, {}}, std::nullopt, Band::allowed},
      {"see **Grounding:** myqty ASSUMED, cost\tGROUNDED", std::nullopt, Axis{Band::grounded, {}}, Band::grounded},
      {"**Grounding:** qty ALLOWED, cost GROUNDED", Axis{Band::allowed, {}}, Axis{Band::grounded, {}}, Band::allowed},
      {"**Grounding:** qty GROUNDEDLY, qty ASSUMED", Axis{Band::assumed, {}}, std::nullopt, Band::assumed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto summary = groundingOf(c.text);
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->quantityAxis(), c.quantity);
    EXPECT_EQ(summary->costAxis(), c.cost);
    EXPECT_EQ(summary->band(), c.band);
  }
}

TEST(LineItemGroundingTest, AnyUnicodeSpaceSeparatesTheAxisWordFromItsBand) {
  // No-break, thin and ideographic spaces separate words and are trimmed from notes. The soft
  // hyphen in the last row is no space, so that text names no axis.
  const struct {
    const char* text;
    std::optional<Axis> quantity;
    std::optional<Axis> cost;
  } cases[] = {
      {"**Grounding:** qty\u00a0GROUNDED", Axis{Band::grounded, {}}, std::nullopt},
      {"**Grounding:** qty\u2009ASSUMED\u00a0(\u00a0plan\u00a0), cost\u3000ALLOWED", Axis{Band::assumed, "plan"},
       Axis{Band::allowed, {}}},
      {"**Grounding:** qty\u00adGROUNDED", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto summary = groundingOf(c.text);
    // An absent summary is read as an absent axis, so the soft-hyphen row never dereferences an
    // empty optional.
    EXPECT_EQ(summary ? summary->quantityAxis() : std::nullopt, c.quantity);
    EXPECT_EQ(summary ? summary->costAxis() : std::nullopt, c.cost);
  }
}

TEST(LineItemGroundingTest, TextsThatNameNoAxisGiveNoSummary) {
  // The texts fail on different rules: the exact bold marker, white space between axis and band,
  // whole words, a known band, and the note standing on the marker's own line.
  for (const char* text :
       {"", "qty GROUNDED", "**Grounding:** qty: GROUNDED", "**Grounding:** quantity GROUNDED",
        "**Grounding:** costs ASSUMED", "**Grounding:** cost GROUNDEDLY", "**Grounding:** qty UNKNOWN",
        "**Grounding:**\nqty GROUNDED", "*Grounding:* qty GROUNDED", "**Grounding** qty GROUNDED"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(groundingOf(text), std::nullopt);
  }
}

TEST(LineItemGroundingTest, ALaterLineReplacesAnAxisOnlyWhenItIsWeaker) {
  // Allowed is weaker than grounded, so the later line wins and brings its own note. The two lines
  // are split correctly at "\r\n" as well.
  EXPECT_EQ(groundingOf("**Grounding:** qty GROUNDED (a)\r\n**Grounding:** qty ALLOWED (b)")->quantityAxis(),
            (Axis{Band::allowed, "b"}));
  // On equal bands the first line stays, note included.
  EXPECT_EQ(groundingOf("**Grounding:** qty ASSUMED (a)\n**Grounding:** qty ASSUMED (b)")->quantityAxis(),
            (Axis{Band::assumed, "a"}));
  EXPECT_EQ(groundingOf("**Grounding:** qty ALLOWED (a)\n**Grounding:** qty GROUNDED (b)")->quantityAxis(),
            (Axis{Band::allowed, "a"}));
  EXPECT_EQ(groundingOf("**Grounding:** cost GROUNDED", "**Grounding:** cost ALLOWED")->costAxis(),
            (Axis{Band::allowed, {}}));
}

TEST(LineItemGroundingTest, ASummaryNeedsAnAxis) {
  try {
    (void)LineItemGroundingSummary(std::nullopt, std::nullopt);
    // Reached only if the constructor accepts two empty axes; without it such a change would pass
    // unnoticed.
    ADD_FAILURE() << "no error";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "Grounding summary requires at least one axis");
  }
  const LineItemGroundingSummary summary(Axis{Band::grounded, {}}, std::nullopt);
  // The name goes on a new summary and the axes carry over; the absent cost axis prints as "Not
  // classified" and leaves the band at grounded.
  const auto attributed = summary.attributedTo("Tiles");
  EXPECT_EQ(attributed.attribution(), "Tiles");
  EXPECT_EQ(attributed.quantityAxis(), summary.quantityAxis());
  EXPECT_EQ(
      lineItemGroundingTooltip(attributed),
      "Evidence: Grounded\nQuantity: Grounded\nCost: Not classified\nEffective band: Grounded\nWeakest item: Tiles");
}

TEST(LineItemGroundingTest, AGroupShowsItsWeakestCostableDescendantNamed) {
  // The children decide, so the group's own GROUNDED is not used. "b" and "c" tie at allowed, and
  // the earlier one gives its name.
  const auto group = itemFrom(R"json({"id": "g", "costExplanation": "**Grounding:** qty GROUNDED", "childLineItems": [
      {"id": "a", "name": "Assumed one", "costExplanation": "**Grounding:** qty ASSUMED"},
      {"id": "b", "name": "Allowed one", "explanation": "**Grounding:** cost ALLOWED"},
      {"id": "c", "name": "Also allowed", "explanation": "**Grounding:** cost ALLOWED"},
      {"id": "p", "lineItemType": "PRODUCT", "explanation": "**Grounding:** cost ALLOWED (ignored)"}]})json");
  const auto summary = resolveLineItemGroundingRecursive(*group);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->band(), Band::allowed);
  EXPECT_EQ(summary->attribution(), "Allowed one");

  // The leaf has no name, so its description is used, and "Middle" does not replace it on the way
  // up.
  const auto nested = itemFrom(R"({"id": "g", "childLineItems": [{"id": "mid", "name": "Middle", "childLineItems": [
      {"id": "leaf", "description": "Leaf text", "costExplanation": "**Grounding:** qty ASSUMED"}]}]})");
  EXPECT_EQ(resolveLineItemGroundingRecursive(*nested)->attribution(), "Leaf text") << "named where it was made";
}

TEST(LineItemGroundingTest, AnItemsOwnLinesCountOnlyWhenNoDescendantHasAny) {
  // "a" has no notes and the PRODUCT child does not count, so the group's own ALLOWED line stands,
  // without a name. Were "p" counted, the band would be grounded.
  const auto group = itemFrom(R"({"id": "g", "costExplanation": "**Grounding:** qty ALLOWED", "childLineItems": [
      {"id": "a"}, {"id": "p", "lineItemType": "PRODUCT", "explanation": "**Grounding:** cost GROUNDED"}]})");
  const auto summary = resolveLineItemGroundingRecursive(*group);
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->band(), Band::allowed);
  EXPECT_EQ(summary->attribution(), std::nullopt);
  EXPECT_EQ(resolveLineItemGroundingRecursive(LineItem("bare")), std::nullopt);
}

TEST(LineItemGroundingTest, EachIdIsVisitedOnceSoRepeatsAndCyclesEnd) {
  // The ids match though the objects differ. The second "dup" is skipped, so its weaker band
  // cannot take over from "First".
  const auto group = itemFrom(R"({"id": "g", "childLineItems": [
      {"id": "dup", "name": "First", "costExplanation": "**Grounding:** qty GROUNDED"},
      {"id": "dup", "name": "Second", "costExplanation": "**Grounding:** qty ALLOWED"}]})");
  EXPECT_EQ(resolveLineItemGroundingRecursive(*group)->attribution(), "First");

  // Puts the group under its own child; the walk must end and give the same band.
  const test::CycleLink back(group->childLineItems[0]->childLineItems, group);
  EXPECT_EQ(resolveLineItemGroundingRecursive(*group)->band(), Band::grounded);
}

TEST(LineItemGroundingTest, EveryBandHasALabelAndAColourPerTheme) {
  const struct {
    Band band;
    const char* label;
    std::uint32_t light;
    std::uint32_t dark;
  } cases[] = {
      {Band::grounded, "Grounded", 0xFF176B3A, 0xFF78D69A},
      {Band::assumed, "Assumed", 0xFF805600, 0xFFFFCB66},
      {Band::allowed, "Allowed", 0xFF9A3412, 0xFFFF9F7A},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(lineItemGroundingBandLabel(c.band), c.label);
    EXPECT_EQ(lineItemGroundingColor(Brightness::light, c.band).argb, c.light);
    EXPECT_EQ(lineItemGroundingColor(Brightness::dark, c.band).argb, c.dark);
  }
}

}  // namespace
}  // namespace tessarel::line_item_grounding_test
