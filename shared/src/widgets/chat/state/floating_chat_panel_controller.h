#pragma once

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/models/geometry_2d.h"

namespace tessarel {

// Where the one chat panel is and how it is shown, and what the user chose for each conversation, by chat session
// key: the line items selected for the chat and the context chips dismissed (in the order dismissed). Sizes and
// positions are logical pixels. The per-session maps only grow for the run of the application; nothing is stored.
struct FloatingChatPanelState {
  static constexpr double kUnplaced = std::numeric_limits<double>::infinity();
  static constexpr Size2D kBubbleSize{56, 56};
  static constexpr double kCornerMargin = 24;
  static constexpr double kMinWidth = 400;
  static constexpr double kMinHeight = 300;
  static constexpr double kMaxWidth = 800;
  static constexpr double kMaxHeightShare = 0.8;
  static constexpr double kVisibleMargin = 50;
  static constexpr double kMinDockedWidth = 300;
  static constexpr double kMaxDraggedDockedShare = 0.7;
  static constexpr double kAutoDockWidth = 1600;
  static constexpr double kDefaultDockedWidth = 420;

  // Top-left corner of the floating panel, or of the bubble while minimised; (+inf, +inf) until first placed.
  Point2D position{kUnplaced, kUnplaced};
  Size2D size{500, 650};
  // The panel starts as the bubble: it opens when the user opens it, or when a flow hands them an agent task, never
  // over a page on its own.
  bool isMinimized = true;
  bool isDocked = false;
  double dockedWidth = kDefaultDockedWidth;
  std::map<std::string, std::vector<std::string>> selectedLineItemUidsBySessionKey;
  std::map<std::string, std::vector<std::string>> dismissedContextKeysBySessionKey;

  [[nodiscard]] bool needsPositionInit() const { return position.x == kUnplaced || position.y == kUnplaced; }
  // The stored selection of the session, empty when none.
  [[nodiscard]] std::vector<std::string> selectedLineItemUidsFor(const std::string& sessionKey) const;
  [[nodiscard]] bool isContextDismissed(const std::string& sessionKey, const std::string& contextKey) const;

  // The top-left corner that puts a box of `box` the corner margin in from the bottom-right of `available`.
  [[nodiscard]] static Point2D bottomRightPosition(Size2D available, Size2D box);
  // 0.28 of the width from 1920, 0.25 from 1600 (both within 300..800), else 420.
  [[nodiscard]] static double computeDockedWidth(double availableWidth);
  // Both sides above 0.
  [[nodiscard]] static bool isUsable(Size2D available) { return available.width > 0 && available.height > 0; }

  // The strip below the pages that a host keeps clear while the bubble sits in its corner of `available`, so that
  // the bubble covers no content: its height and its corner margin. 0 while the panel has any other shape or the
  // user has moved the bubble away from the corner.
  static constexpr double kBubbleReserve = kBubbleSize.height + kCornerMargin;
  [[nodiscard]] double bubbleReserveIn(Size2D available) const;
};

// The chat panel's placement and its per-conversation choices, shared by every panel instance. Main loop only;
// every operation is synchronous and publishes a new record unless it says it changes nothing. A clamp whose range
// is empty (a window too low for the smallest panel) takes its lower bound, so the panel stays reachable.
class FloatingChatPanelController : public platform::Notifier<FloatingChatPanelState> {
 public:
  [[nodiscard]] FloatingChatPanelState build() override { return {}; }

  // While a resize handle is dragged: the size within its bounds, then the position kept reachable.
  void updateSize(Size2D size, Point2D position, Size2D availableSize);
  // While the header or the bubble is dragged; the floating width bounds x even for the bubble.
  void updatePosition(Point2D position, Size2D availableSize);
  // Docking restores a minimised panel; undocking keeps the minimised flag.
  void toggleDocked();
  // Nothing when the flag is unchanged. Minimising puts the bubble in the bottom-right corner of `availableSize`,
  // or in the panel's own bottom-right corner when that size is not usable; restoring only clears the flag.
  void setMinimized(bool minimized, Size2D availableSize);
  // Nothing unless minimised: the panel comes back with its bottom-right corner where the bubble's was.
  void expandFromMinimized(Size2D availableSize);
  // After the available size changed: the panel or the bubble back in the corner, and the docked width for the new
  // width while docked. Nothing before the first placement or with an unusable size.
  void reAnchorBottomRight(Size2D availableSize, bool minimized);
  // First placement, once, with a usable size: the corner, docked from 1600 wide, the docked width for the width.
  void initializeDefaultPosition(Size2D availableSize);
  // The docked panel hangs from the right edge: a drag of its left edge to the right (dx > 0) narrows it.
  void updateDockedWidth(double dx, double availableWidth);
  // Stores the selection under the key, an empty one too.
  void setSelectedLineItemUidsForChat(const std::string& sessionKey, std::vector<std::string> uids);
  // Remembers a dismissed context chip; publishes nothing when it is dismissed already.
  void dismissChatContext(const std::string& sessionKey, const std::string& contextKey);
};

// "floatingChatPanelControllerProvider"; kept for the life of the container.
extern const platform::NotifierProvider<FloatingChatPanelController> floatingChatPanelControllerProvider;

}  // namespace tessarel
