#include "app/screens/assessments/widgets/line_item_views/line_item_outline_rail.h"

#include <gtkmm/eventbox.h>

#include <chrono>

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

namespace {

// One node of the rail; a press outside its chevron hands the id to the spec.
class RailRow : public Gtk::EventBox {
 public:
  RailRow(const LineItemOutlineNode& node, int depth, const LineItemOutlineSpec& spec, bool open,
          const std::string& subtitleText, std::function<void(const std::string&)> onToggle)
      : id_(node.id), onSelect_(spec.onSelect) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    const bool active = spec.selectedId == node.id;
    set_name(spec.keyPrefix + node.id);
    auto* surface = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{active ? theme.colorScheme.primaryContainer.withOpacity(0.4) : kTransparent});
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    row->set_margin_start(16 + 12 * depth);
    row->set_margin_end(8);
    row->set_margin_top(6);
    row->set_margin_bottom(6);
    if (spec.leadingBuilder) {
      if (Gtk::Widget* leading = spec.leadingBuilder(node)) row->pack_start(*leading, Gtk::PACK_SHRINK);
    }
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_xalign(0);
    title->set_lines(2);
    title->set_line_wrap(true);
    title->set_ellipsize(Pango::ELLIPSIZE_END);
    TextStyle titleStyle = theme.textTheme.bodySmall;
    if (active || node.hasChildren()) titleStyle.fontWeight = 700;
    title->set_markup(
        styledText(node.title, titleStyle, active ? theme.colorScheme.primary : theme.colorScheme.onSurface));
    texts->pack_start(*title, Gtk::PACK_SHRINK);
    auto* subtitle = Gtk::make_managed<Gtk::Label>();
    subtitle->set_xalign(0);
    subtitle->set_ellipsize(Pango::ELLIPSIZE_END);
    subtitle->set_markup(styledText(subtitleText, theme.textTheme.labelSmall, theme.colorScheme.onSurfaceVariant));
    texts->pack_start(*subtitle, Gtk::PACK_SHRINK);
    row->pack_start(*texts, Gtk::PACK_EXPAND_WIDGET);
    if (node.warningCount > 0) {
      auto* badge = Gtk::make_managed<OutlineWarningBadge>();
      badge->bind(node.warningCount);
      row->pack_start(*badge, Gtk::PACK_SHRINK);
    }
    if (node.hasChildren()) {
      auto* chevron = Gtk::make_managed<LineItemIconButton>(open ? "expand_more" : "chevron_right", 14, 32);
      chevron->set_name(spec.keyPrefix + node.id + "_toggle");
      chevron->bind(open ? "expand_more" : "chevron_right", theme.colorScheme.onSurfaceVariant, 1,
                    open ? "Collapse" : "Expand");
      chevron->signal_clicked().connect([onToggle = std::move(onToggle), id = node.id] { onToggle(id); });
      row->pack_start(*chevron, Gtk::PACK_SHRINK);
    }
    surface->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
    add(*surface);
    show_all();
  }

 protected:
  bool on_button_release_event(GdkEventButton* event) override {
    if (event->button != 1) return false;
    if (onSelect_) onSelect_(id_);
    return true;
  }

 private:
  std::string id_;
  std::function<void(const std::string&)> onSelect_;
};

}  // namespace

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

void LineItemOutlineRail::bind(LineItemOutlineSpec spec) {
  bool activeChanged = false;
  if (!spec_) {
    expanded_ = initialOutlineExpandedIds(spec);
    activeChanged = spec.selectedId.has_value();
  } else {
    activeChanged = updateOutlineExpandedIds(expanded_, &spec_->nodes, spec.nodes, spec_->selectedId, spec.selectedId,
                                             spec.expandAllByDefault);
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
    auto* row = new RailRow(node, depth, *spec_, open, subtitle, [this](const std::string& id) { toggle(id); });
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
