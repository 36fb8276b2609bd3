/*
 * Moves a tree's expanded levels up and down from two buttons, in one of two modes chosen by the
 * last `bind`. Over an outline, an operation computes the affected ids from the nodes, edits the
 * owner's set in place, redraws and then notifies. Over an owner's operations it only forwards the
 * call, and the display stays as it is until the owner binds again. Clicks and long presses end in
 * the same four public methods, with one flag shared by both buttons to keep a long press from
 * counting twice.
 */
#include "app/screens/assessments/widgets/line_item_views/outline_level_controls.h"

#include "app/screens/assessments/widgets/line_item_views/line_item_chip_looks.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/styled_markup.h"

#include <utility>

namespace tessarel {

OutlineLevelControls::OutlineLevelControls()
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 2), collapse_("unfold_less", 18, 28), expand_("unfold_more", 18, 28) {
  set_valign(Gtk::ALIGN_CENTER);
  level_.set_tooltip_text("Expanded levels");
  pack_start(collapse_, Gtk::PACK_SHRINK);
  pack_start(level_, Gtk::PACK_SHRINK);
  pack_start(expand_, Gtk::PACK_SHRINK);
  collapse_.signal_clicked().connect([this] {
    // Reads and clears the flag in one step, so one long press swallows at most one click.
    if (std::exchange(swallowClick_, false)) return;
    collapseOneLevel();
  });
  expand_.signal_clicked().connect([this] {
    if (std::exchange(swallowClick_, false)) return;
    expandOneLevel();
  });
  collapseLong_ = Gtk::GestureLongPress::create(collapse_);
  // In the capture phase the gesture sees the press before the button's own handling of it.
  collapseLong_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  // A long press released away from the button gives no click and leaves the flag set; clearing it
  // at the next press keeps that click from being lost.
  collapseLong_->signal_begin().connect([this](GdkEventSequence*) { swallowClick_ = false; });
  collapseLong_->signal_pressed().connect([this](double, double) {
    if (!collapse_.is_sensitive()) return;
    // Releasing the button after a long press can still emit a click; the flag stops it from also
    // collapsing one level.
    swallowClick_ = true;
    collapseAll();
  });
  expandLong_ = Gtk::GestureLongPress::create(expand_);
  expandLong_->set_propagation_phase(Gtk::PHASE_CAPTURE);
  expandLong_->signal_begin().connect([this](GdkEventSequence*) { swallowClick_ = false; });
  expandLong_->signal_pressed().connect([this](double, double) {
    if (!expand_.is_sensitive()) return;
    swallowClick_ = true;
    expandAll();
  });
  show_all();
  sealLineItemView(*this);
}

void OutlineLevelControls::bind(const std::vector<LineItemOutlineNode>& nodes,
                                std::unordered_set<std::string>& expanded, std::function<void()> onChanged,
                                const std::string& keyPrefix) {
  nodes_ = &nodes;
  expanded_ = &expanded;
  onChanged_ = std::move(onChanged);
  // Every operation tests `operations_` first, so a leftover value would send clicks to the
  // previous owner instead of the set.
  operations_.reset();
  collapse_.set_name(keyPrefix + "collapse_level");
  expand_.set_name(keyPrefix + "expand_level");
  refresh();
}

void OutlineLevelControls::bind(OutlineLevelOperations operations, const std::string& keyPrefix) {
  // Dropping the pointers means the earlier nodes and set need not live on once this mode is
  // bound.
  nodes_ = nullptr;
  expanded_ = nullptr;
  onChanged_ = nullptr;
  operations_ = std::move(operations);
  collapse_.set_name(keyPrefix + "collapse_level");
  expand_.set_name(keyPrefix + "expand_level");
  refresh();
}

void OutlineLevelControls::refresh() {
  int maxLevel = 0;
  int current = 0;
  bool canCollapse = false;
  if (operations_) {
    maxLevel = operations_->maxLevel;
    current = operations_->currentLevel;
    canCollapse = operations_->canCollapse;
  } else {
    if (!nodes_ || !expanded_) return;
    const TreeExpandLevels<LineItemOutlineNode> levels = outlineExpandLevels(*nodes_);
    maxLevel = levels.maxLevel();
    current = levels.currentLevel(*expanded_);
    // Depth 0 already counts as something to collapse; a negative depth means nothing is expanded.
    canCollapse = levels.deepestExpandedDepth(*expanded_) >= 0;
  }
  set_visible(maxLevel > 0);
  // The controls are hidden now, so the icons and text can stay stale until a bind finds levels
  // again.
  if (maxLevel == 0) return;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  collapse_.bind("unfold_less", scheme.onSurfaceVariant, 1, "Collapse one level\nLong press: collapse all");
  expand_.bind("unfold_more", scheme.onSurfaceVariant, 1, "Expand one level\nLong press: expand all");
  collapse_.set_sensitive(canCollapse);
  // At level 1 of 3 the text is "1/3" and expanding is possible; at "3/3" the button is disabled.
  expand_.set_sensitive(current < maxLevel);
  setLineItemMarkup(level_, styledText(std::to_string(current) + "/" + std::to_string(maxLevel),
                                       theme.textTheme.labelMedium, scheme.onSurfaceVariant));
}

void OutlineLevelControls::changed() {
  refresh();
  if (onChanged_) {
    // The owner may bind again inside the call, which replaces `onChanged_`; the copy keeps the
    // running function alive.
    const std::function<void()> onChanged = onChanged_;
    onChanged();
  }
}

void OutlineLevelControls::expandOneLevel() {
  if (operations_) {
    // `run` is a copy for the same reason: a new bind during the call replaces `operations_`.
    if (const auto run = operations_->expandOneLevel) run();
    return;
  }
  if (!nodes_ || !expanded_) return;
  const std::vector<std::string> ids = outlineExpandLevels(*nodes_).idsToExpandOneLevel(*expanded_);
  if (ids.empty()) return;
  expanded_->insert(ids.begin(), ids.end());
  changed();
}

void OutlineLevelControls::expandAll() {
  if (operations_) {
    if (const auto run = operations_->expandAll) run();
    return;
  }
  if (!nodes_ || !expanded_) return;
  // Ids already in the set are ignored by the insert, so no filtering is needed.
  const std::vector<std::string> ids = outlineExpandLevels(*nodes_).allParentIds();
  expanded_->insert(ids.begin(), ids.end());
  changed();
}

void OutlineLevelControls::collapseOneLevel() {
  if (operations_) {
    if (const auto run = operations_->collapseOneLevel) run();
    return;
  }
  if (!nodes_ || !expanded_) return;
  const std::vector<std::string> ids = outlineExpandLevels(*nodes_).idsToCollapseOneLevel(*expanded_);
  if (ids.empty()) return;
  // `ids` holds its own strings, so erasing from the set does not disturb the loop.
  for (const std::string& id : ids) expanded_->erase(id);
  changed();
}

void OutlineLevelControls::collapseAll() {
  if (operations_) {
    if (const auto run = operations_->collapseAll) run();
    return;
  }
  // Clearing needs no nodes, and it also drops ids that no longer belong to a node.
  if (!expanded_) return;
  expanded_->clear();
  changed();
}

void OutlineWarningBadge::bind(int warningCount) {
  // The base must be named: a plain `bind` would find this method, which hides it. The theme is
  // read at each bind, so a theme change shows at the next one.
  LineItemChip::bind(LineItemsComponents::outlineWarningBadgeLook(ThemeStyleProvider::currentTheme(), warningCount));
}

}  // namespace tessarel
