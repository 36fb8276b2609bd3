/*
 * Turns pointer positions over an image into drawing, moving and resizing of damage boxes. Boxes
 * are held as left, top, right, bottom in percent of the image, while pointer input and hit tests
 * are in pixels, so the calls take the current width and height. A drag runs through dragStart,
 * dragUpdate and dragEnd, which share the drag points, the active handle and the flags. Moves and
 * resizes are written into the shared item as they happen; the callbacks fire at the end of the
 * drag.
 */
#include "app/services/images/bounding_box_overlay_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "shared/src/models/damage_item.h"

namespace tessarel {

namespace {

// Corners come before edges because handleAt takes the first match: on a small box, where the
// handles overlap, the corner wins.
constexpr std::array<ResizeHandle, 8> kHandleOrder = {
    ResizeHandle::topLeft, ResizeHandle::topRight, ResizeHandle::bottomLeft, ResizeHandle::bottomRight,
    ResizeHandle::top,     ResizeHandle::bottom,   ResizeHandle::left,       ResizeHandle::right};

double clampPercent(double value) { return std::clamp(value, 0.0, 100.0); }

// 50 pixels of 200 give 25. An extent of zero gives 0 instead of a division by zero.
double percentOf(double pixels, double extent) { return extent > 0 ? pixels / extent * 100 : 0; }

// The handle that holds the same pointer after left and right have changed places; top and bottom
// have no horizontal side and stay.
ResizeHandle horizontalMirror(ResizeHandle handle) {
  switch (handle) {
    case ResizeHandle::topLeft:
      return ResizeHandle::topRight;
    case ResizeHandle::topRight:
      return ResizeHandle::topLeft;
    case ResizeHandle::bottomLeft:
      return ResizeHandle::bottomRight;
    case ResizeHandle::bottomRight:
      return ResizeHandle::bottomLeft;
    case ResizeHandle::left:
      return ResizeHandle::right;
    case ResizeHandle::right:
      return ResizeHandle::left;
    default:
      return handle;
  }
}

ResizeHandle verticalMirror(ResizeHandle handle) {
  switch (handle) {
    case ResizeHandle::topLeft:
      return ResizeHandle::bottomLeft;
    case ResizeHandle::bottomLeft:
      return ResizeHandle::topLeft;
    case ResizeHandle::topRight:
      return ResizeHandle::bottomRight;
    case ResizeHandle::bottomRight:
      return ResizeHandle::topRight;
    case ResizeHandle::top:
      return ResizeHandle::bottom;
    case ResizeHandle::bottom:
      return ResizeHandle::top;
    default:
      return handle;
  }
}

// Which of x1, y1, x2, y2 the handle drives.
struct Driven {
  bool x1 = false;
  bool y1 = false;
  bool x2 = false;
  bool y2 = false;
};

// A corner drives one x and one y, an edge a single coordinate, so dragging an edge leaves the
// other axis alone.
Driven drivenBy(ResizeHandle handle) {
  switch (handle) {
    case ResizeHandle::topLeft:
      return {.x1 = true, .y1 = true};
    case ResizeHandle::topRight:
      return {.y1 = true, .x2 = true};
    case ResizeHandle::bottomLeft:
      return {.x1 = true, .y2 = true};
    case ResizeHandle::bottomRight:
      return {.x2 = true, .y2 = true};
    case ResizeHandle::top:
      return {.y1 = true};
    case ResizeHandle::bottom:
      return {.y2 = true};
    case ResizeHandle::left:
      return {.x1 = true};
    case ResizeHandle::right:
      return {.x2 = true};
  }
  return {};
}

// Opposite corners share a cursor, so a corner dragged through both axes, topLeft to bottomRight,
// keeps its look.
BoxCursor cursorOf(ResizeHandle handle) {
  switch (handle) {
    case ResizeHandle::topLeft:
    case ResizeHandle::bottomRight:
      return BoxCursor::resizeDiagonalDown;
    case ResizeHandle::topRight:
    case ResizeHandle::bottomLeft:
      return BoxCursor::resizeDiagonalUp;
    case ResizeHandle::top:
    case ResizeHandle::bottom:
      return BoxCursor::resizeRow;
    case ResizeHandle::left:
    case ResizeHandle::right:
      return BoxCursor::resizeColumn;
  }
  return BoxCursor::pointer;
}

}  // namespace

// Fewer than four values make no box; values past the fourth are dropped from the copy.
std::optional<std::vector<double>> BoundingBoxOverlayState::usableBox(const DamageItem& item) {
  if (!item.boundingBox || item.boundingBox->size() < 4) return std::nullopt;
  return std::vector<double>(item.boundingBox->begin(), item.boundingBox->begin() + 4);
}

// Needs at least four values, as usableBox ensures. {10, 20, 50, 60} on 200 by 100 pixels becomes
// {20, 20, 100, 60}.
BoxRect BoundingBoxOverlayState::pixelRect(const std::vector<double>& box, double width, double height) {
  return {box[0] * width / 100, box[1] * height / 100, box[2] * width / 100, box[3] * height / 100};
}

BoxPoint BoundingBoxOverlayState::anchorOf(ResizeHandle handle, const BoxRect& rect) {
  const double centreX = (rect.left + rect.right) / 2;
  const double centreY = (rect.top + rect.bottom) / 2;
  switch (handle) {
    case ResizeHandle::topLeft:
      return {rect.left, rect.top};
    case ResizeHandle::topRight:
      return {rect.right, rect.top};
    case ResizeHandle::bottomLeft:
      return {rect.left, rect.bottom};
    case ResizeHandle::bottomRight:
      return {rect.right, rect.bottom};
    case ResizeHandle::top:
      return {centreX, rect.top};
    case ResizeHandle::bottom:
      return {centreX, rect.bottom};
    case ResizeHandle::left:
      return {rect.left, centreY};
    case ResizeHandle::right:
      return {rect.right, centreY};
  }
  return {};
}

// Each handle is a circle around its anchor, so it can also be grabbed from just outside the box.
std::optional<ResizeHandle> BoundingBoxOverlayState::handleAt(const BoxRect& rect, BoxPoint point) {
  for (ResizeHandle handle : kHandleOrder) {
    const BoxPoint anchor = anchorOf(handle, rect);
    if (std::hypot(point.x - anchor.x, point.y - anchor.y) <= kHandleRadius) return handle;
  }
  return std::nullopt;
}

// Left and top belong to the box, right and bottom do not; a box without width or height contains
// no point.
bool BoundingBoxOverlayState::contains(const BoxRect& rect, BoxPoint point) {
  return rect.left <= point.x && point.x < rect.right && rect.top <= point.y && point.y < rect.bottom;
}

void BoundingBoxOverlayState::setInputs(Items items, std::shared_ptr<DamageItem> selected) {
  items_ = std::move(items);
  selected_ = std::move(selected);
  // A position past the new list cannot be a box any more.
  if (selectedIndex_ && *selectedIndex_ >= items_.size()) selectedIndex_.reset();
  // Only the range is checked here. An index that survives may now stand for another item, which
  // is why dragStart and hover compare the id again.
  if (hoveredIndex_ && *hoveredIndex_ >= items_.size()) hoveredIndex_.reset();
  redraw();
}

void BoundingBoxOverlayState::setBoxCreationMode(bool on) {
  // Setting the same mode again must not discard a box being drawn or the selection.
  if (on == boxCreationMode_) return;
  boxCreationMode_ = on;
  creating_ = false;
  dragPoint_.reset();
  creationPoint_.reset();
  selectedIndex_.reset();
  hoveredIndex_.reset();
  redraw();
}

// Compares ids, not pointers, so a different object for the same damage still counts as selected.
bool BoundingBoxOverlayState::isSelectedId(const DamageItem& item) const {
  return selected_ && item.id == selected_->id;
}

bool BoundingBoxOverlayState::selectedIsShown() const {
  return selected_ &&
         std::any_of(items_.begin(), items_.end(), [this](const auto& item) { return item && isSelectedId(*item); });
}

std::shared_ptr<DamageItem> BoundingBoxOverlayState::shownSelection() const {
  return selectedIsShown() ? selected_ : nullptr;
}

// Only boxes of the selected damage can be hit; those of other items are passed over even when
// they lie under the point. The first match in list order wins.
std::optional<std::size_t> BoundingBoxOverlayState::selectedBoxAt(BoxPoint point, double width, double height) const {
  for (std::size_t index = 0; index < items_.size(); ++index) {
    const auto& item = items_[index];
    if (!item || !isSelectedId(*item)) continue;
    const auto box = usableBox(*item);
    if (box && contains(pixelRect(*box, width, height), point)) return index;
  }
  return std::nullopt;
}

void BoundingBoxOverlayState::dragStart(BoxPoint point, double width, double height) {
  if (boxCreationMode_) {
    creating_ = true;
    dragPoint_ = point;
    creationPoint_ = point;
    redraw();
    return;
  }
  if (!selectedIsShown()) return;
  if (selectedIndex_) {
    const auto& item = items_[*selectedIndex_];
    // The list changed under the index. This drag only drops it; the next one can pick the box up
    // again.
    if (!item || !isSelectedId(*item)) {
      selectedIndex_.reset();
      redraw();
      return;
    }
    if (const auto box = usableBox(*item)) {
      // Handles are tried before the body, which they overlap, and only on a box that an earlier
      // drag has picked.
      if (const auto handle = handleAt(pixelRect(*box, width, height), point)) {
        activeHandle_ = handle;
        dragging_ = true;
        dragPoint_ = point;
        redraw();
        return;
      }
    }
  }
  if (const auto hit = selectedBoxAt(point, width, height)) {
    selectedIndex_ = hit;
    dragging_ = true;
    dragPoint_ = point;
    redraw();
    return;
  }
  // A drag that starts off the selected damage's boxes drops the picked box, and its handles with
  // it.
  selectedIndex_.reset();
  creating_ = false;
  dragPoint_.reset();
  creationPoint_.reset();
  redraw();
}

void BoundingBoxOverlayState::dragUpdate(BoxPoint point, double width, double height) {
  if (creating_) {
    creationPoint_ = point;
    redraw();
    return;
  }
  if (!selectedIndex_ || !dragging_) return;
  const auto& item = items_[*selectedIndex_];
  if (!item) return;
  // dragStart picks only usable boxes, so this small box in the corner serves an item whose box
  // was lost since.
  std::vector<double> box = item->boundingBox.value_or(std::vector<double>{0, 0, 10, 10});
  if (box.size() < 4) box = {0, 0, 10, 10};
  if (activeHandle_) {
    // A resize puts the edge at the pointer itself, not at its old place plus the movement, so
    // errors do not add up.
    const double x = clampPercent(percentOf(point.x, width));
    const double y = clampPercent(percentOf(point.y, height));
    const Driven driven = drivenBy(*activeHandle_);
    if (driven.x1) box[0] = x;
    if (driven.y1) box[1] = y;
    if (driven.x2) box[2] = x;
    if (driven.y2) box[3] = y;
    // Keeps left at or below right when an edge is pulled across its opposite. With topLeft on a
    // box from 20 to 60 and the pointer at 70, the box becomes 60 to 70 and the handle topRight,
    // so the next update moves the right edge; with the old handle it would move the left one.
    if (box[0] > box[2]) {
      std::swap(box[0], box[2]);
      activeHandle_ = horizontalMirror(*activeHandle_);
    }
    if (box[1] > box[3]) {
      std::swap(box[1], box[3]);
      activeHandle_ = verticalMirror(*activeHandle_);
    }
  } else {
    const BoxPoint from = dragPoint_.value_or(point);
    // 20 pixels to the left on a width of 200 give -10, which takes a box from 5 to 30 to one from
    // 0 to 20.
    const double dx = percentOf(point.x - from.x, width);
    const double dy = percentOf(point.y - from.y, height);
    // Each edge is clamped on its own, so a box pushed against the border narrows instead of stopping.
    box[0] = clampPercent(box[0] + dx);
    box[2] = clampPercent(box[2] + dx);
    box[1] = clampPercent(box[1] + dy);
    box[3] = clampPercent(box[3] + dy);
    // The next movement counts from here; with the start point kept, each update would add the
    // whole distance again.
    dragPoint_ = point;
  }
  item->boundingBox = std::move(box);
  // Lets dragEnd tell a real edit from a press without movement, which is not reported.
  changed_ = true;
  redraw();
}

void BoundingBoxOverlayState::dragEnd(double width, double height) {
  if (creating_ && dragPoint_ && creationPoint_) {
    const BoxPoint start = *dragPoint_;
    const BoxPoint end = *creationPoint_;
    // The smaller and larger coordinates are sorted out, so a box may be drawn in any direction:
    // from (150, 80) to (50, 20) on 200 by 100 pixels gives {25, 20, 75, 80}.
    const std::vector<double> box = {clampPercent(percentOf(std::min(start.x, end.x), width)),
                                     clampPercent(percentOf(std::min(start.y, end.y), height)),
                                     clampPercent(percentOf(std::max(start.x, end.x), width)),
                                     clampPercent(percentOf(std::max(start.y, end.y), height))};
    // Both sides must reach the minimum, so a mere click in creation mode makes no thin or stray
    // box.
    if (box[2] - box[0] >= kMinimumBoxPercent && box[3] - box[1] >= kMinimumBoxPercent && onBoxCreated) {
      onBoxCreated(box);
    }
  } else if (selectedIndex_ && dragging_ && changed_ && onBoxUpdated) {
    onBoxUpdated(items_[*selectedIndex_]);
  }
  // Runs however the drag ended. selectedIndex_ is kept, so the handles of the box just moved can
  // be grabbed next.
  creating_ = false;
  dragging_ = false;
  changed_ = false;
  dragPoint_.reset();
  creationPoint_.reset();
  activeHandle_.reset();
  redraw();
}

void BoundingBoxOverlayState::hover(BoxPoint point, double width, double height) {
  if (!selectedIsShown()) {
    activeHandle_.reset();
    hoveredIndex_.reset();
    redraw();
    return;
  }
  if (selectedIndex_) {
    const auto& item = items_[*selectedIndex_];
    if (!item || !isSelectedId(*item)) {
      activeHandle_.reset();
      hoveredIndex_.reset();
      return;
    }
    if (const auto box = usableBox(*item)) {
      if (const auto handle = handleAt(pixelRect(*box, width, height), point)) {
        // Outside a drag the active handle serves the cursor, which shows the resize direction
        // before the press.
        activeHandle_ = handle;
        redraw();
        return;
      }
    }
  }
  hoveredIndex_ = selectedBoxAt(point, width, height);
  activeHandle_.reset();
  redraw();
}

BoxCursor BoundingBoxOverlayState::cursor() const {
  // Tested before dragging_, which is also true during a resize and would show the grabbing hand.
  if (activeHandle_) return cursorOf(*activeHandle_);
  if (dragging_) return BoxCursor::grabbing;
  // Does not hide the creation cursors below: entering creation mode clears the index, and
  // dragStart sets none while the mode is on.
  if (selectedIndex_) return BoxCursor::grab;
  if (creating_) return BoxCursor::cell;
  if (boxCreationMode_) return BoxCursor::crosshair;
  return BoxCursor::pointer;
}

void BoundingBoxOverlayState::redraw() const {
  if (onRedraw) onRedraw();
}

}  // namespace tessarel
