/*
 * Places children in wrapping rows and answers GTK's size requests from the same arithmetic. The
 * layout function works on plain numbers, and the widget feeds it the measured sizes of its
 * visible children. The height request and the allocation both take that path, so the height asked
 * for at a width fits the rows later placed at it.
 */
#include "shared/src/widgets/wrap_box.h"

#include <algorithm>

namespace tessarel {

std::vector<WrapBoxSlot> wrapBoxLayout(const std::vector<int>& widths, const std::vector<int>& heights, int width,
                                       int spacing, int rowSpacing) {
  std::vector<WrapBoxSlot> slots;
  slots.reserve(widths.size());
  int x = 0;
  int top = 0;
  int rowHeight = 0;
  std::size_t rowStart = 0;
  // A child's y waits until its row is complete, because centring needs the final row height: 20
  // high in a row of 30 sits 5 down.
  const auto closeRow = [&](std::size_t end) {
    for (std::size_t i = rowStart; i < end; ++i) slots[i].y = top + (rowHeight - slots[i].height) / 2;
  };
  for (std::size_t i = 0; i < widths.size(); ++i) {
    const int childWidth = std::min(widths[i], std::max(width, 0));
    const int childHeight = i < heights.size() ? heights[i] : 0;
    // A row's first child never wraps, so no row is empty. With width 100 and spacing 10, widths
    // 60 and 30 fill a row exactly (60 + 10 + 30) and a following 20 starts the next.
    if (i > rowStart && x + spacing + childWidth > width) {
      closeRow(i);
      top += rowHeight + rowSpacing;
      rowHeight = 0;
      x = 0;
      rowStart = i;
    } else if (i > rowStart) {
      x += spacing;
    }
    slots.push_back({x, 0, childWidth, childHeight});
    x += childWidth;
    rowHeight = std::max(rowHeight, childHeight);
  }
  // The loop closes a row only when another begins, so the last is closed here.
  closeRow(slots.size());
  return slots;
}

WrapBox::WrapBox(int spacing, int rowSpacing) : spacing_(spacing), rowSpacing_(rowSpacing) {}

std::vector<Gtk::Widget*> WrapBox::shown() const {
  std::vector<Gtk::Widget*> visible;
  for (Gtk::Widget* child : children()) {
    if (child->get_visible()) visible.push_back(child);
  }
  return visible;
}

std::vector<WrapBoxSlot> WrapBox::layoutFor(int width, const std::vector<Gtk::Widget*>& children) const {
  std::vector<int> widths;
  std::vector<int> heights;
  for (Gtk::Widget* child : children) {
    int minimum = 0;
    int natural = 0;
    child->get_preferred_width(minimum, natural);
    // Capped at the box's width but not below the child's own minimum; the height is then asked
    // for at this capped width.
    natural = std::min(natural, std::max(width, minimum));
    int minimumHeight = 0;
    int naturalHeight = 0;
    child->get_preferred_height_for_width(natural, minimumHeight, naturalHeight);
    widths.push_back(natural);
    heights.push_back(naturalHeight);
  }
  return wrapBoxLayout(widths, heights, width, spacing_, rowSpacing_);
}

Gtk::SizeRequestMode WrapBox::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

void WrapBox::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = 0;
  natural = 0;
  for (Gtk::Widget* child : shown()) {
    int childMinimum = 0;
    int childNatural = 0;
    child->get_preferred_width(childMinimum, childNatural);
    // The minimum is the widest child's, since children can each stand on a row of their own; the
    // natural width puts them on one row.
    minimum = std::max(minimum, childMinimum);
    natural += (natural > 0 ? spacing_ : 0) + childNatural;
  }
}

void WrapBox::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  int bottom = 0;
  for (const WrapBoxSlot& slot : layoutFor(width, shown())) bottom = std::max(bottom, slot.y + slot.height);
  minimum = natural = bottom;
}

void WrapBox::get_preferred_height_vfunc(int& minimum, int& natural) const {
  int minimumWidth = 0;
  int naturalWidth = 0;
  get_preferred_width_vfunc(minimumWidth, naturalWidth);
  // With no width given, the height is that of the narrowest layout.
  get_preferred_height_for_width_vfunc(minimumWidth, minimum, natural);
}

void WrapBox::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void WrapBox::on_size_allocate(Gtk::Allocation& allocation) {
  set_allocation(allocation);
  const std::vector<Gtk::Widget*> children = shown();
  const std::vector<WrapBoxSlot> slots = layoutFor(allocation.get_width(), children);
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Slots are relative to the box, so its own origin is added.
    Gtk::Allocation place(allocation.get_x() + slots[i].x, allocation.get_y() + slots[i].y, slots[i].width,
                          slots[i].height);
    children[i]->size_allocate(place);
  }
}

}  // namespace tessarel
