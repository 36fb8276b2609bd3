#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessarel {

class DamageItem;

// The eight handles of a box, in hit-test and paint order.
enum class ResizeHandle : std::uint8_t { topLeft, topRight, bottomLeft, bottomRight, top, bottom, left, right };

// The pointer the layer asks for, first match wins: a handle's resize cursor, grabbing while dragging, grab over a
// selected box, cell while drawing, crosshair in creation mode, else the pointing hand.
enum class BoxCursor : std::uint8_t {
  resizeDiagonalDown,  // up-left / down-right
  resizeDiagonalUp,    // up-right / down-left
  resizeRow,
  resizeColumn,
  grabbing,
  grab,
  cell,
  crosshair,
  pointer
};

struct BoxPoint {
  double x = 0;
  double y = 0;
};

// A box in the layer's pixels.
struct BoxRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// The gesture state of the damage box layer over a shown image: hit tests, moving and resizing the selected item's
// box in place (in percent of the layer, clamped to [0, 100]) and drawing a new box in creation mode. Positions are
// the layer's pixels; the size given with each event is the layer's allocation at that moment, which is exactly the
// fitted image. Main loop only; the callbacks run inside the event that ends a gesture.
class BoundingBoxOverlayState {
 public:
  using Items = std::vector<std::shared_ptr<DamageItem>>;
  static constexpr double kHandleRadius = 12.0;
  static constexpr double kMinimumBoxPercent = 5.0;

  // Called once a drag that changed a box ends; the item's boundingBox already holds the new numbers.
  std::function<void(const std::shared_ptr<DamageItem>&)> onBoxUpdated;
  // Called at the end of a creation drag of at least 5 by 5 percentage points with [x1, y1, x2, y2].
  std::function<void(const std::vector<double>&)> onBoxCreated;
  // Called whenever what the layer draws or its cursor may have changed.
  std::function<void()> onRedraw;

  // The host's items (positions are the box indices) and its selected item, which counts only when an item of its
  // id is among them.
  void setInputs(Items items, std::shared_ptr<DamageItem> selected);
  // A change clears the rectangle in progress, the selection and the hover; the same value does nothing.
  void setBoxCreationMode(bool on);

  void dragStart(BoxPoint point, double width, double height);
  void dragUpdate(BoxPoint point, double width, double height);
  void dragEnd(double width, double height);
  void hover(BoxPoint point, double width, double height);

  // Whether the pointer is handled at all: the selected item is shown, or creation mode is on.
  [[nodiscard]] bool isActive() const { return boxCreationMode_ || selectedIsShown(); }
  [[nodiscard]] BoxCursor cursor() const;

  [[nodiscard]] const Items& items() const { return items_; }
  // The selected item when it is among the items, else none.
  [[nodiscard]] std::shared_ptr<DamageItem> shownSelection() const;
  [[nodiscard]] bool boxCreationMode() const { return boxCreationMode_; }
  [[nodiscard]] bool creating() const { return creating_; }
  [[nodiscard]] bool dragging() const { return dragging_; }
  [[nodiscard]] const std::optional<BoxPoint>& dragPoint() const { return dragPoint_; }
  [[nodiscard]] const std::optional<BoxPoint>& creationPoint() const { return creationPoint_; }
  [[nodiscard]] std::optional<ResizeHandle> activeHandle() const { return activeHandle_; }
  [[nodiscard]] std::optional<std::size_t> hoveredIndex() const { return hoveredIndex_; }
  [[nodiscard]] std::optional<std::size_t> selectedIndex() const { return selectedIndex_; }

  // The first four numbers of the item's box, when it has at least four.
  [[nodiscard]] static std::optional<std::vector<double>> usableBox(const DamageItem& item);
  [[nodiscard]] static BoxRect pixelRect(const std::vector<double>& box, double width, double height);
  [[nodiscard]] static BoxPoint anchorOf(ResizeHandle handle, const BoxRect& rect);
  // The first handle within 12 px of the point, in handle order.
  [[nodiscard]] static std::optional<ResizeHandle> handleAt(const BoxRect& rect, BoxPoint point);
  // Left and top edges in, right and bottom out.
  [[nodiscard]] static bool contains(const BoxRect& rect, BoxPoint point);

 private:
  [[nodiscard]] bool selectedIsShown() const;
  [[nodiscard]] bool isSelectedId(const DamageItem& item) const;
  // The first box of the selected item under the point.
  [[nodiscard]] std::optional<std::size_t> selectedBoxAt(BoxPoint point, double width, double height) const;
  void redraw() const;

  Items items_;
  std::shared_ptr<DamageItem> selected_;
  bool boxCreationMode_ = false;
  bool creating_ = false;
  std::optional<BoxPoint> dragPoint_;
  std::optional<BoxPoint> creationPoint_;
  bool dragging_ = false;
  bool changed_ = false;
  std::optional<ResizeHandle> activeHandle_;
  std::optional<std::size_t> hoveredIndex_;
  std::optional<std::size_t> selectedIndex_;
};

}  // namespace tessarel
