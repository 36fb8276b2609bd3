#include "shared/src/widgets/recycling_row_list.h"

#include <algorithm>
#include <cmath>

#include "platform/async/owned_work.h"

namespace tessarel {

RecyclingRowList::RecyclingRowList(RecyclingRowSource& source) : source_(source) {
  offsets_.assign(1, 0);
  property_vadjustment().signal_changed().connect([this] {
    if (!outer_) connectAdjustment(get_vadjustment());
  });
  connectAdjustment(get_vadjustment());
}

RecyclingRowList::~RecyclingRowList() {
  adjustmentChanged_.disconnect();
  pageChanged_.disconnect();
  // Destroyed by GTK with its page, the list has no object any more, and GTK has taken its ticks and slots out.
  const bool alive = gobj() != nullptr;
  if (tick_ != 0 && alive) remove_tick_callback(tick_);
  if (marginTick_ != 0 && alive) remove_tick_callback(marginTick_);
  // The widgets are removed before the layout goes, so GTK never holds one that its owner has freed.
  const auto take = [this, alive](Gtk::Box& slot, Gtk::Widget& widget) {
    slot.remove(widget);
    if (alive) remove(slot);
  };
  for (auto& [index, row] : bound_) take(*row.slot, *row.widget);
  if (aside_) take(*aside_->second.slot, *aside_->second.widget);
  for (auto& [kind, pool] : pools_) {
    for (auto& pooled : pool) take(*pooled.slot, *pooled.widget);
  }
}

void RecyclingRowList::connectAdjustment(const Glib::RefPtr<Gtk::Adjustment>& adjustment) {
  adjustmentChanged_.disconnect();
  pageChanged_.disconnect();
  if (!adjustment) return;
  adjustmentChanged_ = adjustment->signal_value_changed().connect([this] { layoutNow(); });
  page_ = adjustment->get_page_size();
  pageChanged_ = adjustment->signal_changed().connect([this, adjustment = adjustment.get()] {
    if (adjustment->get_page_size() == page_) return;
    page_ = adjustment->get_page_size();
    scheduleLayout();
  });
}

void RecyclingRowList::setFixedRowHeight(std::optional<int> height) {
  fixedHeight_ = height;
  setRowCount(count_);
}

void RecyclingRowList::setRowCount(std::size_t count) {
  count_ = count;
  // Rows that moved or changed go back to their pool; the rest stay bound where their key still is.
  std::vector<std::size_t> stale;
  for (const auto& [index, row] : bound_) {
    if (index >= count_ || source_.keyOf(index) != row.key || source_.contentOf(index) != row.content) {
      stale.push_back(index);
    }
  }
  for (std::size_t index : stale) release(index);
  heights_.resize(count_);
  if (width_ > 0) {
    for (std::size_t i = 0; i < count_; ++i) heights_[i] = heightFor(i, source_.keyOf(i));
  }
  recomputeOffsets();
  scheduleLayout();
}

void RecyclingRowList::rebindChangedKeys() {
  std::vector<std::size_t> stale;
  for (const auto& [index, row] : bound_) {
    if (source_.keyOf(index) != row.key) stale.push_back(index);
  }
  if (stale.empty()) return;
  for (std::size_t index : stale) release(index);
  scheduleLayout();
}

void RecyclingRowList::setPinnedToEnd(bool pinned) {
  if (pinnedToEnd_ == pinned) return;
  pinnedToEnd_ = pinned;
  // Unpinned by a scroll, the rows follow the scroll at once.
  if (pinned) {
    scheduleLayout();
  } else {
    layoutNow();
  }
}

void RecyclingRowList::embedIn(const Glib::RefPtr<Gtk::Adjustment>& outer, Gtk::Widget& scrolledContent) {
  outer_ = outer;
  scrolledContent_ = &scrolledContent;
  connectAdjustment(outer_);
  scheduleLayout();
}

void RecyclingRowList::leaveOwner() {
  outer_.reset();
  scrolledContent_ = nullptr;
  connectAdjustment(get_vadjustment());
}

Glib::RefPtr<Gtk::Adjustment> RecyclingRowList::scrollAdjustment() const {
  return outer_ ? outer_ : const_cast<RecyclingRowList*>(this)->get_vadjustment();
}

double RecyclingRowList::offsetInScrolledContent() const {
  if (!scrolledContent_) return 0;
  int x = 0;
  int y = 0;
  if (!const_cast<RecyclingRowList*>(this)->translate_coordinates(*scrolledContent_, 0, 0, x, y)) return 0;
  return y;
}

int RecyclingRowList::heightFor(std::size_t index, const std::string& key) const {
  if (fixedHeight_) return *fixedHeight_;
  auto atWidth = measured_.find(width_);
  if (atWidth != measured_.end()) {
    auto found = atWidth->second.find(key);
    if (found != atWidth->second.end()) return found->second;
  }
  if (auto shapes = shapes_.find(width_); shapes != shapes_.end()) {
    if (auto found = shapes->second.find(source_.shapeOf(index)); found != shapes->second.end()) return found->second;
  }
  return std::max(1, source_.estimateHeight(index, width_));
}

void RecyclingRowList::remember(std::size_t index, const std::string& key, int height) {
  measured_[width_][key] = height;
  std::string shape = source_.shapeOf(index);
  if (shape.empty()) return;
  int& known = shapes_[width_][std::move(shape)];
  if (known == height) return;
  known = height;
  shapesChanged_ = true;
}

void RecyclingRowList::reestimateBelow() {
  shapesChanged_ = false;
  std::size_t below = 0;
  for (const auto& [index, row] : bound_) below = std::max(below, index + 1);
  bool changed = false;
  for (std::size_t i = below; i < count_; ++i) {
    const int height = heightFor(i, source_.keyOf(i));
    if (heights_[i] == height) continue;
    heights_[i] = height;
    changed = true;
  }
  if (changed) recomputeOffsets();
}

void RecyclingRowList::recomputeOffsets() {
  offsets_.resize(count_ + 1);
  offsets_[0] = 0;
  for (std::size_t i = 0; i < count_; ++i) offsets_[i + 1] = offsets_[i] + heights_[i];
}

std::size_t RecyclingRowList::indexAt(std::int64_t y) const {
  if (count_ == 0) return 0;
  auto after = std::upper_bound(offsets_.begin(), offsets_.end(), y);
  if (after == offsets_.begin()) return 0;
  return std::min<std::size_t>(count_ - 1, static_cast<std::size_t>(after - offsets_.begin() - 1));
}

std::optional<std::int64_t> RecyclingRowList::rowTop(std::size_t index) const {
  if (index >= count_) return std::nullopt;
  return offsets_[index];
}

std::int64_t RecyclingRowList::totalHeight() const { return offsets_.back(); }

Gtk::Widget* RecyclingRowList::boundWidget(std::size_t index) const {
  auto found = bound_.find(index);
  return found != bound_.end() ? found->second.widget.get() : nullptr;
}

void RecyclingRowList::hold(Gtk::Widget& widget) {
  if (held_ == &widget) return;
  releaseHold();
  held_ = &widget;
}

void RecyclingRowList::releaseHold() {
  held_ = nullptr;
  if (!aside_) return;
  auto [index, row] = std::move(*aside_);
  aside_.reset();
  pool(index, std::move(row));
}

void RecyclingRowList::pool(std::size_t index, Bound row) {
  source_.unbind(*row.widget, index);
  row.widget->hide();
  pools_[row.kind].push_back(std::move(static_cast<Pooled&>(row)));
}

void RecyclingRowList::release(std::size_t index) {
  auto found = bound_.find(index);
  if (found == bound_.end()) return;
  Bound row = std::move(found->second);
  bound_.erase(found);
  if (row.widget.get() == held_) {
    // Still shown, so the drag keeps its source, but far above the rows.
    move(*row.slot, 0, -100000);
    row.y = -100000;
    aside_.emplace(index, std::move(row));
    return;
  }
  pool(index, std::move(row));
}

void RecyclingRowList::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Layout::on_size_allocate(allocation);
  if (allocation.get_width() != width_ || layoutOwed_) {
    scheduleLayout();
    return;
  }
  // A bound row that grew or shrank on its own (opened, or its text changed) asks its parent for room again.
  if (fixedHeight_ || inLayout_) return;
  for (const auto& [index, row] : bound_) {
    if (row.width == width_ && measure(*row.widget) != heights_[index]) {
      scheduleLayout();
      return;
    }
  }
}

int RecyclingRowList::embeddedHeight(double viewTop, double page) const {
  const std::int64_t total = std::min<std::int64_t>(totalHeight(), INT32_MAX - kEmbeddedHeightStep);
  // Embedded, measured heights replacing estimates change the total on nearly every scroll step, and a new height
  // makes the owner paint all it shows again. Far from the end the height asked for is rounded up, so it changes
  // once in many steps; near the end, where what lies below the list comes into view, it is exact.
  const bool nearEnd = pinnedToEnd_ || viewTop + 2 * page + kEmbeddedHeightStep >= static_cast<double>(total);
  if (nearEnd) return static_cast<int>(total);
  return static_cast<int>((total + kEmbeddedHeightStep - 1) / kEmbeddedHeightStep * kEmbeddedHeightStep);
}

int RecyclingRowList::measure(Gtk::Widget& widget) const {
  int minimum = 0;
  int natural = 0;
  widget.get_preferred_height_for_width(width_, minimum, natural);
  return std::max({1, minimum, natural});
}

void RecyclingRowList::scheduleLayout() {
  if (tick_ != 0) return;
  tick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    tick_ = 0;
    layoutNow();
    return false;
  });
}

void RecyclingRowList::layoutNow() {
  if (inLayout_) return;
  const int width = get_allocated_width();
  layoutOwed_ = width <= 1;
  if (layoutOwed_) return;
  inLayout_ = true;
  if (width != width_) {
    width_ = width;
    for (std::size_t i = 0; i < count_; ++i) heights_[i] = heightFor(i, source_.keyOf(i));
    recomputeOffsets();
  }
  Glib::RefPtr<Gtk::Adjustment> adjustment = scrollAdjustment();
  const double page = adjustment && adjustment->get_page_size() > 0 ? adjustment->get_page_size()
                                                                    : static_cast<double>(get_allocated_height());
  // Pinned to the end, the viewport is the list's end (and what lies below it in the owner) wherever the owner's
  // value is now: the owner moves there once it has the new height, and no row near the top is bound meanwhile.
  auto viewportTop = [&] {
    if (pinnedToEnd_) {
      const double below = scrolledContent_ ? std::max(0.0, scrolledContent_->get_allocated_height() -
                                                                offsetInScrolledContent() - get_allocated_height())
                                            : 0.0;
      return std::max(0.0, static_cast<double>(totalHeight()) + below - page);
    }
    return adjustment ? adjustment->get_value() - offsetInScrolledContent() : 0.0;
  };

  bool marginPending = false;
  // Measuring can change heights above the viewport; a few passes settle it, keeping the first visible row still.
  for (int pass = 0; pass < 3; ++pass) {
    // Embedded, the viewport may begin above the list (negative) or lie wholly outside it.
    const double viewTop = viewportTop();
    const double top = std::max(0.0, viewTop);
    const std::size_t anchor = indexAt(static_cast<std::int64_t>(top));
    const double anchorShift = count_ > 0 ? top - static_cast<double>(offsets_[anchor]) : 0;
    const auto low = static_cast<std::int64_t>(std::floor(viewTop - page / 2));
    const auto high = static_cast<std::int64_t>(std::ceil(viewTop + page + page / 2));
    const bool anyInBand = count_ > 0 && high > 0 && low < totalHeight();
    const std::size_t first = anyInBand ? indexAt(low) : 0;
    const std::size_t last = anyInBand ? indexAt(high) : 0;
    bandFirst_ = anyInBand ? first : count_;
    const std::size_t viewFirst = anchor;
    const std::size_t viewLast = indexAt(static_cast<std::int64_t>(std::ceil(viewTop + page)));

    std::vector<std::size_t> outside;
    for (const auto& [index, row] : bound_) {
      if (!anyInBand || index < first || index > last) outside.push_back(index);
    }
    for (std::size_t index : outside) release(index);

    bool heightsChanged = false;
    // Where the row starts once the rows measured so far in this pass have their heights: a row that starts past the
    // band's end is not bound, or the next pass, finding it outside, would let it go and a scroll step bind it again.
    std::int64_t measuredTop = anyInBand ? offsets_[first] : 0;
    for (std::size_t i = first; anyInBand && i <= last; measuredTop += heights_[i], ++i) {
      if (i > first && measuredTop > high && !bound_.contains(i)) break;
      std::string key = source_.keyOf(i);
      auto found = bound_.find(i);
      // A row whose content is unchanged is not bound again, only sized and measured at a new width.
      bool sameKey = found != bound_.end() && found->second.key == key;
      if (found != bound_.end() && !sameKey && found->second.widget.get() == held_) {
        release(i);  // the held widget keeps what it shows; the row takes another
        found = bound_.end();
      }
      if (sameKey && found->second.width == width_) {
        if (fixedHeight_) continue;
        const int measured = measure(*found->second.widget);
        if (heights_[i] != measured) {
          remember(i, key, measured);
          heights_[i] = measured;
          heightsChanged = true;
        }
        continue;
      }
      // Rows beside the viewport are bound on the next frame, so the rows in view are painted first.
      if (!fillMargin_ && (i < viewFirst || i > viewLast)) {
        marginPending = true;
        continue;
      }
      const int kind = source_.kindOf(i);
      if (found != bound_.end() && found->second.kind != kind) {
        release(i);
        found = bound_.end();
        sameKey = false;
      }
      if (found == bound_.end()) {
        auto& spare = pools_[kind];
        Pooled pooled;
        if (spare.empty()) {
          pooled = makeWidget(kind);
        } else {
          pooled = std::move(spare.back());
          spare.pop_back();
        }
        found = bound_.emplace(i, Bound{std::move(pooled), kind, {}, {}, 0, -1}).first;
      }
      Gtk::Widget& widget = *found->second.widget;
      if (!sameKey) {
        source_.bind(widget, i);
        found->second.content = source_.contentOf(i);
      }
      found->second.key = key;
      found->second.width = width_;
      widget.set_size_request(width_, fixedHeight_.value_or(-1));
      widget.show();
      if (fixedHeight_) continue;
      const int measured = measure(widget);
      remember(i, key, measured);
      if (heights_[i] != measured) {
        heights_[i] = measured;
        heightsChanged = true;
      }
    }
    if (!heightsChanged) break;
    recomputeOffsets();
    // Only a list scrolled past its top has rows above the viewport to compensate for.
    if (adjustment && !pinnedToEnd_ && viewTop > 0 && anchor < count_) {
      const double wanted = static_cast<double>(offsets_[anchor]) + anchorShift + offsetInScrolledContent();
      if (!outer_) adjustment->set_upper(std::max(adjustment->get_upper(), static_cast<double>(totalHeight())));
      if (std::abs(wanted - adjustment->get_value()) >= 0.5) adjustment->set_value(wanted);
    }
  }

  if (shapesChanged_) reestimateBelow();
  // Moving a row lays the whole window out again: only rows whose place changed are moved.
  for (auto& [index, row] : bound_) {
    const auto y = static_cast<int>(offsets_[index]);
    if (row.y == y) continue;
    move(*row.slot, 0, y);
    row.y = y;
  }
  const int total =
      outer_ ? embeddedHeight(viewportTop(), page) : static_cast<int>(std::min<std::int64_t>(totalHeight(), INT32_MAX));
  // Setting the same size again still reconfigures the adjustment, whose scrollbar then lays the window out anew:
  // a layout that changed no height would cost a whole window's layout and paint.
  if (outer_) set_size_request(-1, total);
  guint laidWidth = 0;
  guint laidHeight = 0;
  get_size(laidWidth, laidHeight);
  if (laidWidth != static_cast<guint>(width_) || laidHeight != static_cast<guint>(total)) set_size(width_, total);
  if (pinnedToEnd_ && !outer_ && adjustment) {
    adjustment->set_upper(std::max(adjustment->get_upper(), static_cast<double>(total)));
    adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
  }
  inLayout_ = false;
  if (marginPending && marginTick_ == 0) {
    marginTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
      if (!drawn_ && source_.bindsBesideViewAfterFirstPaint() && ++marginWaits_ < kMarginWaitFrames) return true;
      marginTick_ = 0;
      fillMargin_ = true;
      layoutNow();
      fillMargin_ = false;
      return false;
    });
  }
  if (!bound_.empty()) scheduleWidgetsAhead();
}

bool RecyclingRowList::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  drawn_ = true;
  return Gtk::Layout::on_draw(cr);
}

RecyclingRowList::Pooled RecyclingRowList::makeWidget(int kind) {
  Pooled made{std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL), source_.create(kind)};
  made.slot->pack_start(*made.widget, Gtk::PACK_EXPAND_WIDGET);
  made.slot->show();
  put(*made.slot, 0, 0);
  return made;
}

void RecyclingRowList::scheduleWidgetsAhead() {
  if (aheadDone_ || aheadPending_ || fixedHeight_ || !source_.makesWidgetsAhead()) return;
  aheadPending_ = true;
  platform::runAfterFrame(scope_, [this] {
    aheadPending_ = false;
    makeWidgetAhead();
  });
}

void RecyclingRowList::makeWidgetAhead() {
  // A layout still to come moves the band, and asks again when it is done.
  if (inLayout_ || tick_ != 0 || marginTick_ != 0 || width_ <= 1 || !get_mapped()) return;
  const std::optional<std::size_t> row = rowWantingWidget();
  if (!row) {
    aheadDone_ = true;
    return;
  }
  const int kind = source_.kindOf(*row);
  Pooled made = makeWidget(kind);
  // Bound and measured once while hidden, the widget has built and styled what its rows show.
  made.widget->hide();
  source_.bind(*made.widget, *row);
  made.widget->set_size_request(width_, -1);
  (void)measure(*made.widget);
  source_.unbind(*made.widget, *row);
  pools_[kind].push_back(std::move(made));
  scheduleWidgetsAhead();
}

std::optional<std::size_t> RecyclingRowList::rowWantingWidget() const {
  if (bandFirst_ >= count_) return std::nullopt;
  const double page = page_ > 0 ? page_ : get_allocated_height();
  std::unordered_map<int, std::size_t> have;
  for (const auto& [index, row] : bound_) ++have[row.kind];
  for (const auto& [kind, pool] : pools_) have[kind] += pool.size();
  // The viewport and half a screen either side, as the band is once the list fills the viewport.
  const std::int64_t end = offsets_[bandFirst_] + static_cast<std::int64_t>(std::ceil(2 * page));
  std::unordered_map<int, std::size_t> taken;
  for (std::size_t i = bandFirst_; i < count_ && offsets_[i] < end; ++i) {
    const int kind = source_.kindOf(i);
    if (++taken[kind] > have[kind] && !bound_.contains(i)) return i;
  }
  return std::nullopt;
}

}  // namespace tessarel
