/*
 * Table-driven checks of how a chat panel is grabbed, resized and drawn. A pointer position, in
 * the panel's own coordinates, is turned into an optional handle; the handle picks a cursor and,
 * together with a drag distance, yields a new frame from the frame at the start of the drag. A
 * separate set of flags decides which shape is shown. The tests share no state, and the text
 * streamed after each check names the failing row.
 */
#include "shared/src/widgets/chat/state/chat_panel_frame_geometry.h"

#include <gtest/gtest.h>

#include <optional>

namespace tessarel::chat_panel_frame_geometry_test {
namespace {

using Handle = ChatPanelResizeHandle;

struct HoverCase {
  const char* label;
  Point2D pointer;
  std::optional<Handle> handle;
};

TEST(ChatPanelFrameGeometryTest, HoveringFindsTheCornerWithinTwelvePixelsThenTheEdgeBands) {
  const Size2D panel{500, 650};
  // Corners are tested by distance and win over the bands: (3, 640) lies in the left band too, but
  // it is sqrt(9 + 100) = 10.4 from the corner at (0, 650), so the corner is expected. The bands
  // are narrower than the corner's reach: 5 in from an edge hits, 11 in does not.
  const HoverCase cases[] = {
      {"(8, 8): 11.3 from the top-left corner", {8, 8}, Handle::topLeft},
      {"(11, 11): 15.6 from the corner, in neither band", {11, 11}, std::nullopt},
      {"at the top-right corner", {500, 0}, Handle::topRight},
      {"near the bottom-left corner", {3, 640}, Handle::bottomLeft},
      {"at the bottom-right corner", {492, 642}, Handle::bottomRight},
      {"the top band", {250, 5}, Handle::top},
      {"the bottom band", {250, 645}, Handle::bottom},
      {"the left band", {5, 300}, Handle::left},
      {"the right band", {495, 300}, Handle::right},
      {"inside", {250, 300}, std::nullopt},
      {"the top band's end, out of the corner's reach", {12, 11}, std::nullopt},
  };
  for (const HoverCase& c : cases) EXPECT_EQ(chatPanelResizeHandleAt(c.pointer, panel), c.handle) << c.label;
}

TEST(ChatPanelFrameGeometryTest, EachHandleShowsItsNamedResizeCursor) {
  EXPECT_EQ(chatPanelCursorName(Handle::topLeft, false), "nwse-resize");
  EXPECT_EQ(chatPanelCursorName(Handle::bottomRight, false), "nwse-resize");
  EXPECT_EQ(chatPanelCursorName(Handle::topRight, false), "nesw-resize");
  EXPECT_EQ(chatPanelCursorName(Handle::bottomLeft, false), "nesw-resize");
  EXPECT_EQ(chatPanelCursorName(Handle::top, false), "row-resize");
  EXPECT_EQ(chatPanelCursorName(Handle::bottom, false), "row-resize");
  EXPECT_EQ(chatPanelCursorName(Handle::left, false), "col-resize");
  EXPECT_EQ(chatPanelCursorName(Handle::right, false), "col-resize");
  // Without a handle the second argument decides the cursor.
  EXPECT_EQ(chatPanelCursorName(std::nullopt, true), "grabbing");
  EXPECT_EQ(chatPanelCursorName(std::nullopt, false), "default");
}

struct ResizeCase {
  const char* label;
  Handle handle;
  Point2D delta;
  ChatPanelFrame want;
};

TEST(ChatPanelFrameGeometryTest, DraggingAHandleMovesItsEdgesAndAnEdgePastTheSmallestSizeMovesThePanel) {
  const ChatPanelFrame start{{500, 650}, {900, 200}};
  // Frames are written size first, then position, with y growing downwards. Dragging left by 300
  // would leave 200 of the 500 width; the width stops at 400, yet x still moves the full 300 to
  // 1200, so the right edge shifts from 1400 to 1600. The top row does the same: the height stops
  // at 300 and y goes from 200 to 700. A single edge ignores the other axis of the delta.
  const ResizeCase cases[] = {
      {"top-right up 100: 100 taller, the bottom kept", Handle::topRight, {0, -100}, {{500, 750}, {900, 100}}},
      {"left edge 300 right on 500 wide: 400, moved 300", Handle::left, {300, 0}, {{400, 650}, {1200, 200}}},
      {"top-left out by 50", Handle::topLeft, {-50, -50}, {{550, 700}, {850, 150}}},
      {"bottom-left", Handle::bottomLeft, {20, 30}, {{480, 680}, {920, 200}}},
      {"bottom-right", Handle::bottomRight, {20, 30}, {{520, 680}, {900, 200}}},
      {"top down past the smallest height", Handle::top, {0, 500}, {{500, 300}, {900, 700}}},
      {"bottom", Handle::bottom, {99, -50}, {{500, 600}, {900, 200}}},
      {"right, the height kept", Handle::right, {-20, 40}, {{480, 650}, {900, 200}}},
  };
  for (const ResizeCase& c : cases) EXPECT_EQ(resizedChatPanelFrame(c.handle, start, c.delta), c.want) << c.label;
}

TEST(ChatPanelFrameGeometryTest, TheShapeFollowsVisibilitySignInPlacementAndTheTwoFlags) {
  struct Case {
    const char* label;
    ChatPanelShapeInputs inputs;
    ChatPanelShape shape;
  };
  // The rows fix the precedence: hidden beats signed in and placed, embedded needs no placement
  // and beats docked, and docked beats minimized.
  const Case cases[] = {
      {"hidden", {.hidden = true, .signedIn = true, .placed = true}, ChatPanelShape::nothing},
      {"signed out", {.signedIn = false, .placed = true}, ChatPanelShape::nothing},
      {"embedded, unplaced", {.signedIn = true, .embedded = true, .docked = true}, ChatPanelShape::embedded},
      {"unplaced", {.signedIn = true}, ChatPanelShape::nothing},
      {"floating", {.signedIn = true, .placed = true}, ChatPanelShape::floating},
      {"minimised", {.signedIn = true, .placed = true, .minimized = true}, ChatPanelShape::bubble},
      {"docked and minimised",
       {.signedIn = true, .placed = true, .docked = true, .minimized = true},
       ChatPanelShape::docked},
  };
  for (const Case& c : cases) EXPECT_EQ(chatPanelShapeFor(c.inputs), c.shape) << c.label;
}

}  // namespace
}  // namespace tessarel::chat_panel_frame_geometry_test
