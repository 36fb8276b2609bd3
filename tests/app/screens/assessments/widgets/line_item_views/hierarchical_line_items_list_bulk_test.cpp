// The list's bulk bar in a real window: what it offers for a selection, the delete question and what a delete
// does, and a list that goes while it asks.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "platform/state/provider_container.h"
#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"
#include "tests/support/log_capture.h"

namespace tessarel::hierarchical_line_items_list_bulk_test {
namespace {

using Texts = std::vector<std::string>;

// Two groups and three leaves make five items. Ticking A takes a1 and a2 with it, so the tests
// expect three ids there and one for b1. None of them has a cost or a warning, so money in the
// total line can come only from the options.
constexpr const char* kGroups = R"([{"id":"A","lineItemType":"GROUP","name":"Roof","orderKey":1000,
  "childLineItems":[{"id":"a1","name":"Sheets","orderKey":1000},{"id":"a2","name":"Flashing","orderKey":2000}]},
  {"id":"B","lineItemType":"GROUP","name":"Walls","orderKey":2000,"childLineItems":[{"id":"b1","name":"Paint"}]}])";

class HierarchicalLineItemsListBulkTest : public test::LineItemViewWindowTest {
 protected:
  void SetUp() override {
    test::LineItemViewWindowTest::SetUp();
    test::LogCapture::install();
    // Captured lines are skipped by count, not cleared: newLogLines() gives what was logged after
    // this index, and a test can move the index forward to narrow the span.
    linesBefore_ = test::LogCapture::lines().size();
  }

  std::unique_ptr<HierarchicalLineItemsList> showList(HierarchicalLineItemsListOptions options,
                                                      std::string assessmentId = "asm-1") {
    auto list = std::make_unique<HierarchicalLineItemsList>(container_, std::move(assessmentId), std::move(options));
    list->set_size_request(-1, 420);
    list->setLineItems(test::itemsFrom(kGroups));
    show(*list, 1280, 560);
    return list;
  }

  // The menu's entries as "value" or "value(off)", dividers as "-".
  Texts menuEntries(HierarchicalLineItemsList& list) {
    list.bulkBar().actionsButton().clicked();
    settle();
    Texts entries;
    Gtk::Menu* menu = list.bulkBar().menu();
    // A missing menu comes back as a one-entry list, so the caller's comparison fails with a
    // readable text where a null pointer would crash.
    if (!menu) return {"no menu"};
    for (Gtk::Widget* child : menu->get_children()) {
      if (dynamic_cast<Gtk::SeparatorMenuItem*>(child)) {
        entries.push_back("-");
        continue;
      }
      std::string name = child->get_name();
      // Cuts the common prefix, so line_item_bulk_menu_delete becomes delete, or delete(off) when
      // insensitive. An entry whose name is shorter than the prefix would make substr throw
      // std::out_of_range.
      entries.push_back(name.substr(std::string("line_item_bulk_menu_").size()) +
                        (child->is_sensitive() ? "" : "(off)"));
    }
    menu->popdown();
    settle();
    return entries;
  }

  [[nodiscard]] Texts newLogLines() const {
    const auto& lines = test::LogCapture::lines();
    return {lines.begin() + static_cast<std::ptrdiff_t>(linesBefore_), lines.end()};
  }

  platform::ProviderContainer container_;
  std::size_t linesBefore_ = 0;
};

TEST_F(HierarchicalLineItemsListBulkTest, TickingAGroupShowsTheBarWithItsCountAndClearEmptiesIt) {
  auto list = showList({.onItemsDeleted = [] {}});
  EXPECT_FALSE(shown("line_item_bulk_bar"));
  list->state().onCheckboxChanged("A", true);
  settle();
  ASSERT_TRUE(shown("line_item_bulk_bar"));
  EXPECT_EQ(list->bulkBar().countText(), "3 selected");
  EXPECT_EQ(list->bulkBar().actionsButton().get_tooltip_text(), "Selected line item actions");
  settle();
  EXPECT_TRUE(test::saveScreenshot(window_, "line_items_bulk_bar"));
  list->bulkBar().clearButton().clicked();
  settle();
  EXPECT_FALSE(list->state().hasSelection());
  EXPECT_FALSE(shown("line_item_bulk_bar"));
}

// Each block destroys its list at the closing brace, so the next one has the window to itself.
// Across the blocks, delete appears where onItemsDeleted is set, even read-only, and the quote and
// send entries need an assessment id to be usable.
TEST_F(HierarchicalLineItemsListBulkTest, TheActionsMenuFollowsTheListsRightsAndAssessment) {
  {
    auto list = showList({.onItemsDeleted = [] {}});
    list->state().onCheckboxChanged("b1", true);
    settle();
    EXPECT_EQ(menuEntries(*list), (Texts{"request_quote", "send_to_customer", "move_to_parent", "-", "delete"}));
  }
  {
    // With an empty assessment id the two entries that need one stay visible but insensitive,
    // while moving is still offered. No onItemsDeleted is given, so delete and its divider are
    // left out.
    auto list = showList({}, "");
    list->state().onCheckboxChanged("b1", true);
    settle();
    EXPECT_EQ(menuEntries(*list), (Texts{"request_quote(off)", "send_to_customer(off)", "move_to_parent"}));
  }
  {
    // Designated initialisers have to follow the order in which the options struct declares its
    // fields. Read-only leaves delete alone in the menu, and with nothing above it there is no
    // divider.
    auto list = showList({.readOnly = true, .allowSelectionWhenReadOnly = true, .onItemsDeleted = [] {}});
    list->state().onCheckboxChanged("b1", true);
    settle();
    EXPECT_EQ(menuEntries(*list), (Texts{"delete"}));
  }
}

TEST_F(HierarchicalLineItemsListBulkTest, DeletingAsksAboutTheGroupThenTheOwnerDeletesAllThreeIds) {
  Texts deletedIds;
  int reloads = 0;
  HierarchicalLineItemsListOptions options;
  options.onItemsDeleted = [&] { ++reloads; };
  options.deleteLineItems = [&](std::vector<std::string> ids) {
    deletedIds = std::move(ids);
    // An already completed future lets the steps after the delete run within the single settle()
    // below.
    return platform::Future<void>::ready();
  };
  auto list = showList(std::move(options));
  list->state().onCheckboxChanged("A", true);
  settle();
  ASSERT_TRUE(chooseBulkAction(*list, "delete"));
  ASSERT_TRUE(shown("line_items_delete_confirmation_card"));
  // The question counts the ticked group as one item and covers a1 and a2 by its "nested items"
  // wording, while the owner's callback gets all three ids, parent first.
  EXPECT_EQ(findAs<Gtk::Label>("line_items_delete_confirmation_message")->get_text(),
            "Are you sure you want to delete 1 line item and any nested items? This cannot be undone.");
  EXPECT_TRUE(test::saveScreenshot(window_, "line_items_delete_confirmation"));
  findAs<Gtk::Button>("line_items_delete_confirmation_confirm")->clicked();
  settle();
  EXPECT_EQ(deletedIds, (Texts{"A", "a1", "a2"}));
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(list->state().hasSelection());
  EXPECT_EQ(toastText(), "Line item deleted");
}

TEST_F(HierarchicalLineItemsListBulkTest, AListThatGoesWhileItAsksDeletesAndReportsNothing) {
  int deletes = 0;
  int reloads = 0;
  HierarchicalLineItemsListOptions options;
  options.onItemsDeleted = [&] { ++reloads; };
  options.deleteLineItems = [&](std::vector<std::string>) {
    ++deletes;
    return platform::Future<void>::ready();
  };
  auto list = showList(std::move(options));
  list->state().onCheckboxChanged("b1", true);
  settle();
  ASSERT_TRUE(chooseBulkAction(*list, "delete"));
  ASSERT_TRUE(shown("line_items_delete_confirmation_card"));
  // The index moves here so that only what is logged during and after the list's removal counts,
  // not lines from showing it or opening the question.
  linesBefore_ = test::LogCapture::lines().size();
  content_.remove(*list);
  list.reset();
  settle();
  // The card may have gone with the list or may still be there; in the second case its confirm
  // button is pressed, and that must reach neither callback.
  if (auto* confirmButton = findAs<Gtk::Button>("line_items_delete_confirmation_confirm")) confirmButton->clicked();
  settle();
  EXPECT_EQ(deletes, 0);
  EXPECT_EQ(reloads, 0);
  EXPECT_EQ(toastText(), "");
  EXPECT_EQ(newLogLines(), Texts{});
}

TEST_F(HierarchicalLineItemsListBulkTest, WritableRowsCanBeDraggedByTheirHandleAndReadOnlyOnesCannot) {
  {
    auto list = showList({});
    const auto rows = test::shownOfType<LineItemDraggableRow>(*list);
    EXPECT_EQ(rows.size(), list->rows().size());
    ASSERT_FALSE(rows.empty());
    // Nothing is ticked, so the handle of the first row, A, carries that single item.
    EXPECT_EQ(rows.front()->handle().inputs().items.size(), 1u);
    EXPECT_EQ(rows.front()->dragMotion("A", 24), std::nullopt) << "a row refuses its own item";
  }
  {
    auto list = showList({.readOnly = true, .allowSelectionWhenReadOnly = true});
    EXPECT_TRUE(test::shownOfType<LineItemDraggableRow>(*list).empty());
  }
}

TEST_F(HierarchicalLineItemsListBulkTest, TheTotalLineCountsEveryItemAndTakesTheOwnersFigures) {
  HierarchicalLineItemsListOptions options;
  options.showTotals = true;
  options.taxRate = 0.1;
  options.totalCost = 250;
  auto list = showList(std::move(options));
  ASSERT_TRUE(shown("line_item_total_bar"));
  // Five counts the two groups with their three leaves. The tax is worked out from the owner's
  // figures: 250 × 0.1 = 25, and 250 + 25 = 275.
  EXPECT_EQ(findAs<Gtk::Label>("line_item_total_bar_summary")->get_text(),
            "5 items • $250.00 + GST $25.00 = $275.00 incl.");
  // No item has a warning, so this filter matches nothing, and the count must still be five.
  list->state().setShowWarningsOnly(true);
  settle();
  EXPECT_EQ(list->totalBar().inputs().itemCount, 5) << "filters never change the totals";
}

TEST_F(HierarchicalLineItemsListBulkTest, AnEmbeddedListsBarRidesOverTheTopOfItsScrolledPageAsWideAsIt) {
  Gtk::Box page(Gtk::ORIENTATION_VERTICAL);
  Gtk::Label heading("Assessment page");
  heading.set_size_request(-1, 80);
  auto list = std::make_unique<HierarchicalLineItemsList>(
      container_, "asm-1", HierarchicalLineItemsListOptions{.onItemsDeleted = [] {}, .embedded = true});
  list->setLineItems(test::itemsFrom(kGroups));
  page.pack_start(heading, Gtk::PACK_SHRINK);
  page.pack_start(*list, Gtk::PACK_SHRINK);
  Gtk::ScrolledWindow scroller;
  // The scroller is narrower than the window (900 of 1280 px) and set in by 40 and 30 px, so a bar
  // placed at the overlay's corner or stretched to the window's width would fail the checks below.
  scroller.set_size_request(900, 360);
  scroller.set_margin_start(40);
  scroller.set_margin_top(30);
  scroller.set_halign(Gtk::ALIGN_START);
  scroller.add(page);
  show(scroller, 1280, 520);
  list->state().onCheckboxChanged("b1", true);
  settle();
  settle();
  // The bar belongs to the overlay, not to the list, so it is not carried off when the page
  // scrolls.
  ASSERT_EQ(list->bulkBar().get_parent(), &overlay_);
  ASSERT_TRUE(list->bulkBar().get_mapped());
  int barX = 0;
  int barY = 0;
  int x = 0;
  int y = 0;
  ASSERT_TRUE(list->bulkBar().translate_coordinates(overlay_, 0, 0, barX, barY));
  ASSERT_TRUE(scroller.translate_coordinates(overlay_, 0, 0, x, y));
  EXPECT_EQ(barX, x);
  EXPECT_EQ(barY, y);
  EXPECT_EQ(list->bulkBar().get_allocated_width(), scroller.get_allocated_width());
  EXPECT_EQ(list->bulkBar().countText(), "1 selected");
  const double level3 = AppElevations::defaults().level3;
  // Read before the clock is advanced, while the elevation is still below its end value. After 200
  // ms it must equal level3 exactly, so the animation has to end on the target and not just near
  // it.
  EXPECT_LT(list->bulkBar().elevation(), level3) << "it rises as it shows";
  advance(std::chrono::milliseconds(200));
  EXPECT_EQ(list->bulkBar().elevation(), level3);
  EXPECT_TRUE(shown("line_item_bulk_bar_shadow"));
  EXPECT_TRUE(test::saveScreenshot(window_, "line_items_sticky_bulk_bar"));
  list->state().clearSelection();
  settle();
  settle();
  EXPECT_FALSE(list->bulkBar().get_visible());
  // Taking the list out of the page does not touch the bar, which has another parent; the list's
  // destruction has to remove it from the overlay.
  page.remove(*list);
  list.reset();
  EXPECT_EQ(overlay_.get_children().size(), 1u) << "the bar left the overlay with its list";
}

}  // namespace
}  // namespace tessarel::hierarchical_line_items_list_bulk_test
