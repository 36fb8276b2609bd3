/*
 * Shows the outline as a fixed-width panel and keeps the set of open node ids that the level
 * controls and the tree are bound to. A new spec is compared with the old one to update that set,
 * then replaces it, and the controls and tree are bound again. select is the lighter path for a
 * moved highlight: it binds everything again only when the open set grew or shrank. When the
 * active node changes, both paths end in revealActiveNode, which waits for layout in a tick
 * callback and then starts the scroll animation.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_rail.h"

#include <chrono>
#include <cmath>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/services/line_items/line_item_outline.h"
#include "app/services/line_items/line_item_outline_navigation.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

LineItemOutlineRail::LineItemOutlineRail(std::function<void()> onClose)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      onClose_(std::move(onClose)),
      surface_(BoxDecoration{}),
      header_(Gtk::ORIENTATION_HORIZONTAL, 4),
      close_("close", 16, 28),
      tree_([this](const std::string& id) { toggle(id); }),
      reveal_(tree_, std::chrono::milliseconds(kOutlineRevealMilliseconds), [this](double t) {
        // Quadratic ease in and out: t = 0.25 gives 0.125, 0.5 gives 0.5 and 0.75 gives 0.875, so
        // the scroll starts and ends slowly.
        const double eased = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        Glib::RefPtr<Gtk::Adjustment> adjustment = tree_.get_vadjustment();
        adjustment->set_value(revealFrom_ + (revealTo_ - revealFrom_) * eased);
        if (t < 1) return;
        // Rows measured on the way may have moved the node: the last step lands on where it is now.
        tree_.rowList().layoutNow();
        // Without a target, as when the node's parent was shut during the scroll, the view stays
        // where the animation left it.
        if (const std::optional<double> settled = revealTarget()) adjustment->set_value(*settled);
      }) {
  set_name("line_item_outline_rail");
  title_.set_xalign(0);
  title_.set_hexpand(true);
  title_.set_ellipsize(Pango::ELLIPSIZE_END);
  close_.signal_clicked().connect([this] {
    if (onClose_) onClose_();
  });
  header_.set_margin_start(16);
  header_.set_margin_end(8);
  header_.set_margin_top(8);
  header_.set_margin_bottom(8);
  header_.pack_start(title_, Gtk::PACK_EXPAND_WIDGET);
  header_.pack_start(controls_, Gtk::PACK_SHRINK);
  header_.pack_start(close_, Gtk::PACK_SHRINK);
  surface_.set_orientation(Gtk::ORIENTATION_VERTICAL);
  surface_.pack_start(header_, Gtk::PACK_SHRINK);
  surface_.pack_start(divider_, Gtk::PACK_SHRINK);
  surface_.pack_start(tree_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(surface_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  sealLineItemView(*this);
  followScreenTheme(*this, [this](const ThemeData&) { applyTheme(); });
}

void LineItemOutlineRail::applyTheme() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  surface_.setDecoration(BoxDecoration{theme.colorScheme.surfaceContainerLow});
  close_.bind("close", theme.colorScheme.onSurfaceVariant, 1, "Hide outline");
  // The title's colour is part of its markup, so a new theme has to write the text again.
  bindTitle();
  tree_.restyle();
}

void LineItemOutlineRail::bindTitle() {
  if (!spec_) return;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  TextStyle style = theme.textTheme.labelSmall;
  style.fontWeight = 700;
  title_.set_markup(styledText(spec_->title, style, theme.colorScheme.onSurfaceVariant));
}

// The pending tick and the animation step both capture this rail, so both are stopped before its
// members go. Removing the tick needs the C object, hence the gobj() check.
LineItemOutlineRail::~LineItemOutlineRail() {
  if (revealTick_ != 0 && gobj()) remove_tick_callback(revealTick_);
  reveal_.stop();
}

void LineItemOutlineRail::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = kOutlineRailWidth;
  natural = kOutlineRailWidth;
}

// A horizontal box asks this one: the header alone would be narrower.
void LineItemOutlineRail::get_preferred_width_for_height_vfunc(int /*height*/, int& minimum, int& natural) const {
  get_preferred_width_vfunc(minimum, natural);
}

void LineItemOutlineRail::bind(LineItemOutlineSpec spec) {
  bool activeChanged = false;
  if (!spec_) {
    expanded_ = initialOutlineExpandedIds(spec);
    // On the first bind there is no earlier selection to compare with, so having one at all counts
    // as a change.
    activeChanged = spec.selectedId.has_value();
  } else {
    // Has to run before spec_ is replaced, as it compares the old nodes and selection with the new
    // ones.
    activeChanged = updateOutlineExpandedIds(expanded_, &spec_->nodes, spec.nodes, spec_->selectedId, spec.selectedId,
                                             spec.expandAllByDefault);
  }
  const bool retitled = !spec_ || spec_->title != spec.title;
  // The tree still points into the old nodes after this move, so nothing may read its rows until
  // bindNodes has run.
  spec_ = std::move(spec);
  close_.set_name(spec_->keyPrefix + "close");
  if (retitled) bindTitle();
  bindNodes();
  if (activeChanged) revealActiveNode();
}

void LineItemOutlineRail::bindNodes() {
  controls_.bind(
      spec_->nodes, expanded_, [this] { bindTree(); }, spec_->keyPrefix);
  bindTree();
}

void LineItemOutlineRail::select(const std::optional<std::string>& id) {
  if (!spec_ || spec_->selectedId == id) return;
  // The size before and after the update tells whether the open set changed. If it did, the list
  // of shown rows is out of date and has to be built again.
  const std::size_t open = expanded_.size();
  (void)updateOutlineExpandedIds(expanded_, nullptr, spec_->nodes, spec_->selectedId, id, false);
  // Changed in place: the tree holds a pointer to this spec and sees the new id at once.
  spec_->selectedId = id;
  if (expanded_.size() != open) {
    bindNodes();
  } else {
    // The active mark is part of a row's key, so the row that loses it and the row that gains it
    // are the ones whose keys differ.
    tree_.rowList().rebindChangedKeys();
  }
  revealActiveNode();
}

void LineItemOutlineRail::bindTree() {
  if (spec_) tree_.bindNodes(*spec_, expanded_, spec_->onSelect);
}

void LineItemOutlineRail::toggle(const std::string& id) {
  // erase returns 0 for an id that was not open, and only then is it inserted.
  if (!expanded_.erase(id)) expanded_.insert(id);
  bindTree();
}

std::optional<double> LineItemOutlineRail::revealTarget() {
  const std::optional<std::size_t> index =
      spec_ && spec_->selectedId ? tree_.indexOf(*spec_->selectedId) : std::nullopt;
  const std::optional<std::int64_t> top = index ? tree_.rowList().rowTop(*index) : std::nullopt;
  // No target without a selection, or while the active node is hidden under a shut parent.
  if (!top) return std::nullopt;
  Glib::RefPtr<Gtk::Adjustment> adjustment = tree_.get_vadjustment();
  const double value = adjustment->get_value();
  // The row's top is turned from content to view coordinates: a top of 900 at scroll value 700
  // lies 200 below the view's upper edge. The last argument is the furthest the view can scroll.
  return rowScrollOffset(value, static_cast<double>(*top) - value, 0, tree_.get_allocated_height(), 0.5,
                         adjustment->get_lower(), adjustment->get_upper() - adjustment->get_page_size());
}

void LineItemOutlineRail::revealActiveNode() {
  // One pending tick is enough for several calls, since it looks up the active node when it runs,
  // not when it was added.
  if (!spec_ || !spec_->selectedId || revealTick_ != 0) return;
  // After the frame that lays the new rows out (a few frames at most); the tick goes with the rail.
  revealFrames_ = 0;
  revealTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    const bool laidOut = tree_.get_allocated_height() > 1 && tree_.rowList().get_allocated_width() > 1;
    // Returning true keeps the tick for another frame. Three frames without a layout are waited
    // out; the fourth gives up.
    if (!laidOut && ++revealFrames_ < 4) return true;
    // Cleared before every return of false, which removes the tick: a stale id would block later
    // reveals and be removed again in the destructor.
    revealTick_ = 0;
    if (!laidOut || !get_mapped()) return false;
    tree_.rowList().layoutNow();
    const std::optional<double> target = revealTarget();
    Glib::RefPtr<Gtk::Adjustment> adjustment = tree_.get_vadjustment();
    // A move of less than half a pixel would not be seen, so no animation starts.
    if (!target || std::abs(*target - adjustment->get_value()) < 0.5) return false;
    revealFrom_ = adjustment->get_value();
    revealTo_ = *target;
    reveal_.start();
    return false;
  });
}

}  // namespace tessarel
