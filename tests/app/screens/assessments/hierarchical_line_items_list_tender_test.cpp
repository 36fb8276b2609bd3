// The line-item list of a tender workspace, over the fake backend's tender: a jump to a line item opens its
// ancestors, scrolls it into view and highlights its card for as long as the tender does; a list outside a tender
// never opens one.

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_card.h"
#include "app/services/providers/tender_assessment_controller.h"
#include "shared/src/models/assessment_file.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::hierarchical_line_items_list_tender_test {
namespace {

// Shows the list in a window of its own on top of the tender fixture, which supplies the backend
// tree, the controller and the virtual clock that the highlight runs on.
class HierarchicalLineItemsListTenderTest : public test::TenderAssessmentTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // Puts a new list into a new window and waits for the first paint. At 400 pixels high the window
  // cannot show twenty groups, so a jump to the last one has to scroll. The reference stays valid
  // until the next call or the end of the test.
  HierarchicalLineItemsList& show(const std::string& assessmentId, bool followsTender) {
    list = std::make_unique<HierarchicalLineItemsList>(
        container_, assessmentId, HierarchicalLineItemsListOptions{.followsTender = followsTender});
    window = std::make_unique<Gtk::Window>();
    window->set_default_size(1280, 400);
    window->add(*list);
    window->show_all();
    EXPECT_TRUE(test::waitForPaintedFrame(*window));
    return *list;
  }
  // Runs several rounds because work done for one frame, such as opening a group, can queue layout
  // and binding for the next.
  void frames() {
    for (int i = 0; i < 4; ++i) {
      settle();
      (void)test::waitForPaintedFrame(*window);
    }
  }
  LineItemCard* card(const std::string& id) { return test::findWidgetAs<LineItemCard>(*window, "line_item_row_" + id); }

  // The list goes before its window.
  std::unique_ptr<Gtk::Window> window;
  std::unique_ptr<HierarchicalLineItemsList> list;
};

TEST_F(HierarchicalLineItemsListTenderTest, AJumpToALineItemOpensItScrollsToItAndHighlightsItWhileTheTenderDoes) {
  // Twenty groups whose innermost ones start shut; the item jumped to sits in the last of them.
  Json roots = Json::array();
  // Each round builds a chain of three levels under one number: for 19 that is g19, which holds
  // s19, which holds l19.
  for (int g = 0; g < 20; ++g) {
    const std::string id = std::to_string(g);
    Json stage = {{"id", "s" + id},
                  {"lineItemType", "GROUP"},
                  {"name", "Stage " + id},
                  {"childLineItems", Json::array({{{"id", "l" + id}, {"name", "Screws"}, {"cost", 5}}})}};
    roots.push_back({{"id", "g" + id},
                     {"lineItemType", "GROUP"},
                     {"name", "Block " + id},
                     {"orderKey", g},
                     {"childLineItems", Json::array({stage})}});
  }
  // Must be set before load(), which fetches the tree from the backend.
  tree = {{"allItems", roots}};
  load();
  HierarchicalLineItemsList& shown = show("a1", true);
  shown.setLineItems(state().lineItems);
  frames();
  // Makes sure the jump has something to do: with s19 shut, l19 has no row yet.
  ASSERT_FALSE(shown.rowIndexOf("l19"));

  ASSERT_EQ(tender().jumpToLineItem("l19"), CitationJumpResult::lineItem);
  // Moves the clock 600 milliseconds in steps, with frames drawn between them, so that timed
  // scrolling can advance. The highlight has to last longer than this, or the surface read below
  // would already be the plain one.
  for (int i = 0; i < 6; ++i) {
    clock_.advance(std::chrono::milliseconds(100));
    frames();
  }
  ASSERT_TRUE(shown.rowIndexOf("l19")) << "its ancestors opened";
  ASSERT_TRUE(card("l19")) << "scrolled into view and bound";
  const Glib::RefPtr<Gtk::Adjustment> scroll = shown.rowList().scrollAdjustment();
  EXPECT_GT(scroll->get_value(), 0);
  // A copy, because the card's own surface is compared with it after the highlight has ended.
  const BoxDecoration highlighted = card("l19")->surface();
  const double scrolled = scroll->get_value();

  clock_.advance(TenderAssessmentController::kHighlightDuration);
  frames();
  // Confirms that the tender itself dropped the highlight, so the change of the card below can be
  // put down to that.
  ASSERT_TRUE(state().highlightedLineItemIds.empty());
  ASSERT_TRUE(card("l19"));
  EXPECT_NE(card("l19")->surface(), highlighted) << "the highlight goes with the tender's";
  EXPECT_EQ(scroll->get_value(), scrolled) << "the same token scrolls once";
}

TEST_F(HierarchicalLineItemsListTenderTest, AListOutsideATenderNeverOpensOne) {
  tree = {{"allItems", Json::array({{{"id", "l1"}, {"name", "Screws"}, {"cost", 5}}})}};
  HierarchicalLineItemsList& shown = show("a2", false);
  // Nothing is loaded in this test, so the item is built directly from the JSON and handed to the
  // list.
  shown.setLineItems({std::make_shared<LineItem>(LineItem::fromJson(tree["allItems"][0]))});
  frames();
  EXPECT_TRUE(card("l1"));
  // Asks whether the controller exists and does not read it, since a read could itself bring it
  // into being.
  EXPECT_FALSE(container_.exists(tenderAssessmentControllerProvider("a2")));
}

}  // namespace
}  // namespace tessarel::hierarchical_line_items_list_tender_test
