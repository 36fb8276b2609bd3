#include "app/screens/assessments/widgets/line_item_views/line_item_outline_rail.h"

#include <chrono>

#include "app/screens/assessments/widgets/line_item_views/line_item_outline_node_row.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "app/screens/assessments/widgets/line_items/line_item_outline.h"
#include "app/screens/assessments/widgets/line_items/line_item_outline_navigation.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/currency_scope.h"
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
      tree_(Gtk::ORIENTATION_VERTICAL, 0),
      reveal_(scroller_, std::chrono::milliseconds(kOutlineRevealMilliseconds), [this](double t) {
        const double eased = t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        scroller_.get_vadjustment()->set_value(revealFrom_ + (revealTo_ - revealFrom_) * eased);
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
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_vexpand(true);
  tree_.set_margin_top(8);
  tree_.set_margin_bottom(8);
  scroller_.add(tree_);
  surface_.set_orientation(Gtk::ORIENTATION_VERTICAL);
  surface_.pack_start(header_, Gtk::PACK_SHRINK);
  surface_.pack_start(divider_, Gtk::PACK_SHRINK);
  surface_.pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(surface_, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  sealLineItemView(*this);
  followScreenTheme(*this, [this](const ThemeData&) { applyTheme(); });
}

void LineItemOutlineRail::applyTheme() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  surface_.setDecoration(BoxDecoration{theme.colorScheme.surfaceContainerLow});
  close_.bind("close", theme.colorScheme.onSurfaceVariant, 1, "Hide outline");
  if (!spec_) return;
  title_.set_markup(styledText(
      spec_->title,
      [&] {
        TextStyle style = theme.textTheme.labelSmall;
        style.fontWeight = 700;
        return style;
      }(),
      theme.colorScheme.onSurfaceVariant));
  rebuildTree();
}

// The rows were made with new for discardChildren; they go the same way.
LineItemOutlineRail::~LineItemOutlineRail() {
  if (revealTick_ != 0) remove_tick_callback(revealTick_);
  reveal_.stop();
  discardChildren(tree_);
}

void LineItemOutlineRail::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = kOutlineRailWidth;
  natural = kOutlineRailWidth;
}

namespace {

// Whether two outlines show the same rows: the same nodes with the same texts and counts, in the same order.
bool sameOutlineRows(const std::vector<LineItemOutlineNode>& a, const std::vector<LineItemOutlineNode>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].id != b[i].id || a[i].title != b[i].title || a[i].itemCount() != b[i].itemCount() ||
        a[i].cost != b[i].cost || a[i].warningCount != b[i].warningCount ||
        !sameOutlineRows(a[i].children, b[i].children)) {
      return false;
    }
  }
  return true;
}

}  // namespace

void LineItemOutlineRail::bind(LineItemOutlineSpec spec) {
  bool activeChanged = false;
  // Rows the rail's defaults draw, over the same nodes: only the active one moves, without a new tree.
  const bool sameRows = spec_ && !spec_->leadingBuilder && !spec_->subtitleBuilder && !spec.leadingBuilder &&
                        !spec.subtitleBuilder && spec_->keyPrefix == spec.keyPrefix &&
                        sameOutlineRows(spec_->nodes, spec.nodes);
  const std::unordered_set<std::string> expandedBefore = expanded_;
  if (!spec_) {
    expanded_ = initialOutlineExpandedIds(spec);
    activeChanged = spec.selectedId.has_value();
  } else {
    activeChanged = updateOutlineExpandedIds(expanded_, &spec_->nodes, spec.nodes, spec_->selectedId, spec.selectedId,
                                             spec.expandAllByDefault);
  }
  if (sameRows && expanded_ == expandedBefore) {
    const std::optional<std::string> before = spec_->selectedId;
    spec_ = std::move(spec);
    for (auto& [id, row] : rows_) {
      row->setOnSelect(spec_->onSelect);
      if (id == before || id == spec_->selectedId) row->setActive(id == spec_->selectedId);
    }
    if (activeChanged) revealActiveNode();
    return;
  }
  spec_ = std::move(spec);
  close_.set_name(spec_->keyPrefix + "close");
  controls_.bind(
      spec_->nodes, expanded_, [this] { rebuildTree(); }, spec_->keyPrefix);
  applyTheme();
  if (activeChanged) revealActiveNode();
}

void LineItemOutlineRail::rebuildTree() {
  rows_.clear();
  discardChildren(tree_);
  if (spec_) addNodes(spec_->nodes, 0);
}

void LineItemOutlineRail::addNodes(const std::vector<LineItemOutlineNode>& nodes, int depth) {
  const std::string symbol = currencySymbol(*this);
  for (const LineItemOutlineNode& node : nodes) {
    const bool open = expanded_.contains(node.id);
    std::string subtitle =
        spec_->subtitleBuilder ? spec_->subtitleBuilder(node) : outlineNodeDefaultSubtitle(node, symbol);
    auto* row = new LineItemOutlineNodeRow(node, depth, *spec_, open, subtitle, spec_->onSelect,
                                           [this](const std::string& id) { toggle(id); });
    tree_.pack_start(*row, Gtk::PACK_SHRINK);
    rows_.emplace(node.id, row);
    if (node.hasChildren() && open) addNodes(node.children, depth + 1);
  }
}

void LineItemOutlineRail::toggle(const std::string& id) {
  if (!expanded_.erase(id)) expanded_.insert(id);
  rebuildTree();
}

void LineItemOutlineRail::revealActiveNode() {
  if (!spec_ || !spec_->selectedId || revealTick_ != 0) return;
  // After the frame that lays the new rows out (a few frames at most); the tick goes with the rail.
  revealFrames_ = 0;
  revealTick_ = add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    auto found = spec_ && spec_->selectedId ? rows_.find(*spec_->selectedId) : rows_.end();
    const bool laidOut =
        found != rows_.end() && found->second->get_allocated_height() > 1 && tree_.get_allocated_height() > 1;
    if (!laidOut && found != rows_.end() && ++revealFrames_ < 4) return true;
    revealTick_ = 0;
    if (!laidOut || !get_mapped()) return false;
    int x = 0;
    int rowTop = 0;
    if (!found->second->translate_coordinates(scroller_, 0, 0, x, rowTop)) return false;
    auto adjustment = scroller_.get_vadjustment();
    const double target =
        rowScrollOffset(adjustment->get_value(), rowTop, 0, scroller_.get_allocated_height(), 0.5,
                        adjustment->get_lower(), adjustment->get_upper() - adjustment->get_page_size());
    if (std::abs(target - adjustment->get_value()) < 0.5) return false;
    revealFrom_ = adjustment->get_value();
    revealTo_ = target;
    reveal_.start();
    return false;
  });
}

}  // namespace tessarel
