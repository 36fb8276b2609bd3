// Every line-item view in a real window with the application's theme, found by its keys, with screenshots under
// build/screenshots/: the card and the group header on both sides of the 800 px threshold (the card also in the dark
// theme, switched while it is shown), both total bars, the move dialog on two screens, the outline sheet, and a sheet
// of the chips, badges and drag visuals.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_card.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_draggable_row.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_evidence_chips.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_group_header.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_move_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_sheet.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_type_style.h"
#include "app/screens/assessments/widgets/line_item_views/line_items_component_builders.h"
#include "app/screens/assessments/widgets/line_item_views/outline_level_controls.h"
#include "app/services/line_items/line_item_grounding.h"
#include "app/services/line_items/line_item_tag.h"
#include "shared/src/widgets/drag_feedback_chip.h"
#include "shared/src/widgets/drag_handle.h"
#include "shared/src/widgets/drop_indicators.h"
#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"

namespace tessarel::line_item_views_gallery_test {
namespace {

using test::itemFrom;
using test::itemsFrom;

// The tests bind views to items parsed from JSON, show them in the fixture's window at a chosen
// size, check widgets by name and save a screenshot. The JSON constants and the input builders
// below are shared, so the same item and citations appear in several pictures. No picture is
// compared with another: a test fails on a missing widget, a wrong layout or colour, or a file
// that could not be saved. Views are locals or are managed by a local parent, while the window,
// overlay and clock belong to the fixture and outlive them.
constexpr const char* kCardItem =
    R"json({"id":"li-1","name":"Plasterboard 13mm","description":"Supply **and fix** to *all* internal walls, `GIB` standard.",
   "lineItemType":"MATERIAL","quantity":42.5,"unit":"m2","unitPrice":22,
    "margin":0.2,"costBeforeMargin":748,"confidenceScore":0.82,"status":"IN_PROGRESS",
    "warningMessage":"Quantity taken from the old plan revision","tags":"soq, framing, level-1",
    "costExplanation":"Plasterboard supply @ $22/m2\n**Grounding:** qty GROUNDED (measured on plan), cost ASSUMED (rate book)",
    "modifiedBy":[{"user":{"id":"u1","firstName":"Ana","lastName":"Ruiz"}}]})json";

// The figures agree with each other, so keep them in step when changing one. The children cost 935
// + 420 + 45 = 1400, which is the group's price, and a margin of 0.15 leaves 1400 × 0.85 = 1190
// before margin. The card's item follows the same rule: 42.5 × 22 = 935, and 935 × 0.8 = 748. The
// children also differ in their grounding: one has two bands, one has a single band and one has no
// explanation.
constexpr const char* kGroup = R"json({"id":"g-1","name":"Internal linings","lineItemType":"GROUP","margin":0.15,
    "quantity":1,"unit":"lot","unitPrice":1400,"tags":"framing","costBeforeMargin":1190,"childLineItems":[
    {"id":"a","name":"Plasterboard","lineItemType":"MATERIAL","cost":935,"warningMessage":"Check the revision",
     "costExplanation":"**Grounding:** qty GROUNDED, cost ASSUMED (rate book)"},
    {"id":"b","name":"Fixing","lineItemType":"LABOUR","cost":420,
     "costExplanation":"**Grounding:** qty ALLOWED (allowance)"},
    {"id":"c","name":"Screws","lineItemType":"PRODUCT","cost":45}]})json";

// There are five citations, enough for the card to show its "more" chip beside the first ones.
// Their ids run from "c1" to "c5", and the tests look for `line_item_citation_c1`.
std::vector<LineItemCitation> citations() {
  std::vector<LineItemCitation> list;
  const char* labels[] = {"Plans.pdf p.4", "Site photo", "Rate book", "Spec §3", "Quote"};
  for (int i = 0; i < 5; ++i) {
    LineItemCitation citation;
    citation.id = "c" + std::to_string(i + 1);
    citation.label = labels[i];
    // The index picks the variant: 1 ("Site photo") is an image, 2 ("Rate book") is a user rate
    // with no file, and the others are measurements in file "f-1".
    citation.fileId = i == 2 ? "" : "f-1";
    citation.type = i == 1 ? "assessment_image" : i == 2 ? "user_rate" : "measurement";
    list.push_back(citation);
  }
  return list;
}

class LineItemViewsGalleryTest : public test::LineItemViewWindowTest {
 protected:
  // Each call builds a new set, so a test can alter its own copy and later bind the full set
  // again. The callbacks capture nothing and do nothing, so they may outlive the call that made
  // them.
  LineItemCardInputs cardInputs() {
    LineItemCardInputs in;
    in.onDetails = [] {};
    in.onEdit = [](const std::shared_ptr<LineItem>&) {};
    in.onCreateChild = [](const std::shared_ptr<LineItem>&) {};
    in.onDelete = [](const std::shared_ptr<LineItem>&) {};
    in.onToggleExpand = [] {};
    in.onSelectionChanged = [](bool) {};
    in.selectionState = true;
    in.taxRate = 0.15;
    in.showCostBeforeMargin = true;
    in.citations = citations();
    in.onCitationTap = [](const LineItemCitation&) {};
    in.onShowAllCitations = [] {};
    return in;
  }

  // This is the header's counterpart of `cardInputs`, with the same tax rate and citations so that
  // the pictures can be set side by side. It sets `isTristate` but no selection state, which stays
  // at its default.
  LineItemGroupHeaderInputs headerInputs() {
    LineItemGroupHeaderInputs in;
    in.onToggleExpand = [] {};
    in.onDetails = [] {};
    in.onEdit = [](const std::shared_ptr<LineItem>&) {};
    in.onCreateChild = [](const std::shared_ptr<LineItem>&) {};
    in.onDelete = [](const std::shared_ptr<LineItem>&) {};
    in.onSelectionChanged = [](bool) {};
    in.isTristate = true;
    in.isExpanded = true;
    in.taxRate = 0.15;
    in.depth = 1;
    in.showCostBeforeMargin = true;
    in.citations = citations();
    in.onCitationTap = [](const LineItemCitation&) {};
    in.onShowAllCitations = [] {};
    return in;
  }

  // A failed save is an expectation rather than an assertion, so the remaining sizes and themes
  // are still shot, and the name tells which one failed.
  void shoot(Gtk::Widget& widget, const std::string& name) { EXPECT_TRUE(test::saveScreenshot(widget, name)) << name; }
};

TEST_F(LineItemViewsGalleryTest, TheCardOnBothSidesOfItsThresholdAndInTheDarkTheme) {
  LineItemCard card;
  card.bind(itemFrom(kCardItem), cardInputs());
  // The card decides inside its 12 px padding: 824 offers the layout 800, 825 offers 801.
  show(card, 824, 130);
  EXPECT_EQ(card.layout(), LineItemCard::Layout::narrow);
  EXPECT_EQ(card.title(), "Plasterboard 13mm");
  // The item's id is part of some of these names, so changing "li-1" in the JSON means changing
  // them here too.
  for (const char* key : {"line_item_card_li-1_grounding", "line_item_expand_li-1", "line_item_tags_summary",
                          "line_item_citation_c1", "line_item_citations_more"}) {
    EXPECT_TRUE(shown(key)) << key;
  }
  shoot(window_, "line_item_card_800");
  // Everything on one row needs more than 801: at the threshold the card drops the optional confidence and pre-margin
  // figures, as a user's preferences may; at 1280 it shows them all.
  LineItemCardInputs lighter = cardInputs();
  lighter.showCostBeforeMargin = false;
  lighter.config.showConfidence = false;
  // The card's own item is passed back in, so only the inputs change between the two pictures and
  // the item need not be parsed again.
  card.bind(card.item(), lighter);
  show(card, 825, 130);
  EXPECT_EQ(card.layout(), LineItemCard::Layout::wide);
  EXPECT_TRUE(shown("line_item_card_li-1_grounding"));
  EXPECT_TRUE(shown("line_item_card_action_create_child"));
  shoot(window_, "line_item_card_801");
  card.bind(card.item(), cardInputs());
  show(card, 1280, 130);
  shoot(window_, "line_item_card_1280");
  // The lighter inputs and the 825 px width come back before the theme changes, so the dark
  // picture differs from the earlier one at 801 in its theme alone.
  card.bind(card.item(), lighter);
  show(card, 825, 130);

  // The colour is copied, not referenced, so it still holds the light value after the card has
  // taken the dark theme.
  const Color lightSurface = card.surface().color;
  {
    // The theme switches under the shown card, which rebinds itself.
    test::ScopedScreenTheme dark(Brightness::dark);
    // There is no `bind` between the switch and the checks. Pumping events here is what lets the
    // card react to the new theme by itself.
    settle();
    // The expected colour is read from the theme current at this moment, the dark one. The next
    // check is needed as well, because this one would also hold if neither the theme nor the card
    // had changed.
    EXPECT_EQ(card.surface().color, LineItemsComponents::depthSurface(ThemeStyleProvider::currentTheme(), 0).color);
    EXPECT_NE(card.surface().color, lightSurface);
    shoot(window_, "line_item_card_801_dark");
    show(card, 824, 130);
    shoot(window_, "line_item_card_800_dark");
  }
  // The dark theme ended with the block above, whose guard puts the light one back. This second
  // pump lets the card follow, so the way back is tested too.
  settle();
  EXPECT_EQ(card.surface().color, lightSurface);
}

TEST_F(LineItemViewsGalleryTest, TheGroupHeaderOnBothSidesOfItsThreshold) {
  LineItemGroupHeader header;
  header.bind(itemFrom(kGroup), headerInputs());
  // The header compares its full width with the threshold, so 800 and 801 are used as they are,
  // without the 24 px that the card's padding adds.
  show(header, 800, 120);
  EXPECT_FALSE(header.wide());
  EXPECT_TRUE(shown("line_item_group_g-1_grounding"));
  EXPECT_TRUE(shown("line_item_citation_c1"));
  shoot(window_, "line_item_group_header_800");
  // The header is not bound again, so the change of layout comes from the new width alone.
  show(header, 801, 120);
  EXPECT_TRUE(header.wide());
  EXPECT_TRUE(shown("line_item_group_g-1_grounding"));
  shoot(window_, "line_item_group_header_801");
}

TEST_F(LineItemViewsGalleryTest, BothTotalBarStyles) {
  Gtk::Box bars(Gtk::ORIENTATION_VERTICAL, 24);
  LineItemTotalBar full;
  // With a margin of 0.15, 4500 × 0.85 gives the 3825 before margin. Both bars get the same
  // figures, so the pictures differ in style only.
  full.bind({.itemCount = 12, .total = 4500, .taxRate = 0.15, .beforeMarginTotal = 3825});
  LineItemTotalBar compact;
  compact.bind({.itemCount = 12,
                .total = 4500,
                .taxRate = 0.15,
                .beforeMarginTotal = 3825,
                .style = LineItemTotalBarStyle::compact});
  bars.pack_start(full, Gtk::PACK_SHRINK);
  bars.pack_start(compact, Gtk::PACK_SHRINK);
  show(bars, 700, 150);
  // Each bar is shot as a widget of its own, so the two files do not contain each other although
  // both bars are on screen together.
  shoot(full, "line_item_total_bar_full");
  shoot(compact, "line_item_total_bar_compact");
  // `bars` is a local that ends before the fixture's `content_`, so it is taken out while both
  // still exist.
  content_.remove(bars);
}

TEST_F(LineItemViewsGalleryTest, TheMoveDialogOnANarrowTallAndAWideLowScreen) {
  // Item "c" has only a description and "d" has neither name nor description, so the dialog must
  // also cope with rows that have no name to show.
  const auto items = itemsFrom(R"([{"id":"a","name":"Internal linings"},{"id":"b","name":"Plasterboard"},
      {"id":"c","description":"Fixing labour"},{"id":"d"},{"id":"e","name":"External cladding"}])");
  const std::vector<LineItemMoveTarget> targets = {
      {items[0], 0}, {items[1], 1}, {items[2], 1}, {items[3], 2}, {items[4], 0}};
  for (const auto& [width, height, name] : {std::tuple{400, 800, "line_item_move_dialog_400x800"},
                                            std::tuple{1000, 500, "line_item_move_dialog_1000x500"}}) {
    // Each size gets a new page, because the dialog opens from a widget that is already on screen.
    Gtk::Label page("Line items");
    show(page, width, height);
    // Inside this loop `shown` is the dialog's future and hides the fixture's method of that name,
    // so the dialog is looked up with `find` instead.
    platform::Future<std::optional<std::shared_ptr<LineItem>>> shown = showLineItemMoveDialog(page, targets, 3);
    settle();
    ASSERT_NE(find("line_item_move_dialog"), nullptr);
    shoot(window_, name);
    findAs<Gtk::Button>("line_item_move_dialog_cancel")->clicked();
    // The page must stay until the future is ready, as the dialog was opened from it. Leaving the
    // loop body earlier would destroy the page with the dialog still closing.
    ASSERT_TRUE(test::runLoopUntil([&] { return shown.isReady(); }));
    content_.remove(page);
  }
}

TEST_F(LineItemViewsGalleryTest, TheOutlineSheet) {
  LineItemOutlineSheetButton button;
  // The groups nest three deep, A over B over C, with a warning on an item inside B. C is the
  // deepest, so waiting for its row below means that the inner levels are laid out before the
  // shot.
  button.bind({.nodes = buildLineItemOutline(itemsFrom(R"([
      {"id":"A","name":"Internal linings","lineItemType":"GROUP","childLineItems":[
        {"id":"B","name":"Level 1","lineItemType":"GROUP","childLineItems":[{"id":"x","warningMessage":"Check"},
          {"id":"C","name":"Bathroom","lineItemType":"GROUP","childLineItems":[{"id":"y"}]}]},
        {"id":"D","name":"Level 2","lineItemType":"GROUP","childLineItems":[{"id":"z"}]}]},
      {"id":"E","name":"External cladding","lineItemType":"GROUP","childLineItems":[{"id":"w"}]}])")),
               .onSelect = [](const std::string&) {}});
  // A vertical box stretches its children across its width, so without this the button would be
  // drawn 600 px wide.
  button.set_halign(Gtk::ALIGN_START);
  show(button, 600, 800);
  EXPECT_TRUE(shown("line_item_outline_node_sheet_button"));
  button.clicked();
  settle();
  EXPECT_TRUE(shown("line_item_outline_node_collapse_level"));
  EXPECT_TRUE(shown("line_item_outline_node_expand_level"));
  // The node rows are bound once the sheet's tree is laid out.
  EXPECT_TRUE(test::runLoopUntil([&] { return shown("line_item_outline_node_C"); }));
  shoot(window_, "line_item_outline_sheet");
}

TEST_F(LineItemViewsGalleryTest, TheChipsBadgesAndDragVisuals) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  Gtk::Box sheet(Gtk::ORIENTATION_VERTICAL, 10);
  sheet.set_margin_start(16);
  sheet.set_margin_top(16);
  // Each call adds one more line to the sheet and returns it for filling. The sheet owns these
  // lines and they own their managed children, so nothing here needs deleting by hand.
  const auto row = [&] {
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    sheet.pack_start(*line, Gtk::PACK_SHRINK);
    return line;
  };
  Gtk::Box* types = row();
  for (const char* type : {"SOQ", "MATERIAL", "PRODUCT", "LABOUR", "EQUIPMENT", "SUBCONTRACT", "OVERHEAD",
                           "SITESERVICE", "GROUP", "STORY"}) {
    types->pack_start(*LineItemsComponents::buildTypeBadge(theme, std::string(type)), Gtk::PACK_SHRINK);
  }
  Gtk::Box* badges = row();
  badges->pack_start(*LineItemsComponents::buildMarginChip(theme, false, 0.2), Gtk::PACK_SHRINK);
  badges->pack_start(*LineItemsComponents::buildMarginChip(theme, true, 0.2), Gtk::PACK_SHRINK);
  badges->pack_start(*LineItemsComponents::buildMarginChip(theme, true, 1), Gtk::PACK_SHRINK);
  badges->pack_start(*LineItemsComponents::buildWarningTag(theme, "Check", false, 3), Gtk::PACK_SHRINK);
  badges->pack_start(*LineItemsComponents::buildWarningTag(theme, "Check", true), Gtk::PACK_SHRINK);
  badges->pack_start(*LineItemsComponents::buildCostBadge(sheet, theme, 1234.5), Gtk::PACK_SHRINK);
  badges->pack_start(*LineItemsComponents::buildDependencyBadge(theme, 2), Gtk::PACK_SHRINK);
  badges->pack_start(*LineItemsComponents::buildLocationBadge("Level 1", theme), Gtk::PACK_SHRINK);
  badges->pack_start(*LineItemsComponents::buildParentIndicator(theme, 4), Gtk::PACK_SHRINK);
  auto* warningBadge = Gtk::make_managed<OutlineWarningBadge>();
  warningBadge->bind(3);
  badges->pack_start(*warningBadge, Gtk::PACK_SHRINK);
  Gtk::Box* evidence = row();
  // Three bands, each in full and then compact, give six badges. The second axis is left empty, so
  // each badge stands for a single band.
  for (const LineItemGroundingBand band :
       {LineItemGroundingBand::grounded, LineItemGroundingBand::assumed, LineItemGroundingBand::allowed}) {
    for (const bool compact : {false, true}) {
      auto* badge = Gtk::make_managed<LineItemGroundingBadge>();
      badge->bind(LineItemGroundingSummary(LineItemGroundingAxis{band, std::nullopt}, std::nullopt), compact, theme);
      evidence->pack_start(*badge, Gtk::PACK_SHRINK);
    }
  }
  auto* tags = Gtk::make_managed<LineItemTagChips>();
  tags->bind(parseLineItemTags(std::string("soq, framing, level-1")), theme);
  evidence->pack_start(*tags, Gtk::PACK_SHRINK);
  auto* sources = Gtk::make_managed<LineItemSourceChips>();
  sources->bind(
      citations(), [](const LineItemCitation&) {}, 3, [] {}, theme);
  evidence->pack_start(*sources, Gtk::PACK_SHRINK);
  Gtk::Box* figures = row();
  figures->pack_start(*LineItemsComponents::buildConfidenceBar(theme, 0.85, true), Gtk::PACK_SHRINK);
  figures->pack_start(*LineItemsComponents::buildConfidenceBar(theme, 0.6, true), Gtk::PACK_SHRINK);
  figures->pack_start(*LineItemsComponents::buildConfidenceBar(theme, 0.3, false), Gtk::PACK_SHRINK);
  figures->pack_start(*LineItemsComponents::buildGstPricingLayout(sheet, "GST", theme, 1000, 0.1), Gtk::PACK_SHRINK);
  figures->pack_start(*LineItemsComponents::buildCostBreakdownRow(sheet, {{"Material", 600}, {"Labour", 420}}, theme),
                      Gtk::PACK_SHRINK);
  const auto item = itemFrom(kCardItem);
  Gtk::Box* details = row();
  details->pack_start(*LineItemsComponents::buildUidAndModifiedByRow("li-1", *item, theme), Gtk::PACK_SHRINK);
  // Only the named details are switched on. The others keep the defaults of their struct, so a
  // detail added there has to be named here to appear in the picture.
  details->pack_start(
      *LineItemsComponents::buildDetailChips(*item, {.margin = true, .quantity = true, .type = true}, theme),
      Gtk::PACK_SHRINK);
  details->pack_start(
      *LineItemsComponents::buildActionButtons(
          item, [](const std::shared_ptr<LineItem>&) {}, [](const std::shared_ptr<LineItem>&) {}, [] {}, theme),
      Gtk::PACK_SHRINK);
  Gtk::Box* drag = row();
  drag->pack_start(*LineItemsComponents::buildTreeConnector(theme), Gtk::PACK_SHRINK);
  auto* handle = Gtk::make_managed<DragHandle>();
  handle->bind({.items = itemsFrom(R"([{"id":"a","name":"Studs"}])"), .active = true, .size = 24});
  drag->pack_start(*handle, Gtk::PACK_SHRINK);
  // The builder returns a `unique_ptr`, which would delete the widget at the end of this
  // statement. `release` gives up that ownership and `Gtk::manage` hands it to the box.
  drag->pack_start(*Gtk::manage(lineItemDragFeedback(itemsFrom(R"([{"id":"a"},{"id":"b"},{"id":"c"}])")).release()),
                   Gtk::PACK_SHRINK);
  auto* badge = Gtk::make_managed<DropBadge>();
  badge->bind({.label = "make subitem",
               .background = theme.colorScheme.secondary,
               .foreground = theme.colorScheme.onSecondary});
  drag->pack_start(*badge, Gtk::PACK_SHRINK);
  auto* target = Gtk::make_managed<Gtk::Overlay>();
  auto* targetRow = Gtk::make_managed<Gtk::Label>("Target row");
  // The overlay takes its size from this label, so the label's 240 × 40 decides how long the
  // insertion line is and where its bottom edge lies.
  targetRow->set_size_request(240, 40);
  target->add(*targetRow);
  auto* line = Gtk::make_managed<InsertionLine>();
  line->bind(InsertionLineAlignment::bottom, 24, theme.colorScheme.primary);
  target->add_overlay(*line);
  // The line covers part of the row, and pass-through lets pointer events reach the row beneath
  // it.
  target->set_overlay_pass_through(*line, true);
  drag->pack_start(*target, Gtk::PACK_SHRINK);
  // Four groups are nested, but D has nothing inside it to open, which leaves three levels that
  // can be expanded. Only A is in the expanded set, so the level text checked below reads "1/3".
  const std::vector<LineItemOutlineNode> nodes = buildLineItemOutline(itemsFrom(
      R"([{"id":"A","lineItemType":"GROUP","childLineItems":[{"id":"B","lineItemType":"GROUP","childLineItems":[
          {"id":"C","lineItemType":"GROUP","childLineItems":[{"id":"D","lineItemType":"GROUP"}]}]}]}])"));
  std::unordered_set<std::string> expanded{"A"};
  auto* levels = Gtk::make_managed<OutlineLevelControls>();
  // The last argument is the prefix of the buttons' names, which is why the check below looks for
  // `gallery_collapse_level`.
  levels->bind(
      nodes, expanded, [] {}, "gallery_");
  drag->pack_start(*levels, Gtk::PACK_SHRINK);
  // `show` expects the window to be exactly this wide, and GTK does not make a window narrower
  // than its content needs. A badge that pushes a row's minimum width past 1400 px therefore fails
  // the test, so widen the window or start another row.
  show(sheet, 1400, 420);
  EXPECT_TRUE(shown("line_item_tags_summary"));
  EXPECT_TRUE(shown("line_item_citation_c1"));
  EXPECT_TRUE(shown("gallery_collapse_level"));
  EXPECT_EQ(levels->levelText(), "1/3");
  shoot(window_, "line_item_chips_and_badges");
  content_.remove(sheet);
}

}  // namespace
}  // namespace tessarel::line_item_views_gallery_test
