/*
 * Checks the pointer logic for drawing, selecting, moving and resizing boxes over an image,
 * without any widget. Pointer positions arrive in pixels together with the layer's size, while
 * boxes are stored as left, top, right and bottom percentages. The fixture's callbacks record what
 * the state reports, and its drag helper plays a press, some moves and a release. A box has to be
 * selected by a press before its handles can be dragged, so the resize tests start from a selected
 * box.
 */
#include "app/services/images/bounding_box_overlay_state.h"

#include <gtest/gtest.h>

#include "shared/src/models/damage_item.h"

namespace tessarel::bounding_box_overlay_state_test {
namespace {

// A 200 × 100 layer: one pixel is half a percentage point across and one point down.
constexpr double kWidth = 200;
constexpr double kHeight = 100;

// Turns percentages into layer pixels, so tests can use the units of the stored boxes: at(30, 30)
// is the pixel (60, 30).
BoxPoint at(double percentX, double percentY) { return {percentX * kWidth / 100, percentY * kHeight / 100}; }

std::shared_ptr<DamageItem> itemWithBox(const std::string& id, std::vector<double> box) {
  auto item = std::make_shared<DamageItem>(id);
  item->boundingBox = std::move(box);
  return item;
}

class BoundingBoxOverlayStateTest : public ::testing::Test {
 protected:
  BoundingBoxOverlayStateTest() {
    // Both callbacks append to lists, so a test can check how often something was reported as well
    // as what.
    state.onBoxCreated = [this](const std::vector<double>& box) { created.push_back(box); };
    state.onBoxUpdated = [this](const std::shared_ptr<DamageItem>& item) { updated.push_back(item); };
  }
  // With no points in between, this is a plain click. The layer's size goes with each call because
  // the state needs it to convert pixels to percentages.
  void drag(BoxPoint from, std::initializer_list<BoxPoint> through) {
    state.dragStart(from, kWidth, kHeight);
    for (BoxPoint point : through) state.dragUpdate(point, kWidth, kHeight);
    state.dragEnd(kWidth, kHeight);
  }
  // The item's box selected by a press and release inside it.
  std::shared_ptr<DamageItem> selectedBox(std::vector<double> box) {
    auto item = itemWithBox("d1", std::move(box));
    // The first item covers the whole layer, so it lies under every press. It must not be picked,
    // because the pointer acts on the box of the item passed as selected; that is why the selected
    // index is 1.
    state.setInputs({itemWithBox("d0", {0, 0, 100, 100}), item}, item);
    drag(at(((*item->boundingBox)[0] + (*item->boundingBox)[2]) / 2,
            ((*item->boundingBox)[1] + (*item->boundingBox)[3]) / 2),
         {});
    return item;
  }

  BoundingBoxOverlayState state;
  std::vector<std::vector<double>> created;
  std::vector<std::shared_ptr<DamageItem>> updated;
};

TEST_F(BoundingBoxOverlayStateTest, ACreationDragReportsItsNormalisedBox) {
  state.setBoxCreationMode(true);
  drag(at(10, 20), {at(20, 25), at(35.5, 30)});
  // This drag runs up and to the left, from (80, 80) to (20, 30). The corners are sorted before
  // reporting, which gives {20, 30, 80, 80}.
  drag(at(80, 80), {at(20, 30)});
  EXPECT_EQ(created, (std::vector<std::vector<double>>{{10, 20, 35.5, 30}, {20, 30, 80, 80}}));
}

TEST_F(BoundingBoxOverlayStateTest, ACreatedBoxMustBeFivePointsEachWay) {
  state.setBoxCreationMode(true);
  // The minimum is measured in percentage points, not pixels, and both sides must reach it.
  // Exactly 5 is enough; 4.9 on either side is not, even with 10 on the other.
  const struct {
    const char* label;
    BoxPoint end;
    bool reported;
  } cases[] = {
      {"4.9 wide", at(4.9, 10), false},
      {"4.9 high", at(10, 4.9), false},
      {"5.0 by 5.0", at(5, 5), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    created.clear();
    drag(at(0, 0), {c.end});
    EXPECT_EQ(created.size(), c.reported ? 1u : 0u);
  }
  created.clear();
  drag(at(50, 50), {});
  EXPECT_TRUE(created.empty()) << "a click draws nothing";
}

TEST_F(BoundingBoxOverlayStateTest, DraggingAHandlePastTheOppositeEdgeSwapsTheEdgesAndTheHandle) {
  const auto item = selectedBox({20, 20, 40, 40});
  EXPECT_TRUE(updated.empty()) << "a press without a move reports nothing";
  state.dragStart(at(20, 20), kWidth, kHeight);
  EXPECT_EQ(state.activeHandle(), ResizeHandle::topLeft);
  // The left edge follows the pointer to 50 and passes the right edge at 40, so the two swap and
  // the box spans 40 to 50. The top moves to 30 and stays above the bottom. The drag goes on with
  // the top right handle, which is now under the pointer.
  state.dragUpdate(at(50, 30), kWidth, kHeight);
  EXPECT_EQ(*item->boundingBox, (std::vector<double>{40, 30, 50, 40}));
  EXPECT_EQ(state.activeHandle(), ResizeHandle::topRight);
  // The top edge now moves to 60, past the bottom at 40. The vertical edges swap in the same way
  // and the handle becomes the bottom right one.
  state.dragUpdate(at(50, 60), kWidth, kHeight);
  EXPECT_EQ(*item->boundingBox, (std::vector<double>{40, 40, 50, 60}));
  EXPECT_EQ(state.activeHandle(), ResizeHandle::bottomRight);
  EXPECT_TRUE(updated.empty()) << "reported at the drag's end only";
  state.dragEnd(kWidth, kHeight);
  ASSERT_EQ(updated.size(), 1u);
  EXPECT_EQ(updated[0], item);
  EXPECT_EQ(state.selectedIndex(), 1u) << "the box stays selected";
}

TEST_F(BoundingBoxOverlayStateTest, TheTopHandleBelowTheBottomContinuesAsTheBottom) {
  const auto item = selectedBox({20, 20, 40, 40});
  // The middle of the top edge is the pixel (60, 20). The corners are 20 pixels away, beyond the
  // reach of a handle, so the press is unambiguous.
  state.dragStart(at(30, 20), kWidth, kHeight);
  EXPECT_EQ(state.activeHandle(), ResizeHandle::top);
  // The top goes to 50, below the bottom at 40, so the box now spans 40 to 50. An edge handle
  // leaves the other axis alone.
  state.dragUpdate(at(30, 50), kWidth, kHeight);
  EXPECT_EQ(*item->boundingBox, (std::vector<double>{20, 40, 40, 50}));
  EXPECT_EQ(state.activeHandle(), ResizeHandle::bottom);
  EXPECT_EQ(state.cursor(), BoxCursor::resizeRow);
}

TEST_F(BoundingBoxOverlayStateTest, ABoxPushedPastTheLeftEdgeNarrows) {
  const auto item = selectedBox({20, 20, 60, 80});
  // Moving 45 points left would put the box at -25 to 15. The left edge stops at 0 while the right
  // edge goes on to 15, so the box loses width instead of stopping. Two moves still give one
  // report.
  drag(at(40, 50), {at(0, 50), at(-5, 50)});
  EXPECT_EQ(*item->boundingBox, (std::vector<double>{0, 20, 15, 80}));
  EXPECT_EQ(updated.size(), 1u);
}

TEST_F(BoundingBoxOverlayStateTest, HandlesReachTwelvePixelsAndBoxesExcludeTheirFarEdges) {
  const BoxRect rect{0, 0, 100, 100};
  // The reach includes its limit: 12.0 pixels from the corner still counts, 12.01 does not.
  EXPECT_EQ(BoundingBoxOverlayState::handleAt(rect, {12.0, 0}), ResizeHandle::topLeft);
  EXPECT_EQ(BoundingBoxOverlayState::handleAt(rect, {12.01, 0}), std::nullopt);
  EXPECT_EQ(BoundingBoxOverlayState::handleAt(rect, {50, 100}), ResizeHandle::bottom);
  EXPECT_TRUE(BoundingBoxOverlayState::contains(rect, {0, 0}));
  // Near edges belong to the box and far edges do not, so a point on an edge shared by two
  // adjoining boxes is inside just one of them.
  EXPECT_FALSE(BoundingBoxOverlayState::contains(rect, {100, 50}));
  EXPECT_FALSE(BoundingBoxOverlayState::contains(rect, {50, 100}));
}

TEST_F(BoundingBoxOverlayStateTest, WithoutSelectionOrCreationModeThePointerIsIgnored) {
  const auto item = itemWithBox("d1", {20, 20, 40, 40});
  // The selected item is not in the list, so no box can be acted on and the state is inactive. The
  // second item has no box, which the usableBox check below relies on.
  state.setInputs({item, std::make_shared<DamageItem>("d2")}, std::make_shared<DamageItem>("elsewhere"));
  EXPECT_FALSE(state.isActive());
  drag(at(30, 30), {at(60, 60)});
  state.hover(at(30, 30), kWidth, kHeight);
  EXPECT_EQ(*item->boundingBox, (std::vector<double>{20, 20, 40, 40}));
  EXPECT_EQ(state.selectedIndex(), std::nullopt);
  EXPECT_EQ(state.hoveredIndex(), std::nullopt);
  EXPECT_EQ(state.cursor(), BoxCursor::pointer);
  EXPECT_TRUE(updated.empty());
  EXPECT_EQ(BoundingBoxOverlayState::usableBox(*state.items()[1]), std::nullopt);
  // Three numbers do not make a box; the list is treated like a missing one.
  EXPECT_EQ(BoundingBoxOverlayState::usableBox(*itemWithBox("d3", {1, 2, 3})), std::nullopt);
}

TEST_F(BoundingBoxOverlayStateTest, HoverFindsTheSelectedItemsBoxAndItsHandles) {
  const auto item = itemWithBox("d1", {20, 20, 40, 40});
  state.setInputs({item}, item);
  // The box is hovered but not yet selected, so the cursor is a pointer. After the click below, it
  // becomes a grab hand.
  state.hover(at(30, 30), kWidth, kHeight);
  EXPECT_EQ(state.hoveredIndex(), 0u);
  EXPECT_EQ(state.cursor(), BoxCursor::pointer);
  drag(at(30, 30), {});
  EXPECT_EQ(state.cursor(), BoxCursor::grab);
  state.hover(at(40, 40), kWidth, kHeight);
  EXPECT_EQ(state.activeHandle(), ResizeHandle::bottomRight);
  EXPECT_EQ(state.cursor(), BoxCursor::resizeDiagonalDown);
  // Leaving the box must clear the handle as well as the hovered index, or the resize cursor would
  // linger.
  state.hover(at(90, 90), kWidth, kHeight);
  EXPECT_EQ(state.hoveredIndex(), std::nullopt);
  EXPECT_EQ(state.activeHandle(), std::nullopt);
}

TEST_F(BoundingBoxOverlayStateTest, SwitchingTheModeClearsTheSelectionAndTheRectangleInProgress) {
  selectedBox({20, 20, 40, 40});
  ASSERT_EQ(state.selectedIndex(), 1u);
  state.setBoxCreationMode(true);
  EXPECT_EQ(state.selectedIndex(), std::nullopt);
  EXPECT_EQ(state.cursor(), BoxCursor::crosshair);
  state.dragStart(at(10, 10), kWidth, kHeight);
  EXPECT_EQ(state.cursor(), BoxCursor::cell);
  // Leaving the mode in the middle of a drag discards the unfinished rectangle, so the release
  // that follows finds nothing to report.
  state.setBoxCreationMode(false);
  EXPECT_FALSE(state.creating());
  EXPECT_EQ(state.creationPoint(), std::nullopt);
  state.dragEnd(kWidth, kHeight);
  EXPECT_TRUE(created.empty());
}

TEST_F(BoundingBoxOverlayStateTest, APressOutsideEveryBoxClearsTheSelection) {
  selectedBox({20, 20, 40, 40});
  // The point lies inside the first item's box, which covers the layer, but outside the selected
  // item's box. That is enough to clear the selection, and no drag begins.
  state.dragStart(at(90, 90), kWidth, kHeight);
  EXPECT_EQ(state.selectedIndex(), std::nullopt);
  EXPECT_FALSE(state.dragging());
}

}  // namespace
}  // namespace tessarel::bounding_box_overlay_state_test
