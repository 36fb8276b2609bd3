// The views around the list's rows in a real window: the total bar, the drag handle and its drop indicators, the move
// dialog, and the outline's level controls, warning badge and sheet.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_draggable_row.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_move_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_sheet.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_row_context.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_total_bar.h"
#include "app/screens/assessments/widgets/line_item_views/outline_level_controls.h"
#include "platform/async/future.h"
#include "shared/src/widgets/drag_feedback_chip.h"
#include "shared/src/widgets/drag_handle.h"
#include "shared/src/widgets/drop_indicators.h"
#include "shared/src/widgets/modal_bottom_sheet.h"
#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"

namespace tessarel::line_item_list_parts_test {
namespace {

using namespace std::chrono_literals;
using test::itemFrom;
using test::itemsFrom;

// Binds each of the list's surrounding widgets to small inputs and reads back what it shows or
// reports. Time based behaviour is stepped with advance(), while dialogs and sheets are settled or
// run in the loop until they are ready. The outline cases share threeLevels(), whose groups A, B
// and C are the ones with child groups, so its level text counts to 3. Gestures and drags are fed
// in through signals or methods, since real ones would need the display's pointer.
class LineItemTotalBarTest : public test::LineItemViewWindowTest {
 protected:
  LineItemTotalBar bar_;
};

TEST_F(LineItemTotalBarTest, TheFullBarShowsTheSummaryAndTheNetTotalLarge) {
  bar_.bind({.itemCount = 12, .total = 4500});
  show(bar_, 700);
  EXPECT_EQ(bar_.texts(), (std::vector<std::string>{"Total", "12 items • $4,500.00 total", "$4,500.00"}));
  // Tax is added on top of the net total: 4500 × 0.15 = 675, and 4500 + 675 = 5175. The large
  // figure at the end stays net.
  bar_.bind({.itemCount = 12, .total = 4500, .taxRate = 0.15});
  EXPECT_EQ(bar_.texts(),
            (std::vector<std::string>{"Total", "12 items • $4,500.00 + GST $675.00 = $5,175.00 incl.", "$4,500.00"}));
  bar_.bind({.itemCount = 12, .total = 4500, .beforeMarginTotal = 3600, .showMarkup = true});
  EXPECT_EQ(bar_.texts().back(), "Before markup: $3,600.00");
  // showMarkup without a beforeMarginTotal adds no line, so the net total is again the last text.
  bar_.bind({.itemCount = 12, .total = 4500, .showMarkup = true});
  EXPECT_EQ(bar_.texts().back(), "$4,500.00");
}

// The compact bar leaves out the Total heading and the long summary, and puts the gross figure
// before the net one. The count is not put in the singular, so one item reads as 1 items.
TEST_F(LineItemTotalBarTest, TheCompactBarShowsTheCountAndTheGrossFigureBesideTheNetTotal) {
  bar_.bind({.itemCount = 1, .total = 4500, .taxRate = 0.15, .style = LineItemTotalBarStyle::compact});
  show(bar_, 700);
  EXPECT_EQ(bar_.texts(), (std::vector<std::string>{"1 items", "• inc GST $5,175.00", "$4,500.00"}));
  // Without showMarkup the earlier total is labelled margin, where the full bar above, with
  // showMarkup set, says markup. With no tax rate the gross text is missing altogether.
  bar_.bind({.itemCount = 1, .total = 4500, .beforeMarginTotal = 4000, .style = LineItemTotalBarStyle::compact});
  EXPECT_EQ(bar_.texts(), (std::vector<std::string>{"1 items", "$4,500.00", "Before margin: $4,000.00"}));
}

class LineItemDragHandleTest : public test::LineItemViewWindowTest {
 protected:
  DragHandleInputs inputs(bool active) {
    return {.items = itemsFrom(R"([{"id":"a","name":"Studs"}])"), .active = active};
  }

  DragHandle handle_;
};

TEST_F(LineItemDragHandleTest, TheTooltipShowsAfter400MsOfHoveringAndGoesOnLeaving) {
  handle_.bind(inputs(true));
  show(handle_, 200);
  test::LineItemViewWindowTest::cross(handle_, true);
  // One millisecond short of the 400 ms delay. The single step after it pins the exact threshold.
  advance(399ms);
  EXPECT_EQ(handle_.shownTooltip(), nullptr);
  advance(1ms);
  Gtk::Window* tooltip = handle_.shownTooltip();
  ASSERT_NE(tooltip, nullptr);
  EXPECT_EQ(textsIn(*tooltip), std::vector<std::string>{"Drag to edges to reorder, or center to make a child"});
  // Leaving takes the tooltip away at once, with no time advanced.
  test::LineItemViewWindowTest::cross(handle_, false);
  EXPECT_EQ(handle_.shownTooltip(), nullptr);
}

TEST_F(LineItemDragHandleTest, AnInactiveHandleFadesTo18PercentOver120MsUnderTheGrabCursor) {
  handle_.bind(inputs(false));
  // No time is advanced before the first reading: a handle first bound as inactive starts out
  // faded and does not fade from full strength.
  show(handle_, 200);
  // GTK keeps a widget's opacity in 8 bits.
  EXPECT_NEAR(handle_.shownOpacity(), 0.18, 0.003);
  ASSERT_TRUE(handle_.get_window());
  EXPECT_TRUE(handle_.get_window()->get_cursor());
  // The icon colour's alpha switches between 120 and 170 as soon as bind runs. Only the widget's
  // opacity is animated.
  EXPECT_EQ(handle_.iconColor().alpha(), 120);
  handle_.bind(inputs(true));
  EXPECT_EQ(handle_.iconColor().alpha(), 170);
  advance(60ms);
  // Halfway through the 120 ms the opacity is halfway between its ends: 0.18 + (1 - 0.18) × 0.5 =
  // 0.59.
  EXPECT_NEAR(handle_.shownOpacity(), 0.59, 0.02);
  advance(60ms);
  EXPECT_NEAR(handle_.shownOpacity(), 1.0, 0.003);
  handle_.bind(inputs(false));
  advance(120ms);
  EXPECT_NEAR(handle_.shownOpacity(), 0.18, 0.003);
}

TEST_F(LineItemDragHandleTest, ALongPressHandleIsLabelledForAssistiveToolsAndHasNoTooltip) {
  DragHandleInputs in = inputs(true);
  // Long press mode swaps the hover tooltip for an accessible name, which is where the instruction
  // is read from.
  in.longPress = true;
  in.touch = true;
  in.size = 28;
  handle_.bind(in);
  show(handle_, 200);
  EXPECT_EQ(handle_.get_accessible()->get_name(), "Long press drag handle to reorder or make a child");
  test::LineItemViewWindowTest::cross(handle_, true);
  // Well past the 400 ms after which an ordinary handle would show its tooltip.
  advance(1s);
  EXPECT_EQ(handle_.shownTooltip(), nullptr);
}

// GTK's own drag grabs the display's pointer, which other tests on the display share: the handle is driven through
// what its drag start and end do.
TEST_F(LineItemDragHandleTest, WhileADragRunsTheHandlesPlaceStaysEmptyAndTheFeedbackIsItsIcon) {
  DragHandleInputs in = inputs(true);
  in.items = itemsFrom(R"([{"id":"a","name":"Studs"},{"id":"b"}])");
  handle_.bind(in);
  show(handle_, 200);
  // Taken before the drag so that the same width can be required during it. If the handle
  // collapsed while dragging, the row's contents would shift.
  const int width = handle_.get_allocated_width();
  // The hover starts the tooltip's delay, and the drag begins before it runs out. The second that
  // passes below shows that the pending tooltip was dropped.
  cross(handle_, true);
  handle_.showDragging(true);
  settle();
  EXPECT_TRUE(handle_.dragging());
  EXPECT_EQ(handle_.get_allocated_width(), width);
  advance(1s);
  EXPECT_EQ(handle_.shownTooltip(), nullptr);
  handle_.showDragging(false);
  EXPECT_FALSE(handle_.dragging());
  // The feedback chip is painted to a surface, as a drag icon is. The bounds check that it took a
  // real size and stayed within 340 px, and the colour check that something was drawn on it.
  const Cairo::RefPtr<Cairo::ImageSurface> icon = DragHandle::paintedIcon(*lineItemDragFeedback(in.items));
  EXPECT_GT(icon->get_width(), 60);
  EXPECT_LE(icon->get_width(), 340);
  EXPECT_GT(icon->get_height(), 20);
  EXPECT_FALSE(test::isOneFlatColour(icon));
}

TEST_F(LineItemDragHandleTest, TheFeedbackAndTheDropIndicatorsShowWhatADropWouldDo) {
  // Several items are given as a count, while a single one is given by its name.
  EXPECT_EQ(lineItemDragFeedback(itemsFrom(R"([{"id":"a"},{"id":"b"},{"id":"c"}])"))->text(), "3 line items");
  EXPECT_EQ(lineItemDragFeedback(itemsFrom(R"([{"id":"a","name":"Studs"}])"))->text(), "Studs");
  DropBadge badge;
  const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
  badge.bind({.label = "make subitem", .background = scheme.secondary, .foreground = scheme.onSecondary});
  EXPECT_EQ(badge.text(), "make subitem");
  EXPECT_EQ(badge.decoration().color, scheme.secondary);
  InsertionLine line;
  line.bind(InsertionLineAlignment::bottom, 24, scheme.primary);
  show(line, 300, 48);
  // The line reaches past the row's edge, so its drawing area does too.
  EXPECT_LT(line.get_clip().get_y(), line.get_allocation().get_y());
  EXPECT_GT(line.get_clip().get_height(), line.get_allocation().get_height());
}

class LineItemMoveDialogTest : public test::LineItemViewWindowTest {
 protected:
  // Depths 0, 1 and 2 check the indent. The items also cover three sources for a label: b has only
  // a description, and c has neither name nor description and is listed as Line Item.
  std::vector<LineItemMoveTarget> targets() {
    const auto items = itemsFrom(R"([{"id":"a","name":"Framing"},{"id":"b","description":"Studs"},{"id":"c"}])");
    return {{items[0], 0}, {items[1], 1}, {items[2], 2}};
  }
};

TEST_F(LineItemMoveDialogTest, TheDialogListsTheTargetsIndentedByDepthAndFitsTheScreen) {
  // The first screen is narrow and tall, the second wide and short. The content is 360 wide on the
  // 400 px screen and 420 on the wide one. It is 320 high on the tall screen, and 275, or 55
  // percent of 500, on the short one.
  const struct {
    int width, height, contentWidth, contentHeight;
  } screens[] = {{400, 800, 360, 320}, {1000, 500, 420, 275}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.width);
    Gtk::Label anchor("list");
    show(anchor, screen.width, screen.height);
    platform::Future<std::optional<std::shared_ptr<LineItem>>> shown = showLineItemMoveDialog(anchor, targets(), 3);
    settle();
    auto* content = findAs<Gtk::ScrolledWindow>("line_item_move_dialog_content");
    ASSERT_NE(content, nullptr);
    int width = 0;
    int height = 0;
    content->get_size_request(width, height);
    EXPECT_EQ(width, screen.contentWidth);
    EXPECT_EQ(height, screen.contentHeight);
    EXPECT_EQ(textsIn(*find("line_item_move_dialog")),
              (std::vector<std::string>{"Move line items", "Select a parent for 3 selected line item(s).", "Framing",
                                        "Studs", "Line Item", "Cancel"}));
    for (int i = 0; i < 3; ++i) {
      auto* row = static_cast<Gtk::Bin*>(find("line_item_move_target_" + std::to_string(i)));
      ASSERT_NE(row, nullptr);
      // Each depth adds 14 px to a base of 12, giving 12, 26 and 40.
      EXPECT_EQ(row->get_child()->get_margin_start(), 12 + 14 * i);
    }
    findAs<Gtk::Button>("line_item_move_dialog_cancel")->clicked();
    ASSERT_TRUE(test::runLoopUntil([&] { return shown.isReady(); }));
    // An empty outer optional is the answer for Cancel, which keeps it apart from a choice.
    EXPECT_EQ(shown.get(), std::nullopt);
    // The anchor is local to this pass, so it leaves the shared content before it is destroyed and
    // the next screen's anchor takes its place.
    content_.remove(anchor);
  }
}

TEST_F(LineItemMoveDialogTest, TappingATargetClosesTheDialogWithItsItem) {
  Gtk::Label anchor("list");
  show(anchor, 1000, 800);
  platform::Future<std::optional<std::shared_ptr<LineItem>>> shown = showLineItemMoveDialog(anchor, targets(), 1);
  settle();
  test::clickAt(*find("line_item_move_target_1"));
  ASSERT_TRUE(test::runLoopUntil([&] { return shown.isReady(); }));
  ASSERT_TRUE(shown.get().has_value());
  // The second row stands for the second target, so the future must carry item b itself.
  EXPECT_EQ((*shown.get())->id, "b");
  settle();
  EXPECT_EQ(find("line_item_move_dialog"), nullptr);
  content_.remove(anchor);
}

// Parents at depths 0, 1 and 2: groups A (B (C (D))), D holding one leaf with a warning.
std::vector<LineItemOutlineNode> threeLevels() {
  return buildLineItemOutline(itemsFrom(R"([{"id":"A","lineItemType":"GROUP","name":"Framing","childLineItems":[
      {"id":"B","lineItemType":"GROUP","childLineItems":[{"id":"C","lineItemType":"GROUP","childLineItems":[
        {"id":"D","lineItemType":"GROUP","childLineItems":[{"id":"x","warningMessage":"Check"}]}]}]}]}])"));
}

// Keeps the nodes and the open set outside the controls. The controls change expanded_ in place
// and then call back, so a case can read the result there, and changes_ counts how often the owner
// was told.
class OutlineLevelControlsTest : public test::LineItemViewWindowTest {
 protected:
  void bind() {
    controls_.bind(
        nodes_, expanded_, [this] { ++changes_; }, "line_item_outline_node_");
  }

  std::vector<LineItemOutlineNode> nodes_ = threeLevels();
  std::unordered_set<std::string> expanded_;
  int changes_ = 0;
  OutlineLevelControls controls_;
};

TEST_F(OutlineLevelControlsTest, OneLevelAtATimeOpensAndClosesTheOutlineByDepth) {
  bind();
  show(controls_, 300);
  // Shown as open levels over levels that can open. D has only a leaf below it, so it adds no
  // level and the highest count is 3.
  EXPECT_EQ(controls_.levelText(), "0/3");
  EXPECT_EQ(controls_.collapseButton().get_name(), "line_item_outline_node_collapse_level");
  EXPECT_EQ(controls_.expandButton().get_name(), "line_item_outline_node_expand_level");
  EXPECT_EQ(controls_.collapseButton().get_tooltip_text(), "Collapse one level\nLong press: collapse all");
  EXPECT_EQ(controls_.expandButton().get_tooltip_text(), "Expand one level\nLong press: expand all");
  // At level 0 with nothing open there is nothing left to collapse.
  EXPECT_FALSE(controls_.collapseButton().is_sensitive());
  controls_.expandButton().clicked();
  EXPECT_EQ(expanded_, (std::unordered_set<std::string>{"A"}));
  EXPECT_EQ(controls_.levelText(), "1/3");
  controls_.collapseButton().clicked();
  EXPECT_EQ(controls_.levelText(), "0/3");
  EXPECT_EQ(changes_, 2);

  // The set is changed behind the controls' back, so they must be bound again to take it in.
  expanded_ = {"B"};
  bind();
  // B is open but its parent A is shut, so no level counts as open. The collapse button must still
  // work and clear B, or a hidden open node would stay in the set.
  EXPECT_EQ(controls_.levelText(), "0/3");
  controls_.collapseButton().clicked();
  EXPECT_TRUE(expanded_.empty());
}

// The gesture's own signal, as GTK emits it once a press has lasted.
void longPress(const Glib::RefPtr<Gtk::GestureLongPress>& gesture) {
  // Emitted by hand so that no real press has to last. The two numbers are the x and y of the
  // press, which the signal carries.
  g_signal_emit_by_name(gesture->gobj(), "pressed", 2.0, 2.0);
  test::pumpEvents();
}

TEST_F(OutlineLevelControlsTest, LongPressesOpenOrCloseEverythingAndNeverAlsoClick) {
  bind();
  show(controls_, 300);
  longPress(controls_.expandLongPress());
  // The release after the long press clicks the button; that click does nothing more.
  controls_.expandButton().clicked();
  EXPECT_EQ(controls_.levelText(), "3/3");
  EXPECT_EQ(expanded_, (std::unordered_set<std::string>{"A", "B", "C"}));
  // One change for the long press and the click together: the click that follows must not tell the
  // owner again.
  EXPECT_EQ(changes_, 1);
  longPress(controls_.collapseLongPress());
  controls_.collapseButton().clicked();
  EXPECT_EQ(controls_.levelText(), "0/3");
  EXPECT_EQ(changes_, 2);
}

TEST_F(OutlineLevelControlsTest, DisabledButtonsIgnorePressesAndLongPresses) {
  bind();
  show(controls_, 300);
  EXPECT_FALSE(controls_.collapseButton().is_sensitive());
  longPress(controls_.collapseLongPress());
  // Called directly, past GTK's own check on insensitive buttons, so the method itself has to do
  // nothing at the lowest level.
  controls_.collapseOneLevel();
  EXPECT_EQ(changes_, 0);
  controls_.expandAll();
  EXPECT_FALSE(controls_.expandButton().is_sensitive());
  // expandAll() has already reported a change, so the count is compared with this value and not
  // with zero.
  const int before = changes_;
  longPress(controls_.expandLongPress());
  controls_.expandOneLevel();
  EXPECT_EQ(changes_, before);
}

TEST_F(OutlineLevelControlsTest, NothingShowsWhileNoNodeHasChildrenAndWarningsCarryTheirBadge) {
  // Both groups are empty, so there is no level to open or close and the controls hide themselves.
  nodes_ = buildLineItemOutline(itemsFrom(R"([{"id":"A","lineItemType":"GROUP"},{"id":"B","lineItemType":"GROUP"}])"));
  bind();
  show(controls_, 300);
  EXPECT_FALSE(controls_.get_visible());
  OutlineWarningBadge badge;
  badge.bind(3);
  EXPECT_EQ(badge.text(), "⚠ 3");
}

TEST(LineItemRowContextTest, TheLatestRegistrationWinsAndOnlyItsOwnerRemovesIt) {
  TESSAREL_REQUIRE_DISPLAY();
  LineItemRowContexts contexts;
  Gtk::Label firstRow("a");
  Gtk::Label secondRow("a again");
  // Held as base pointers so that they compare directly with what find() returns.
  Gtk::Widget* first = &firstRow;
  Gtk::Widget* second = &secondRow;
  contexts.registerRow("a", *first);
  contexts.registerRow("a", *second);
  // The first widget no longer holds the id, so its removal is ignored. This covers the order in
  // which a new row for an item registers before the old one lets go; otherwise the old row's exit
  // would erase the new entry.
  contexts.unregisterRow("a", *first);
  EXPECT_EQ(contexts.find("a"), second);
  contexts.unregisterRow("a", *second);
  EXPECT_EQ(contexts.find("a"), nullptr);

  std::vector<std::string> calls;
  {
    // The scope pairs the two callbacks. Binding a registers it, binding a again does nothing,
    // binding b first removes a and then adds b, and the end of the block removes b.
    LineItemRowContextScope scope(
        *first, [&](const std::string& id, Gtk::Widget&) { calls.push_back("+" + id); },
        [&](const std::string& id, Gtk::Widget&) { calls.push_back("-" + id); });
    scope.bind("a");
    scope.bind("a");
    scope.bind("b");
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"+a", "-a", "+b", "-b"}));
}

class OutlineSheetTest : public test::LineItemViewWindowTest {
 protected:
  // The defaults of this spec open every parent. The review case copies it and changes only what
  // differs.
  LineItemOutlineSpec spec() {
    return {.nodes = threeLevels(),
            .onSelect = [this](const std::string& id) { selected_.push_back(id); },
            .keyPrefix = "line_item_outline_node_"};
  }

  std::vector<std::string> selected_;
  LineItemOutlineSheetButton button_;
};

TEST_F(OutlineSheetTest, TheSheetOpensAt60PercentDragsBetween30And90AndATapSelects) {
  button_.bind(spec());
  show(button_, 1000, 800);
  auto* button = findAs<Gtk::Button>("line_item_outline_node_sheet_button");
  // The button takes its widget name from the key prefix, so the lookup must return the member
  // itself.
  ASSERT_EQ(button, &button_);
  EXPECT_EQ(textsIn(button_), std::vector<std::string>{"Outline"});
  button_.clicked();
  settle();
  auto* sheet = findAs<ModalBottomSheetFrame>("line_item_outline_sheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_DOUBLE_EQ(sheet->fraction(), 0.6);
  // 60 percent of the 800 px window.
  EXPECT_EQ(sheet->get_allocated_height(), 480);
  // A negative distance drags upwards: 0.6 + 400 / 800 = 1.1, which is held at 0.9, or 720 px.
  sheet->dragFrom(0.6, -400);
  settle();
  EXPECT_DOUBLE_EQ(sheet->fraction(), 0.9);
  EXPECT_EQ(sheet->get_allocated_height(), 720);
  // The other way gives 0.6 - 0.5 = 0.1, which is held at 0.3, or 240 px. A drag this far down
  // makes the sheet small but does not close it.
  sheet->dragFrom(0.6, 400);
  settle();
  EXPECT_DOUBLE_EQ(sheet->fraction(), 0.3);
  EXPECT_EQ(sheet->get_allocated_height(), 240);
  // Every parent starts open in a list outline, so the deepest group is listed with its warning.
  EXPECT_TRUE(test::runLoopUntil([&] { return shown("line_item_outline_node_D"); }));
  EXPECT_NE(textsIn(*find("line_item_outline_node_D")).back(), "");
  const std::vector<std::string> row = textsIn(*find("line_item_outline_node_D"));
  EXPECT_EQ(row.back(), "⚠ 1");
  EXPECT_TRUE(shown("line_item_outline_node_collapse_level"));
  test::clickAt(*find("line_item_outline_node_B"));
  ASSERT_TRUE(test::runLoopUntil([&] { return !selected_.empty(); }));
  EXPECT_EQ(selected_, std::vector<std::string>{"B"});
  settle();
  // A tap both reports the node and closes the sheet.
  EXPECT_EQ(find("line_item_outline_sheet"), nullptr);
}

TEST_F(OutlineSheetTest, AReviewOutlineSheetOpensOnlyThePathToTheSelectedStep) {
  LineItemOutlineSpec review = spec();
  review.expandAllByDefault = false;
  // Only the ancestors of the selected node are opened. C itself stays shut, so its child D is not
  // listed.
  review.selectedId = "C";
  review.keyPrefix = "review_outline_step_";
  review.title = "Review outline";
  review.buttonLabel = "Select step";
  button_.bind(review);
  show(button_, 1000, 800);
  EXPECT_EQ(textsIn(button_), std::vector<std::string>{"Select step"});
  button_.clicked();
  settle();
  // The node rows are bound once the sheet's tree is laid out.
  EXPECT_TRUE(test::runLoopUntil([&] { return shown("review_outline_step_C"); }));
  EXPECT_FALSE(shown("review_outline_step_D"));
  // The sheet's content keeps its own open set, which is read here to show that A and B, and
  // nothing else, were opened.
  auto* content = findAs<OutlineSheetContent>("line_item_outline_sheet_content");
  ASSERT_NE(content, nullptr);
  EXPECT_EQ(content->expanded(), (std::unordered_set<std::string>{"A", "B"}));
  // Depths 0 and 1 open, depth 2 shut.
  EXPECT_EQ(content->levelControls().levelText(), "2/3");
}

}  // namespace
}  // namespace tessarel::line_item_list_parts_test
