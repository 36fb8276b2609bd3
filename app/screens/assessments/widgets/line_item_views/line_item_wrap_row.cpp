/*
 * Packs the visible children into lines in a single private pass, `layout`, which both the height
 * request and the allocation run, so the height reported for a width and the boxes handed out at
 * that width agree. The width request is worked out apart from it, from the children's own widths
 * and the optional cap. The pass keeps no state between calls, and the setters queue a resize only
 * when a value changes.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_wrap_row.h"

#include <algorithm>

namespace tessarel {

LineItemWrapRow::LineItemWrapRow(int spacing, int runSpacing, Gtk::Align lineAlign)
    : spacing_(spacing), runSpacing_(runSpacing), lineAlign_(lineAlign) {}

void LineItemWrapRow::append(Gtk::Widget& child) { add(child); }

void LineItemWrapRow::insert(Gtk::Widget& child, std::size_t index) { insertChild(child, index); }

void LineItemWrapRow::setLineAlign(Gtk::Align align) {
  if (align == lineAlign_) return;
  lineAlign_ = align;
  queue_resize();
}

// Caps the request only: `layout` uses whatever width is allocated. A negative value lifts the
// cap.
void LineItemWrapRow::setMaxWidth(int width) {
  if (width == maxWidth_) return;
  maxWidth_ = width;
  queue_resize();
}

void LineItemWrapRow::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  natural = 0;
  bool first = true;
  for (Gtk::Widget* child : children()) {
    if (!child->get_visible()) continue;
    int childMinimum = 0;
    int childNatural = 0;
    child->get_preferred_width(childMinimum, childNatural);
    // The minimum is the widest child, since each can stand on a line of its own; the natural
    // width is all of them on one line. Natural widths 40 and 60 with spacing 6 ask for 106.
    minimum = std::max(minimum, childMinimum);
    natural += childNatural + (first ? 0 : spacing_);
    first = false;
  }
  if (maxWidth_ >= 0) {
    natural = std::min(natural, maxWidth_);
    // A cap below the widest child pulls the minimum down too, so it never exceeds the natural
    // width.
    minimum = std::min(minimum, natural);
  }
}

std::vector<LineItemWrapRow::Placed> LineItemWrapRow::layout(int width, int& height) const {
  std::vector<Placed> placed;
  height = 0;
  std::size_t lineStart = 0;
  int x = 0;
  int lineHeight = 0;
  int y = 0;
  // Alignment and centring need the finished line's width and height, so boxes are placed at the
  // left first and moved when the line closes.
  const auto closeLine = [&](std::size_t end) {
    // `x` includes the spacing after the last child: widths 50 and 30 with spacing 6 leave it at
    // 92, so 86 is used. At width 100 the line moves 14 for the end or 7 for the centre.
    const int used = x > 0 ? x - spacing_ : 0;
    const int shift = lineAlign_ == Gtk::ALIGN_END      ? std::max(0, width - used)
                      : lineAlign_ == Gtk::ALIGN_CENTER ? std::max(0, width - used) / 2
                                                        : 0;
    for (std::size_t i = lineStart; i < end; ++i) {
      Gtk::Allocation& box = placed[i].box;
      box.set_x(box.get_x() + shift);
      box.set_y(y + (lineHeight - box.get_height()) / 2);
    }
    // An empty line adds no height, so a row without visible children ends at 0.
    if (end > lineStart) y += lineHeight + runSpacing_;
    lineStart = end;
    x = 0;
    lineHeight = 0;
  };
  for (Gtk::Widget* child : children()) {
    if (!child->get_visible()) continue;
    int childMinimum = 0;
    int childNatural = 0;
    child->get_preferred_width(childMinimum, childNatural);
    const int childWidth = std::max(std::min(childNatural, width), std::min(childMinimum, width));
    // The `x > 0` test lets a child as wide as the row start the line instead of closing an empty
    // one.
    if (x > 0 && x + childWidth > width) closeLine(placed.size());
    int heightMinimum = 0;
    int heightNatural = 0;
    child->get_preferred_height_for_width(childWidth, heightMinimum, heightNatural);
    Gtk::Allocation box(x, 0, childWidth, heightNatural);
    placed.push_back({child, box});
    x += childWidth + spacing_;
    lineHeight = std::max(lineHeight, heightNatural);
  }
  closeLine(placed.size());
  height = std::max(0, y - runSpacing_);
  return placed;
}

void LineItemWrapRow::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  int height = 0;
  (void)layout(width, height);
  minimum = height;
  natural = height;
}

void LineItemWrapRow::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int widthMinimum = 0;
  int widthNatural = 0;
  get_preferred_width_vfunc(widthMinimum, widthNatural);
  get_preferred_height_for_width_vfunc(widthMinimum, minimum, natural);
  // The height at the narrowest width is the most the row can need; GTK wants the natural at least that.
  natural = minimum;
}

void LineItemWrapRow::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  int height = 0;
  for (Placed& entry : layout(allocation.get_width(), height)) {
    Gtk::Allocation box = entry.box;
    // The boxes count from the row's own corner, so the allocation's origin is added.
    box.set_x(box.get_x() + allocation.get_x());
    box.set_y(box.get_y() + allocation.get_y());
    entry.child->size_allocate(box);
  }
}

}  // namespace tessarel
