/*
 * Keeps the chat panel's geometry and per-session choices, publishing each change as a copied,
 * edited state through one setState call. The stored position is the corner of whichever box is
 * shown, panel or bubble, so minimising and expanding convert between the two. An infinite
 * position marks a panel not yet placed, and initializeDefaultPosition acts only while that mark
 * stands. It should therefore run before drags, resizes or expansion, which can make the position
 * finite.
 */
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tessarel {
namespace {

using State = FloatingChatPanelState;

// Raised to the lower bound, then lowered to the upper one, except that an empty range keeps the lower bound.
double clampKeepingLower(double value, double lower, double upper) { return std::max(lower, std::min(value, upper)); }

// Keeps at least 50 pixels of the width inside either side: a 500 wide panel in a 1200 wide window
// may have x from -450 to 1150. The top edge never goes above 0, even when the window is under 50
// high.
Point2D reachable(Point2D position, double width, Size2D available) {
  return {clampKeepingLower(position.x, -width + State::kVisibleMargin, available.width - State::kVisibleMargin),
          clampKeepingLower(position.y, 0, available.height - State::kVisibleMargin)};
}

}  // namespace

std::vector<std::string> FloatingChatPanelState::selectedLineItemUidsFor(const std::string& sessionKey) const {
  const auto found = selectedLineItemUidsBySessionKey.find(sessionKey);
  return found == selectedLineItemUidsBySessionKey.end() ? std::vector<std::string>{} : found->second;
}

bool FloatingChatPanelState::isContextDismissed(const std::string& sessionKey, const std::string& contextKey) const {
  // Looks up with find because operator[] would insert an entry and cannot be used on a const map;
  // an unknown session counts as nothing dismissed.
  const auto found = dismissedContextKeysBySessionKey.find(sessionKey);
  return found != dismissedContextKeysBySessionKey.end() &&
         std::ranges::find(found->second, contextKey) != found->second.end();
}

Point2D FloatingChatPanelState::bottomRightPosition(Size2D available, Size2D box) {
  // A 56 pixel bubble in a 1280 by 800 window lands at (1200, 720).
  return {available.width - box.width - kCornerMargin, available.height - box.height - kCornerMargin};
}

double FloatingChatPanelState::bubbleReserveIn(Size2D available) const {
  // The position is compared with the bubble's corner below, which means something only for a
  // placed, floating bubble in a usable area.
  if (!isMinimized || isDocked || needsPositionInit() || !isUsable(available)) return 0;
  const Point2D corner = bottomRightPosition(available, kBubbleSize);
  // The drawn bubble sits at whole pixels.
  const bool inCorner = std::abs(position.x - corner.x) < 1 && std::abs(position.y - corner.y) < 1;
  return inCorner ? kBubbleReserve : 0;
}

double FloatingChatPanelState::computeDockedWidth(double availableWidth) {
  if (availableWidth < kAutoDockWidth) return kDefaultDockedWidth;
  // A width of 1600 gives 400 and 1920 gives 537.6, while 3000 would give 840 and is cut to 800.
  const double share = availableWidth >= 1920 ? 0.28 : 0.25;
  return clampKeepingLower(share * availableWidth, kMinDockedWidth, kMaxWidth);
}

void FloatingChatPanelController::updateSize(Size2D size, Point2D position, Size2D availableSize) {
  State next = state();
  // In a window 350 high the height limit is 280, below the minimum, so the height becomes 300.
  next.size = {clampKeepingLower(size.width, State::kMinWidth, State::kMaxWidth),
               clampKeepingLower(size.height, State::kMinHeight, State::kMaxHeightShare * availableSize.height)};
  // Uses the width already clamped, since the left bound depends on the width the panel will
  // really have.
  next.position = reachable(position, next.size.width, availableSize);
  setState(std::move(next));
}

void FloatingChatPanelController::updatePosition(Point2D position, Size2D availableSize) {
  State next = state();
  next.position = reachable(position, next.size.width, availableSize);
  setState(std::move(next));
}

void FloatingChatPanelController::toggleDocked() {
  State next = state();
  next.isDocked = !next.isDocked;
  if (next.isDocked) next.isMinimized = false;
  setState(std::move(next));
}

void FloatingChatPanelController::setMinimized(bool minimized, Size2D availableSize) {
  if (minimized == state().isMinimized) return;
  State next = state();
  next.isMinimized = minimized;
  if (minimized) {
    // In the fallback a 500 by 650 panel at (100, 100) leaves its bubble at (544, 694). An
    // unplaced position stays infinite through this sum, so the first placement can still happen.
    next.position = State::isUsable(availableSize)
                        ? State::bottomRightPosition(availableSize, State::kBubbleSize)
                        : Point2D{next.position.x + next.size.width - State::kBubbleSize.width,
                                  next.position.y + next.size.height - State::kBubbleSize.height};
  }
  setState(std::move(next));
}

void FloatingChatPanelController::expandFromMinimized(Size2D availableSize) {
  if (!state().isMinimized) return;
  State next = state();
  next.isMinimized = false;
  if (State::isUsable(availableSize)) {
    // Reverses the minimising offset: a bubble at (1200, 720) gives a 500 by 650 panel the corner
    // (756, 126). Clamping follows because a bubble dragged near the top or left would put that
    // corner outside the window.
    const Point2D corner{next.position.x - next.size.width + State::kBubbleSize.width,
                         next.position.y - next.size.height + State::kBubbleSize.height};
    next.position = reachable(corner, next.size.width, availableSize);
  }
  setState(std::move(next));
}

void FloatingChatPanelController::reAnchorBottomRight(Size2D availableSize, bool minimized) {
  // Placing an unplaced panel here would clear the infinite mark, and initializeDefaultPosition
  // would then skip its docking decision.
  if (!State::isUsable(availableSize) || state().needsPositionInit()) return;
  State next = state();
  next.position = State::bottomRightPosition(availableSize, minimized ? State::kBubbleSize : next.size);
  // Replaces a width the user dragged with the computed one.
  if (next.isDocked) next.dockedWidth = State::computeDockedWidth(availableSize.width);
  setState(std::move(next));
}

void FloatingChatPanelController::initializeDefaultPosition(Size2D availableSize) {
  // Storing a finite position below makes this check stop later calls, so a user's undocking is
  // not overridden here.
  if (!state().needsPositionInit() || !State::isUsable(availableSize)) return;
  State next = state();
  next.position = State::bottomRightPosition(availableSize, next.isMinimized ? State::kBubbleSize : next.size);
  next.isDocked = availableSize.width >= State::kAutoDockWidth;
  next.dockedWidth = State::computeDockedWidth(availableSize.width);
  setState(std::move(next));
}

void FloatingChatPanelController::updateDockedWidth(double dx, double availableWidth) {
  State next = state();
  // The limit is 700 in a 1000 wide window; in a 400 wide one the share is 280, so the minimum of
  // 300 takes over.
  const double upper = std::max(State::kMinDockedWidth, State::kMaxDraggedDockedShare * availableWidth);
  next.dockedWidth = clampKeepingLower(next.dockedWidth - dx, State::kMinDockedWidth, upper);
  setState(std::move(next));
}

void FloatingChatPanelController::setSelectedLineItemUidsForChat(const std::string& sessionKey,
                                                                 std::vector<std::string> uids) {
  State next = state();
  next.selectedLineItemUidsBySessionKey[sessionKey] = std::move(uids);
  setState(std::move(next));
}

void FloatingChatPanelController::dismissChatContext(const std::string& sessionKey, const std::string& contextKey) {
  // Checking first keeps each context key at most once in the session's list and avoids a needless
  // publish.
  if (state().isContextDismissed(sessionKey, contextKey)) return;
  State next = state();
  next.dismissedContextKeysBySessionKey[sessionKey].push_back(contextKey);
  setState(std::move(next));
}

// A const at namespace scope would be local to this source file; the header's extern declaration
// gives it external linkage.
const platform::NotifierProvider<FloatingChatPanelController> floatingChatPanelControllerProvider =
    platform::NotifierProvider<FloatingChatPanelController>("floatingChatPanelControllerProvider");

}  // namespace tessarel
