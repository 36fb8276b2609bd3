// Work a line-item view starts belongs to it: the drag handle's tooltip timer, the outline button's sheet and the
// hierarchical list's tag picker and outline jump end with the view, and nothing more is shown, selected or logged
// after it has gone.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_sheet.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/drag_handle.h"
#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"
#include "tests/support/log_capture.h"

namespace tessarel::line_item_views_cancellation_test {
namespace {

using namespace std::chrono_literals;

// Each test shows a view in the shared window, starts something that takes time, then takes the
// view out of `content_` and destroys it. It then pumps events, moves the virtual clock or
// completes a pending future, so that leftover work gets its chance to run. The outcome is read
// from places that outlive the view: the window's widget tree, the list of toplevels, the provider
// container and the captured log. Callbacks and containers are declared before the view that uses
// them, so they are still there when it goes.
bool toplevelShown(const std::string& name) { return test::findToplevel(name) != nullptr; }

class LineItemViewsCancellationTest : public test::LineItemViewWindowTest {
 protected:
  void SetUp() override {
    test::LineItemViewWindowTest::SetUp();
    test::LogCapture::install();
    // The captured lines are a running list, so the count is taken after the base set-up to leave
    // out what came before the test.
    linesBefore_ = test::LogCapture::lines().size();
  }

  // With 5 lines at set-up and 7 now, this returns the last two. Nothing is filtered out by
  // priority, so even a debug line fails a test that expects an empty list.
  [[nodiscard]] std::vector<std::string> newLogLines() const {
    const auto& lines = test::LogCapture::lines();
    return {lines.begin() + static_cast<std::ptrdiff_t>(linesBefore_), lines.end()};
  }

  // A hierarchical list of two groups, one tagged, shown at 1280 px.
  std::unique_ptr<HierarchicalLineItemsList> showList(platform::ProviderContainer& container);

  std::size_t linesBefore_ = 0;
};

TEST_F(LineItemViewsCancellationTest, AHandleThatGoesWhileItsTooltipWaitsShowsNoTooltip) {
  auto handle = std::make_unique<DragHandle>();
  handle->bind({.items = test::itemsFrom(R"([{"id":"a"}])"), .active = true});
  show(*handle, 200);
  cross(*handle, true);
  // The handle goes 200 ms after the pointer entered and another 400 ms follow, so a timer due up
  // to 600 ms after entry would have fired by the checks.
  advance(200ms);
  content_.remove(*handle);
  handle.reset();
  advance(400ms);
  EXPECT_FALSE(toplevelShown("line_item_drag_handle_tooltip"));
  // This also catches a timer that is still waiting beyond those 600 ms, which the tooltip check
  // alone would miss.
  EXPECT_FALSE(clock_.hasPendingTimers());
  EXPECT_EQ(newLogLines(), std::vector<std::string>{});
}

TEST_F(LineItemViewsCancellationTest, AnOutlineButtonThatGoesClosesItsSheetAndSelectsNothing) {
  std::vector<std::string> selected;
  auto button = std::make_unique<LineItemOutlineSheetButton>();
  button->bind({.nodes = buildLineItemOutline(test::itemsFrom(
                    R"([{"id":"A","lineItemType":"GROUP","childLineItems":[{"id":"B","lineItemType":"GROUP"}]}])")),
                .onSelect = [&](const std::string& id) { selected.push_back(id); }});
  show(*button, 900, 700);
  button->clicked();
  settle();
  // The node rows are bound once the sheet's tree is laid out.
  ASSERT_TRUE(test::runLoopUntil([&] { return find("line_item_outline_node_A") != nullptr; }));
  content_.remove(*button);
  button.reset();
  // Only events are pumped here, so the sheet must close without virtual time moving. The second
  // that follows is for a late selection or log line.
  settle();
  EXPECT_EQ(find("line_item_outline_sheet"), nullptr);
  advance(1s);
  EXPECT_EQ(selected, std::vector<std::string>{});
  EXPECT_EQ(newLogLines(), std::vector<std::string>{});
}

// "roofing" is the only tag, carried by group A and its item a1, while group B and b1 have none.
// The tests rely on these ids and on that tag.
constexpr const char* kTaggedGroups = R"([{"id":"A","lineItemType":"GROUP","name":"Roof","tags":"roofing",
  "childLineItems":[{"id":"a1","name":"Sheets","tags":"roofing"}]},
  {"id":"B","lineItemType":"GROUP","name":"Walls","childLineItems":[{"id":"b1","name":"Paint"}]}])";

std::unique_ptr<HierarchicalLineItemsList> LineItemViewsCancellationTest::showList(
    platform::ProviderContainer& container) {
  auto list = std::make_unique<HierarchicalLineItemsList>(container, "asm-1");
  // `show` packs the view without letting it expand, so the list has to ask for its own height.
  list->set_size_request(-1, 400);
  list->setLineItems(test::itemsFrom(kTaggedGroups));
  show(*list, 1280, 500);
  return list;
}

TEST_F(LineItemViewsCancellationTest, AListThatGoesWhileItsTagPickerIsOpenClosesItAndFiltersNothing) {
  platform::ProviderContainer container;
  std::unique_ptr<HierarchicalLineItemsList> list = showList(container);
  findAs<Gtk::Button>("line_item_tag_filter")->clicked();
  settle();
  ASSERT_TRUE(shown("line_item_tag_picker"));
  // Nothing is pumped between this and the removal, so whatever the toggle has queued is still
  // pending when the list goes.
  findAs<Gtk::ToggleButton>("line_item_tag_filter_roofing")->set_active(true);
  content_.remove(*list);
  list.reset();
  settle();
  EXPECT_FALSE(find("line_item_tag_picker")) << "the picker went with its list";
  // The selection is kept in the container under the assessment's id, so it can be read once the
  // list is gone.
  EXPECT_TRUE(container.read(floatingChatPanelControllerProvider).selectedLineItemUidsFor("asm-1").empty());
  EXPECT_EQ(newLogLines(), std::vector<std::string>{});
}

TEST_F(LineItemViewsCancellationTest, AListThatGoesMidJumpScrollsAndSelectsNothing) {
  platform::ProviderContainer container;
  std::unique_ptr<HierarchicalLineItemsList> list = showList(container);
  ASSERT_TRUE(find("line_item_outline_node_B"));
  test::clickAt(*find("line_item_outline_node_B"));
  // The tick is made after the click that starts the jump and before the list goes. Expecting
  // exactly "a1" shows both that the jump added nothing and that the list's end did not clear the
  // tick.
  list->state().onCheckboxChanged("a1", true);
  content_.remove(*list);
  list.reset();
  advance(400ms);
  // Each `advance` ends by painting, so work that the first step's frames schedule gets a further
  // 400 ms to run.
  advance(400ms);
  EXPECT_EQ(container.read(floatingChatPanelControllerProvider).selectedLineItemUidsFor("asm-1"),
            std::vector<std::string>{"a1"})
      << "only what was ticked before it went";
  EXPECT_EQ(newLogLines(), std::vector<std::string>{});
}

// The links are the owner's dialog: the list that opened them only stops waiting for them.
TEST_F(LineItemViewsCancellationTest, AListThatGoesWhileAnItemsMeasurementLinksAreOpenWaitsForNothing) {
  platform::ProviderContainer container;
  platform::Completer<void> links;
  int opened = 0;
  HierarchicalLineItemsListOptions options;
  options.onShowMeasurementLinks = [&](Gtk::Widget&, const std::shared_ptr<LineItem>&) {
    ++opened;
    return links.future();
  };
  auto list = std::make_unique<HierarchicalLineItemsList>(container, "asm-1", std::move(options));
  list->set_size_request(-1, 400);
  list->setLineItems(test::itemsFrom(R"([{"id":"m","name":"Skirting","measurementRefs":[{"annotationId":"a1"}]}])"));
  show(*list, 1280, 500);
  ASSERT_TRUE(findAs<Gtk::Button>("line_item_ruler_m"));
  findAs<Gtk::Button>("line_item_ruler_m")->clicked();
  content_.remove(*list);
  list.reset();
  // The future completes only now, with the list already destroyed, so a continuation that still
  // used the list would run here.
  links.complete();
  advance(400ms);
  // Without this count the test would also pass if the click never reached the callback and no
  // future was handed out.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(newLogLines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessarel::line_item_views_cancellation_test
