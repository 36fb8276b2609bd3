/*
 * Draws a finished layout with cairo in the layout's own coordinates; the caller sets up margin,
 * scale and clipping beforehand. Lines come in a first pass and chips in a second, so no line
 * crosses a chip's face. A painter keeps no drawing state between calls, which lets
 * shouldRepaint() compare two of them by their inputs.
 */
#include "app/widgets/mindmap/mindmap_painter.h"

#include <utility>

#include "shared/src/theme/app_shape.h"
#include "shared/src/widgets/gradient_painting.h"

namespace tessarel {
namespace {

constexpr BorderRadius kChipRadius = AppShape::smBorder;

}  // namespace

MindmapPainter::MindmapPainter(std::shared_ptr<const MindmapLayout> layout, MindmapColors colors, double textScaling)
    : layout_(std::move(layout)), colors_(colors), textScaling_(textScaling) {}

bool MindmapPainter::shouldRepaint(const MindmapPainter& old) const {
  // Layouts are compared by pointer, so a newly computed one counts as different even when every
  // chip kept its place.
  return layout_ != old.layout_ || !(colors_ == old.colors_) || textScaling_ != old.textScaling_;
}

void MindmapPainter::paint(const Cairo::RefPtr<Cairo::Context>& cr) const {
  if (!layout_) return;
  const std::vector<MindmapLayoutNode>& nodes = layout_->nodes;
  // Saved so that the line width, cap and colour set below do not leak into the caller's context.
  cr->save();
  cr->set_line_width(1.5);
  cr->set_line_cap(Cairo::LINE_CAP_ROUND);
  for (const MindmapLayoutNode& parent : nodes) {
    const double startX = parent.x + parent.width, startY = parent.y + parent.height / 2;
    for (std::size_t index : parent.children) {
      const MindmapLayoutNode& child = nodes[index];
      const double endX = child.x, endY = child.y + child.height / 2;
      const double middle = (startX + endX) / 2;
      cr->move_to(startX, startY);
      // Both control points lie at the middle x, each at the height of its own end, so the curve
      // leaves and arrives horizontally. From (132, 42) to (164, 18) they are (148, 42) and (148,
      // 18).
      cr->curve_to(middle, startY, middle, endY, endX, endY);
      setColorSource(cr, child.color);
      cr->stroke();
    }
  }
  cr->set_line_width(1.0);
  for (const MindmapLayoutNode& node : nodes) {
    roundedRectanglePath(cr, {node.x, node.y, node.width, node.height}, kChipRadius);
    if (node.isRoot) {
      setColorSource(cr, colors_.primaryContainer);
      cr->fill();
    } else {
      setColorSource(cr, node.color.withOpacity(0.12));
      // Keeps the path, which the outline below still needs; a plain fill would discard it.
      cr->fill_preserve();
      setColorSource(cr, node.color);
      cr->stroke();
    }
    if (!node.label) continue;
    setColorSource(cr, node.isRoot ? colors_.onPrimaryContainer : colors_.onSurface);
    cr->move_to(node.x + (node.isRoot ? 16 : 12), node.y + (node.isRoot ? 12 : 8));
    node.label->show_in_cairo_context(cr);
  }
  cr->restore();
}

}  // namespace tessarel
