/*
 * Holds the panel's geometry and drawing choices as functions without state: which grip lies under
 * the pointer, which cursor it shows, what frame a drag makes and which shape is drawn. A resize
 * is worked out from the frame at its start and the whole drag distance, so raising the size to
 * the minimum does not add up over pointer moves.
 */
#include "shared/src/widgets/chat/state/chat_panel_frame_geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

namespace tessarel {
namespace {

using Handle = ChatPanelResizeHandle;

bool isWithinDistance(Point2D a, Point2D b, double distance) { return std::hypot(a.x - b.x, a.y - b.y) <= distance; }

}  // namespace

// In a panel 400 by 600, (5, 5) is about 7.1 from the corner and gives topLeft. At (10, 10) the
// distance is about 14.1, and neither coordinate is past 12, so no edge matches either and the
// result is empty.
std::optional<ChatPanelResizeHandle> chatPanelResizeHandleAt(Point2D pointer, Size2D size) {
  constexpr double reach = kChatPanelResizeReach;
  const double w = size.width;
  const double h = size.height;
  const std::array<std::pair<Handle, Point2D>, 4> corners{{{Handle::topLeft, {0, 0}},
                                                           {Handle::topRight, {w, 0}},
                                                           {Handle::bottomLeft, {0, h}},
                                                           {Handle::bottomRight, {w, h}}}};
  for (const auto& [handle, corner] : corners) {
    if (isWithinDistance(pointer, corner, reach)) return handle;
  }
  const bool alongX = reach < pointer.x && pointer.x < w - reach;
  const bool alongY = reach < pointer.y && pointer.y < h - reach;
  if (pointer.y < reach && alongX) return Handle::top;
  if (pointer.y > h - reach && alongX) return Handle::bottom;
  if (pointer.x < reach && alongY) return Handle::left;
  if (pointer.x > w - reach && alongY) return Handle::right;
  return std::nullopt;
}

std::string chatPanelCursorName(std::optional<ChatPanelResizeHandle> handle, bool dragging) {
  // A handle wins over dragging, which matters only when there is none.
  if (!handle) return dragging ? "grabbing" : "default";
  switch (*handle) {
    case Handle::topLeft:
    case Handle::bottomRight:
      return "nwse-resize";
    case Handle::topRight:
    case Handle::bottomLeft:
      return "nesw-resize";
    case Handle::top:
    case Handle::bottom:
      return "row-resize";
    case Handle::left:
    case Handle::right:
      return "col-resize";
  }
  // Serves values outside the enumerators.
  return "default";
}

ChatPanelFrame resizedChatPanelFrame(ChatPanelResizeHandle handle, const ChatPanelFrame& start, Point2D delta) {
  // A corner sets two of these flags, one for each axis, and an edge sets one.
  const bool movesLeft = handle == Handle::topLeft || handle == Handle::bottomLeft || handle == Handle::left;
  const bool movesRight = handle == Handle::topRight || handle == Handle::bottomRight || handle == Handle::right;
  const bool movesTop = handle == Handle::topLeft || handle == Handle::topRight || handle == Handle::top;
  const bool movesBottom = handle == Handle::bottomLeft || handle == Handle::bottomRight || handle == Handle::bottom;
  ChatPanelFrame next = start;
  if (movesLeft) {
    // Size and position change by opposite amounts, which holds the far edge still: x 100 and
    // width 400 dragged by 30 become 130 and 370, with the right edge still at 500.
    next.size.width = start.size.width - delta.x;
    next.position.x = start.position.x + delta.x;
  }
  if (movesRight) next.size.width = start.size.width + delta.x;
  if (movesTop) {
    next.size.height = start.size.height - delta.y;
    next.position.y = start.position.y + delta.y;
  }
  if (movesBottom) next.size.height = start.size.height + delta.y;
  next.size.width = std::max(next.size.width, FloatingChatPanelState::kMinWidth);
  next.size.height = std::max(next.size.height, FloatingChatPanelState::kMinHeight);
  return next;
}

// The order of the tests is the rule: minimized is read only for a placed panel that is neither
// embedded nor docked.
ChatPanelShape chatPanelShapeFor(const ChatPanelShapeInputs& inputs) {
  if (inputs.hidden || !inputs.signedIn) return ChatPanelShape::nothing;
  if (inputs.embedded) return ChatPanelShape::embedded;
  if (!inputs.placed) return ChatPanelShape::nothing;
  if (inputs.docked) return ChatPanelShape::docked;
  return inputs.minimized ? ChatPanelShape::bubble : ChatPanelShape::floating;
}

}  // namespace tessarel
