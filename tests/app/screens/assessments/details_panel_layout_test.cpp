// The details panel and the Details page's split in a real window: what the panel shows per selection, where its edits
// go, and the split that opens at 35 % and keeps the panel at 20 % or more while dragged.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/flexible_details_panel.h"
#include "app/screens/assessments/responsive_assessment_layout.h"
#include "app/screens/assessments/widgets/image_views/damage_item_details_view.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_details_view.h"
#include "app/widgets/layouts/split_view.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::details_panel_layout_test {
namespace {

std::string textOf(Gtk::Widget& root, const std::string& name) {
  auto* label = test::findWidgetAs<Gtk::Label>(root, name);
  return label ? std::string(label->get_text()) : "<none>";
}

TEST(FlexibleDetailsPanelTest, EachSelectionShowsItsViewAndNothingSelectedAsksForASelection) {
  TESSAREL_REQUIRE_DISPLAY();
  platform::ProviderContainer container;
  auto line = std::make_shared<LineItem>("l1");
  line->name = "Replace gutter";
  auto damage = std::make_shared<DamageItem>("d1");
  damage->name = "Hail dent";
  struct Case {
    const char* label;
    SelectionState selection;
    const char* shown;
  };
  // The last row names a type but carries no item. The panel has to go by the item as well as the
  // type, and falls back to the empty view.
  const std::vector<Case> cases{
      {"line item", SelectionState::ofLineItem(line), "line_item_details_view"},
      {"damage item", SelectionState::ofDamageItem(damage), "damage_item_details"},
      {"nothing", SelectionState::empty(), "details_panel_empty"},
      {"a line-item type without its item", SelectionState{.type = SelectionType::lineItem}, "details_panel_empty"},
  };
  for (const Case& c : cases) {
    FlexibleDetailsPanel panel(container, {.selection = c.selection});
    EXPECT_TRUE(test::findWidgetByName(panel, c.shown)) << c.label;
  }
  // Default inputs hold no selection, so they lead to the same view as an explicitly empty one.
  FlexibleDetailsPanel empty(container, {});
  EXPECT_EQ(textOf(empty, "details_panel_empty_text"), "Select an issue or line item to view details");
}

TEST(FlexibleDetailsPanelTest, ADamageItemsEditsAndComplianceTapsReachTheOwnerAndItScrollsWithoutAClose) {
  TESSAREL_REQUIRE_DISPLAY();
  platform::ProviderContainer container;
  // The callbacks keep references to these locals, so they are declared before the panel and
  // outlive it.
  std::vector<Json> updates;
  int compliance = 0;
  int closed = 0;
  auto damage = std::make_shared<DamageItem>("d1");
  damage->name = "Hail dent";
  // Builds the same inputs for both states, so the later rebind changes the read-only flag and
  // nothing else.
  const auto inputsFor = [&](bool readOnly) {
    return FlexibleDetailsPanelInputs{
        .selection = SelectionState::ofDamageItem(damage),
        .onDamageItemUpdate = [&updates](const Json& changes) { updates.push_back(changes); },
        .onViewCodeCompliance = [&compliance] { ++compliance; },
        .onClose = [&closed] { ++closed; },
        .readOnly = readOnly};
  };
  FlexibleDetailsPanel panel(container, inputsFor(false));
  auto* view = test::findWidgetAs<DamageItemDetailsView>(panel, "damage_item_details");
  ASSERT_TRUE(view);
  EXPECT_EQ(textOf(panel, "damage_item_details_id"), "ID: d1");
  EXPECT_EQ(textOf(panel, "damage_item_details_heading"), "Hail dent");
  // The edit has to be opened first: the entry is looked up straight afterwards and used without a
  // null check. Saving then sends one update that holds only the changed key, name.
  view->editHeading();
  test::findWidgetAs<Gtk::Entry>(panel, "damage_item_details_heading_field")->set_text("Dent");
  view->saveHeading();
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0], (Json{{"name", "Dent"}}));
  test::findWidgetAs<Gtk::Button>(panel, "damage_item_details_compliance")->clicked();
  EXPECT_EQ(compliance, 1);
  // A close callback is supplied and still no close button appears, so the panel leaves closing to
  // its surroundings and the counter stays at 0.
  EXPECT_FALSE(test::findWidgetByName(panel, "damage_item_details_close")) << "bounded by the panel: no footer";
  EXPECT_EQ(closed, 0);

  // Rebinds the existing panel instead of building a new one. The heading can no longer be edited,
  // but compliance is a view and not an edit, so its button keeps working and the count goes from
  // 1 to 2.
  panel.bind(inputsFor(true));
  EXPECT_FALSE(test::findWidgetByName(panel, "damage_item_details_heading_edit")) << "a snapshot edits nothing";
  test::findWidgetAs<Gtk::Button>(panel, "damage_item_details_compliance")->clicked();
  EXPECT_EQ(compliance, 2) << "the compliance button still answers";
}

TEST(FlexibleDetailsPanelTest, ALineItemKeepsItsViewAcrossItemsAndItsEditsReachTheOwner) {
  TESSAREL_REQUIRE_DISPLAY();
  platform::ProviderContainer container;
  std::vector<Json> updates;
  const auto inputsFor = [&](std::shared_ptr<LineItem> item) {
    return FlexibleDetailsPanelInputs{
        .selection = SelectionState::ofLineItem(std::move(item)),
        .onLineItemUpdate = [&updates](const Json& changes) { updates.push_back(changes); },
        .onClose = [] {}};
  };
  FlexibleDetailsPanel panel(container, inputsFor(std::make_shared<LineItem>("l1")));
  auto* view = test::findWidgetAs<LineItemDetailsView>(panel, "line_item_details_view");
  ASSERT_TRUE(view);
  EXPECT_TRUE(test::findWidgetByName(panel, "line_item_details_scroller")) << "it scrolls in the panel";
  EXPECT_FALSE(test::findWidgetByName(panel, "details_panel_close"));
  // Changes the view's own state before the rebind: a section is toggled and a compliance entry is
  // added, so the checks after it can tell what carries over to the next item.
  view->toggle("Exclusions");
  view->addCodeCompliance(CodeCompliance::fromJson(Json{{"id", "1"}, {"code", "B1"}}));
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_TRUE(updates[0].contains("codeCompliances"));

  auto other = std::make_shared<LineItem>("l2");
  other->name = "Other";
  panel.bind(inputsFor(other));
  // Compares widget addresses: binding another line item must reuse the view, not replace it. The
  // content does change, so the title is the new item's and the entry added for l1 is gone, since
  // l2 has none.
  EXPECT_EQ(test::findWidgetAs<LineItemDetailsView>(panel, "line_item_details_view"), view);
  EXPECT_EQ(textOf(panel, "line_item_details_title"), "Other");
  EXPECT_EQ(textOf(panel, "line_item_details_exclusions_placeholder"), "No exclusions available");
  EXPECT_FALSE(test::findWidgetByName(panel, "line_item_compliance_code")) << "the added entry was the last item's";
}

TEST(ResponsiveAssessmentLayoutTest, APanelOpensAt35PercentNeverGoesUnder20AndLeavesTheContentIntact) {
  TESSAREL_REQUIRE_DISPLAY();
  platform::ProviderContainer container;
  Gtk::Window window;
  window.set_default_size(1000, 600);
  // Each area is given as its opening share and its least share: the content opens at 0.65 and
  // keeps 0.3, the panel opens at 0.35 and keeps 0.2.
  auto controller = std::make_shared<SplitViewController>(std::vector<SplitArea>{{0.65, 0.3}, {0.35, 0.2}});
  auto* content = Gtk::make_managed<Gtk::Label>("main");
  content->set_name("main_content");
  auto* layout = Gtk::make_managed<ResponsiveAssessmentLayout>(*content, controller);
  window.add(*layout);
  window.show_all();
  // The layout needs a real allocation before any sizes can be judged, so the test waits for a
  // painted frame here and again after the panel is added.
  ASSERT_TRUE(test::waitForPaintedFrame(window));
  EXPECT_EQ(content->get_parent(), layout) << "the main content alone, full width";
  EXPECT_FALSE(layout->split());

  layout->setRightPanel(Gtk::make_managed<FlexibleDetailsPanel>(container, FlexibleDetailsPanelInputs{}));
  ASSERT_TRUE(test::waitForPaintedFrame(window));
  SplitView* split = layout->split();
  ASSERT_TRUE(split);
  ASSERT_EQ(split->sizes().size(), 2u);
  // Shares are taken of the two areas' sum and not of the window's 1000 pixels, so space used by
  // the divider does not distort them.
  const double width = split->sizes()[0] + split->sizes()[1];
  EXPECT_NEAR(split->sizes()[1] / width, 0.35, 0.01);
  // The panel starts at about 350 pixels, so a move of 900 to the right would push it out of the
  // window if nothing stopped it. The least share holds it at about 200, and the tiny tolerance
  // absorbs rounding.
  split->dragDivider(0, 900);
  EXPECT_GE(split->sizes()[1] / width, 0.2 - 1e-9) << "dragged far right, the panel keeps a fifth";

  // Taking the panel away also ends the split, so the split pointer fetched above must not be used
  // from here on. The content widget has to be moved back under the layout, not lost with the
  // split that held it.
  layout->setRightPanel(nullptr);
  test::pumpEvents();
  EXPECT_EQ(content->get_parent(), layout) << "the same content, back alone";
  EXPECT_TRUE(content->get_visible());
  EXPECT_FALSE(layout->split());
}

}  // namespace
}  // namespace tessarel::details_panel_layout_test
