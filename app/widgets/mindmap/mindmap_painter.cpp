#include "app/widgets/mindmap/mindmap_painter.h"

#include <cmath>
#include <utility>

namespace tessarel {
namespace {

constexpr double kRadius = 8;

void source(const Cairo::RefPtr<Cairo::Context>& cr, Color color) {
  cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
}

void roundedRect(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double width, double height) {
  const double r = std::min({kRadius, width / 2, height / 2});
  cr->begin_new_sub_path();
  cr->arc(x + width - r, y + r, r, -M_PI / 2, 0);
  cr->arc(x + width - r, y + height - r, r, 0, M_PI / 2);
  cr->arc(x + r, y + height - r, r, M_PI / 2, M_PI);
  cr->arc(x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cr->close_path();
}

}  // namespace

MindmapPainter::MindmapPainter(std::shared_ptr<const MindmapLayout> layout, MindmapColors colors, double textScaling)
    : layout_(std::move(layout)), colors_(colors), textScaling_(textScaling) {}

bool MindmapPainter::shouldRepaint(const MindmapPainter& old) const {
  return layout_ != old.layout_ || !(colors_ == old.colors_) || textScaling_ != old.textScaling_;
}

void MindmapPainter::paint(const Cairo::RefPtr<Cairo::Context>& cr) const {
  if (!layout_) return;
  const std::vector<MindmapLayoutNode>& nodes = layout_->nodes;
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
      cr->curve_to(middle, startY, middle, endY, endX, endY);
      source(cr, child.color);
      cr->stroke();
    }
  }
  cr->set_line_width(1.0);
  for (const MindmapLayoutNode& node : nodes) {
    roundedRect(cr, node.x, node.y, node.width, node.height);
    if (node.isRoot) {
      source(cr, colors_.primaryContainer);
      cr->fill();
    } else {
      source(cr, node.color.withOpacity(0.12));
      cr->fill_preserve();
      source(cr, node.color);
      cr->stroke();
    }
    if (!node.label) continue;
    source(cr, node.isRoot ? colors_.onPrimaryContainer : colors_.onSurface);
    cr->move_to(node.x + (node.isRoot ? 16 : 12), node.y + (node.isRoot ? 12 : 8));
    node.label->show_in_cairo_context(cr);
  }
  cr->restore();
}

}  // namespace tessarel
