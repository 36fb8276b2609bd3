/*
 * Lays widgets out side by side with draggable dividers between them, and keeps their widths in a
 * controller that can outlast the widget. Two free functions do the arithmetic on plain pixel
 * lists: layoutSplitSizes fits them to a new width, dragSplitDivider moves one boundary. SplitView
 * holds the current pixels in sizes_; a drag changes them, stores them through the controller and
 * queues a resize, and the next allocation places the children. An empty sizes_ makes that
 * allocation start again from the controller, from its remembered pixels if it has them, else from
 * its shares.
 */
#include "app/widgets/layouts/split_view.h"

#include <gdkmm/cursor.h>
#include <gdkmm/window.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/viewport.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <utility>

#include "app/widgets/layouts/resizable_divider.h"
#include "platform/async/soft_assert.h"
#include "shared/src/theme/color_scheme.h"

namespace tessarel {
namespace {

// The 0.0 start keeps the running total a double; an integer 0 would cut off the fraction at each
// addition.
double sum(const std::vector<double>& values) { return std::accumulate(values.begin(), values.end(), 0.0); }

// Areas under their minimum take it back, from the first to the last, from the areas above theirs, the last first.
void recoverMinimums(std::vector<double>& sizes, const std::vector<double>& minimums) {
  // The total stays the same: {50, 300, 150} with minimums of 100 becomes {100, 300, 100}. When
  // the others have too little to spare, the area stays below its minimum.
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    double need = minimums[i] - sizes[i];
    // Testing and decrementing in one step lets the unsigned index reach 0 without wrapping round.
    for (std::size_t j = sizes.size(); need > 0 && j-- > 0;) {
      if (j == i) continue;
      const double spare = std::max(0.0, sizes[j] - minimums[j]);
      const double take = std::min(need, spare);
      sizes[j] -= take;
      sizes[i] += take;
      need -= take;
    }
  }
}

// Measures the child before placing it, as the toolkit wants of every allocation.
void placeChild(Gtk::Widget& child, int x, int y, int width, int height) {
  int minimum = 0;
  int natural = 0;
  child.get_preferred_width(minimum, natural);
  Gtk::Allocation at(x, y, width, height);
  child.size_allocate(at);
}

}  // namespace

// A list of another length is ignored. The remembered pixels are dropped because they belong to
// the former shares.
void SplitViewController::setFlexes(const std::vector<double>& flexes) {
  if (flexes.size() != areas_.size()) return;
  for (std::size_t i = 0; i < flexes.size(); ++i) areas_[i].flex = flexes[i];
  sizes_.clear();
}

// Turns pixels into shares of their total, so {300, 700} is kept as 0.3 and 0.7. A total of zero
// is refused, which avoids a division by zero and keeps the last good shares through a layout with
// no width.
void SplitViewController::rememberLayout(const std::vector<double>& sizes) {
  const double total = sum(sizes);
  if (total <= 0 || sizes.size() != areas_.size()) return;
  for (std::size_t i = 0; i < sizes.size(); ++i) areas_[i].flex = sizes[i] / total;
  sizes_ = sizes;
}

// The minimum is a share of the content width, not pixels; minimumSizes multiplies it out.
void SplitViewController::setMinimum(std::size_t area, double minimum) {
  if (area < areas_.size()) areas_[area].minimum = minimum;
}

// Shrinking takes from the last area backwards: {300, 400, 300} with minimums of 100 fitted to 700
// becomes {300, 300, 100}. Growing first fills areas below their minimum, from the first on, and
// gives the rest to the last: {50, 200} fitted to 400 becomes {100, 300}.
std::vector<double> layoutSplitSizes(const std::vector<double>& previous, const std::vector<double>& minimums,
                                     double total) {
  std::vector<double> sizes = previous;
  if (sizes.empty() || minimums.size() != sizes.size()) return sizes;
  const double delta = total - sum(sizes);
  if (delta < 0) {
    double need = -delta;
    for (std::size_t i = sizes.size(); need > 0 && i-- > 0;) {
      const double give = std::min(need, std::max(0.0, sizes[i] - minimums[i]));
      sizes[i] -= give;
      need -= give;
    }
    // Reached with need left only when the minimums themselves do not fit; areas then shrink below
    // them, the last first, down to zero.
    for (std::size_t i = sizes.size(); need > 0 && i-- > 0;) {
      const double give = std::min(need, sizes[i]);
      sizes[i] -= give;
      need -= give;
    }
  } else if (delta > 0) {
    double extra = delta;
    for (std::size_t i = 0; extra > 0 && i < sizes.size(); ++i) {
      const double take = std::min(extra, std::max(0.0, minimums[i] - sizes[i]));
      sizes[i] += take;
      extra -= take;
    }
    sizes.back() += extra;
  }
  return sizes;
}

// Only the two areas beside the divider change, and their sum is kept. From {300, 500} with
// minimums of 100, a delta of -250 stops at {100, 700}.
std::vector<double> dragSplitDivider(const std::vector<double>& start, const std::vector<double>& minimums,
                                     std::size_t divider, double delta, const std::vector<double>& maximums) {
  std::vector<double> sizes = start;
  if (divider + 1 >= sizes.size() || minimums.size() != sizes.size()) return sizes;
  const double pair = sizes[divider] + sizes[divider + 1];
  double lowest = minimums[divider];
  double highest = pair - minimums[divider + 1];
  // A maximum of zero or less means no limit. The right area's maximum becomes a lower bound for
  // the left: in a pair of 800, at most 600 on the right means at least 200 on the left.
  if (maximums.size() == sizes.size()) {
    if (maximums[divider] > 0) highest = std::min(highest, maximums[divider]);
    if (maximums[divider + 1] > 0) lowest = std::max(lowest, pair - maximums[divider + 1]);
  }
  // Two areas whose minimums do not fit beside each other stay as they are.
  if (lowest > highest) return sizes;
  // Relies on the check above, since std::clamp is undefined when its lower bound exceeds the
  // upper.
  sizes[divider] = std::clamp(sizes[divider] + delta, lowest, highest);
  sizes[divider + 1] = pair - sizes[divider];
  return sizes;
}

SplitView::SplitView(std::shared_ptr<SplitViewController> controller, const std::vector<Gtk::Widget*>& areas,
                     const ColorScheme& scheme)
    : controller_(std::move(controller)) {
  set_name("split_view");
  // Without a window of its own, the widget places its children in the parent window's
  // coordinates, which is why on_size_allocate starts from the allocation's x and y.
  set_has_window(false);
  set_redraw_on_allocate(false);
  platform::softAssert(areas.size() == controller_->areas().size(), "a split view has one widget per area");
  for (std::size_t i = 0; i < areas.size(); ++i) {
    if (i > 0) {
      Divider divider;
      divider.handle = Gtk::make_managed<Gtk::EventBox>();
      divider.handle->set_name("split_view_divider_" + std::to_string(i - 1));
      // The handle needs its own window, or the cursor set below would apply to the window around
      // it.
      divider.handle->set_visible_window(true);
      divider.handle->add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::POINTER_MOTION_MASK);
      divider.bar = buildResizableDivider(Gtk::ORIENTATION_VERTICAL, false, false, scheme);
      divider.handle->add(*divider.bar);
      // Handlers keep the index and look the divider up again, because the local is copied into
      // dividers_, which may move its elements as it grows.
      const std::size_t index = i - 1;
      // The cursor can be set only now, as the handle has no window before it is realized.
      divider.handle->signal_realize().connect([handle = divider.handle] {
        handle->get_window()->set_cursor(Gdk::Cursor::create(handle->get_display(), "col-resize"));
      });
      // Hover and drag are tracked apart, so a pointer leaving the handle in mid-drag does not end
      // the dragged look. Returning false lets other handlers see the event.
      divider.handle->signal_enter_notify_event().connect([this, index](GdkEventCrossing*) {
        dividers_[index].hovered = true;
        dividers_[index].bar->setState(dividers_[index].dragged, true);
        return false;
      });
      divider.handle->signal_leave_notify_event().connect([this, index](GdkEventCrossing*) {
        dividers_[index].hovered = false;
        dividers_[index].bar->setState(dividers_[index].dragged, false);
        return false;
      });
      divider.drag = Gtk::GestureDrag::create(*divider.handle);
      divider.drag->signal_drag_begin().connect([this, index](double, double) {
        dragStart_ = sizes_;
        dividers_[index].dragged = true;
        dividers_[index].bar->setState(true, dividers_[index].hovered);
        dragBegin_.emit(index);
      });
      // Applies dx to the sizes saved when the drag began, not to the last result: updates of 10
      // and then 15 move the divider by 15, not 25. The update is skipped while sizes_ is empty
      // after applyControllerShares.
      divider.drag->signal_drag_update().connect([this, index](double dx, double) {
        if (dragStart_.size() != sizes_.size()) return;
        sizes_ = dragSplitDivider(dragStart_, minimumSizes(contentWidth()), index, dx, maximumSizes());
        storeFlexes();
        queue_resize();
      });
      divider.drag->signal_drag_end().connect([this, index](double, double) {
        dividers_[index].dragged = false;
        dividers_[index].bar->setState(false, dividers_[index].hovered);
      });
      divider.handle->set_parent(*this);
      dividers_.push_back(divider);
    }
    // The area scrolls nothing itself: it only clips a child wider or taller than the area.
    auto* clip = Gtk::make_managed<Gtk::ScrolledWindow>();
    clip->set_name("split_view_area_" + std::to_string(i));
    // The external policy shows no scrollbars and, unlike the never policy, does not force the
    // area to be as large as its child.
    clip->set_policy(Gtk::POLICY_EXTERNAL, Gtk::POLICY_EXTERNAL);
    clip->set_shadow_type(Gtk::SHADOW_NONE);
    clip->add(*areas[i]);
    // The scrolled window wraps a child that cannot scroll in a viewport with a shadow of its own;
    // a scrollable child gets none, so the cast may give null.
    if (auto* viewport = dynamic_cast<Gtk::Viewport*>(clip->get_child())) viewport->set_shadow_type(Gtk::SHADOW_NONE);
    clip->set_parent(*this);
    areas_.push_back(clip);
  }
  show_all_children();
}

SplitView::~SplitView() {
  // Deleted before the toolkit destroyed it (taken out of its parent, then deleted): the children still here are let
  // go, and being managed and held by nothing else, they go too.
  for (Gtk::Widget*& area : areas_) {
    if (Gtk::Widget* child = std::exchange(area, nullptr)) child->unparent();
  }
  for (Divider& divider : dividers_) {
    divider.bar = nullptr;
    if (Gtk::Widget* child = std::exchange(divider.handle, nullptr)) child->unparent();
  }
}

// Moves a divider from code, by pixels from the current sizes, and emits the same begin signal as
// a gesture. Before the first layout sizes_ is empty, so nothing happens.
void SplitView::dragDivider(std::size_t divider, double delta) {
  if (divider + 1 >= sizes_.size()) return;
  dragBegin_.emit(divider);
  sizes_ = dragSplitDivider(sizes_, minimumSizes(contentWidth()), divider, delta, maximumSizes());
  storeFlexes();
  queue_resize();
}

// Setting the same shares again is what clears the controller's remembered pixels. Otherwise the
// next layout would restore those instead of using the shares.
void SplitView::applyControllerShares() {
  std::vector<double> flexes;
  for (const SplitArea& area : controller_->areas()) flexes.push_back(area.flex);
  controller_->setFlexes(flexes);
  sizes_.clear();
  queue_resize();
}

void SplitView::setDividerName(std::size_t divider, const std::string& name) {
  if (divider < dividers_.size() && dividers_[divider].handle) dividers_[divider].handle->set_name(name);
}

// Tells the toolkit that the container accepts no further children.
GType SplitView::child_type_vfunc() const { return G_TYPE_NONE; }

void SplitView::forall_vfunc(gboolean, GtkCallback callback, gpointer callbackData) {
  // A copy: the callback may remove the child it is given.
  std::vector<Gtk::Widget*> children;
  for (std::size_t i = 0; i < areas_.size(); ++i) {
    if (i > 0 && dividers_[i - 1].handle) children.push_back(dividers_[i - 1].handle);
    if (areas_[i]) children.push_back(areas_[i]);
  }
  for (Gtk::Widget* child : children) callback(child->gobj(), callbackData);
}

void SplitView::on_add(Gtk::Widget*) { platform::softAssert(false, "a split view takes its areas when it is made"); }

// The slot is set to null, not erased, so that the indexes still match the controller's areas and
// the dividers.
void SplitView::on_remove(Gtk::Widget* child) {
  for (Gtk::Widget*& area : areas_) {
    if (area == child) {
      area->unparent();
      area = nullptr;
      return;
    }
  }
  for (Divider& divider : dividers_) {
    if (divider.handle == child) {
      divider.handle->unparent();
      divider.handle = nullptr;
      divider.bar = nullptr;
      return;
    }
  }
}

Gtk::SizeRequestMode SplitView::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_CONSTANT_SIZE; }

// Hidden or removed areas ask for nothing, but every divider's thickness is counted.
void SplitView::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = static_cast<int>(dividers_.size()) * thickness();
  for (Gtk::Widget* area : areas_) {
    if (!area || !area->get_visible()) continue;
    int areaMinimum = 0;
    int areaNatural = 0;
    area->get_preferred_width(areaMinimum, areaNatural);
    minimum += areaMinimum;
    natural += areaNatural;
  }
}

void SplitView::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = 0;
  for (Gtk::Widget* area : areas_) {
    if (!area || !area->get_visible()) continue;
    int areaMinimum = 0;
    int areaNatural = 0;
    area->get_preferred_height(areaMinimum, areaNatural);
    minimum = std::max(minimum, areaMinimum);
    natural = std::max(natural, areaNatural);
  }
}

void SplitView::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
  get_preferred_height_vfunc(minimum, natural);
}

void SplitView::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

double SplitView::contentWidth() const {
  const double width = get_allocated_width() - static_cast<double>(dividers_.size()) * thickness();
  return std::max(0.0, width);
}

// The larger of share and pixels wins: a minimum of 0.2 with a minimumWidth of 250 gives 250 at a
// width of 1000 and 400 at 2000.
std::vector<double> SplitView::minimumSizes(double width) const {
  std::vector<double> minimums;
  for (const SplitArea& area : controller_->areas())
    minimums.push_back(std::max(area.minimum * width, area.minimumWidth));
  return minimums;
}

// Read by drags only; a layout does not apply these limits.
std::vector<double> SplitView::maximumSizes() const {
  std::vector<double> maximums;
  for (const SplitArea& area : controller_->areas()) maximums.push_back(area.maximumWidth);
  return maximums;
}

void SplitView::storeFlexes() { controller_->rememberLayout(sizes_); }

void SplitView::on_size_allocate(Gtk::Allocation& allocation) {
  // Must come first, because contentWidth reads the allocated width.
  set_allocation(allocation);
  const double width = contentWidth();
  const std::vector<double> minimums = minimumSizes(width);
  if (sizes_.size() != areas_.size() && controller_->laidOutSizes().size() == areas_.size()) {
    // Built again (a narrow layout between, say): sized as the old split would have been at this width.
    sizes_ = layoutSplitSizes(controller_->laidOutSizes(), minimums, width);
  } else if (sizes_.size() != areas_.size()) {
    sizes_.clear();
    for (const SplitArea& area : controller_->areas()) sizes_.push_back(area.flex * width);
    sizes_ = layoutSplitSizes(sizes_, minimums, width);
    // Needed when the total already fits: shares of 0.1 and 0.9 at 1000 give {100, 900}, which
    // layoutSplitSizes leaves alone even if the first minimum is 200; this makes it {200, 800}.
    recoverMinimums(sizes_, minimums);
  } else if (std::abs(sum(sizes_) - width) > 0.5) {
    // Differences of up to half a pixel are not treated as a resize.
    sizes_ = layoutSplitSizes(sizes_, minimums, width);
  }
  storeFlexes();

  // Edges are rounded from the running sum, so rounding never adds up across areas.
  double edge = 0;
  int x = allocation.get_x();
  for (std::size_t i = 0; i < areas_.size(); ++i) {
    if (i > 0) {
      if (Gtk::EventBox* handle = dividers_[i - 1].handle) {
        placeChild(*handle, x, allocation.get_y(), thickness(), allocation.get_height());
      }
      // Advances even when the handle was removed, matching contentWidth, which still counts its
      // thickness.
      x += thickness();
    }
    edge += sizes_[i];
    // Three areas of 100.4 end at 100, 201 and 301 before thickness is added, so they are 100, 101
    // and 100 wide; rounding each alone would lose a pixel.
    const int right = allocation.get_x() + static_cast<int>(std::lround(edge)) + static_cast<int>(i) * thickness();
    const int areaWidth = std::max(0, right - x);
    if (Gtk::Widget* area = areas_[i]) placeChild(*area, x, allocation.get_y(), areaWidth, allocation.get_height());
    x += areaWidth;
  }
}

}  // namespace tessarel
