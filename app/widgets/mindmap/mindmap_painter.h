#pragma once

#include <cairomm/context.h>

#include <memory>

#include "app/widgets/mindmap/mindmap_layout.h"
#include "shared/src/theme/color.h"

namespace tessarel {

// The theme colours the map is painted in.
struct MindmapColors {
  Color primaryContainer;    // the root's fill (primary when the theme has none)
  Color onPrimaryContainer;  // the root's label (on-primary when the theme has none)
  Color onSurface;           // every other label

  friend bool operator==(const MindmapColors&, const MindmapColors&) = default;
};

// Paints a laid out map on a canvas of its content size: the branches first, as curves from the middle of a parent
// chip's right edge to the middle of the child's left edge (1.5 wide, round ends, in the child's colour); then the
// chips in pre-order, rounded by 8: the root filled in primary container with its label 16 in and 12 down, every
// other chip washed in its colour at 0.12 and outlined 1 wide in it, its label 12 in and 8 down.
class MindmapPainter {
 public:
  MindmapPainter(std::shared_ptr<const MindmapLayout> layout, MindmapColors colors, double textScaling);

  void paint(const Cairo::RefPtr<Cairo::Context>& cr) const;
  // Another list of nodes, other colours or another text scaling.
  [[nodiscard]] bool shouldRepaint(const MindmapPainter& old) const;

  [[nodiscard]] const std::shared_ptr<const MindmapLayout>& layout() const { return layout_; }

 private:
  std::shared_ptr<const MindmapLayout> layout_;
  MindmapColors colors_;
  double textScaling_;
};

}  // namespace tessarel
