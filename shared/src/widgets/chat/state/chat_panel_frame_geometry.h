#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/src/models/geometry_2d.h"

namespace tessarel {

// The edge or corner of the floating chat panel under the pointer or being dragged.
enum class ChatPanelResizeHandle : std::uint8_t {
  topLeft,
  topRight,
  bottomLeft,
  bottomRight,
  top,
  bottom,
  left,
  right
};

// What the one chat panel draws.
enum class ChatPanelShape : std::uint8_t { nothing, embedded, floating, docked, bubble };

// How deep the resize bands reach in from the panel's border, and how far a corner's grip reaches.
inline constexpr double kChatPanelResizeReach = 12;

// The handle under `pointer`, in panel coordinates of a panel of `size`: first a corner within the reach (straight
// line), then an edge band that leaves the corners' reach out at both ends; none elsewhere.
[[nodiscard]] std::optional<ChatPanelResizeHandle> chatPanelResizeHandleAt(Point2D pointer, Size2D size);

// The named cursor over the panel: the resize cursor of the handle, else "grabbing" while the panel is dragged and
// "default" otherwise.
[[nodiscard]] std::string chatPanelCursorName(std::optional<ChatPanelResizeHandle> handle, bool dragging);

struct ChatPanelFrame {
  Size2D size;
  Point2D position;
  bool operator==(const ChatPanelFrame&) const = default;
};

// The frame a drag of `handle` by `delta` makes of the frame at the start of the resize: the dragged edges follow
// the pointer, the size is raised to the smallest panel and the position comes from the pointer alone, so an edge
// dragged past the smallest size moves the panel. The layout record then applies its full limits.
[[nodiscard]] ChatPanelFrame resizedChatPanelFrame(ChatPanelResizeHandle handle, const ChatPanelFrame& start,
                                                   Point2D delta);

struct ChatPanelShapeInputs {
  bool hidden = false;
  bool signedIn = false;
  bool embedded = false;
  bool placed = false;
  bool docked = false;
  bool minimized = false;
};

// Hidden or signed out: nothing; embedded panels ignore the geometry; an unplaced record draws nothing; docked wins
// over minimised.
[[nodiscard]] ChatPanelShape chatPanelShapeFor(const ChatPanelShapeInputs& inputs);

}  // namespace tessarel
