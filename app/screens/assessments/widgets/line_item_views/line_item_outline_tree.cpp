/*
 * Flattens the open part of the node tree into shown_, in display order, and serves it by index to
 * the recycling row list. bindNodes rebuilds that list, and keyOf gives each row a key that tells
 * whether it must be bound again. The spec, the open set and the node pointers in shown_ are
 * borrowed, so an owner that replaces its nodes must call bindNodes before the rows are read
 * again.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_tree.h"

#include <utility>

#include "app/screens/assessments/widgets/line_item_views/line_item_outline_node_row.h"
#include "app/services/line_items/line_item_outline.h"
#include "shared/src/widgets/currency_scope.h"

namespace tessarel {

LineItemOutlineTree::LineItemOutlineTree(std::function<void(const std::string&)> onToggle)
    : onToggle_(std::move(onToggle)), rows_(*this) {
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  set_vexpand(true);
  add(rows_);
  rows_.show();
}

LineItemOutlineTree::~LineItemOutlineTree() = default;

void LineItemOutlineTree::bindNodes(const LineItemOutlineSpec& spec, const std::unordered_set<std::string>& expanded,
                                    std::function<void(const std::string&)> onSelect) {
  spec_ = &spec;
  expanded_ = &expanded;
  onSelect_ = std::move(onSelect);
  // Rows the outline's builders draw cannot be told apart by their nodes: each bind draws them anew.
  if (spec.leadingBuilder || spec.subtitleBuilder) ++revision_;
  shown_.clear();
  indexById_.clear();
  std::unordered_set<std::string> visited;
  addNodes(spec.nodes, 0, visited);
  rows_.setRowCount(shown_.size());
}

void LineItemOutlineTree::restyle() {
  // The revision is part of every key, so raising it makes all rows differ although their number
  // stays the same.
  ++revision_;
  rows_.setRowCount(shown_.size());
}

void LineItemOutlineTree::addNodes(const std::vector<LineItemOutlineNode>& nodes, int depth,
                                   std::unordered_set<std::string>& visited) {
  for (const LineItemOutlineNode& node : nodes) {
    // A repeated id is skipped together with its children; the first one met keeps the row, so an
    // id maps to a single index.
    if (!visited.insert(node.id).second) continue;
    const bool open = node.hasChildren() && expanded_->contains(node.id);
    // The size before the push is the new row's index. An open A with child B, followed by C,
    // gives indexes 0, 1, 2 at depths 0, 1, 0.
    indexById_.emplace(node.id, shown_.size());
    shown_.push_back({&node, depth, open});
    if (open) addNodes(node.children, depth + 1, visited);
  }
}

std::optional<std::size_t> LineItemOutlineTree::indexOf(const std::string& id) const {
  const auto found = indexById_.find(id);
  return found != indexById_.end() ? std::optional<std::size_t>(found->second) : std::nullopt;
}

// One kind for all rows, so a waiting row can be reused for any node.
int LineItemOutlineTree::kindOf(std::size_t /*index*/) const { return 0; }

std::string LineItemOutlineTree::keyOf(std::size_t index) const {
  const Shown& row = shown_[index];
  const LineItemOutlineNode& node = *row.node;
  // Whatever bind draws from the node must show up in this key, or a change to it leaves the old
  // row standing. An open, active row at depth 1 with 3 items has "1oa3:" after its title; when it
  // stops being active that becomes "1o3:".
  return node.id + '\x1f' + node.title + '\x1f' + std::to_string(row.depth) + (row.open ? "o" : "s") +
         (spec_->selectedId == node.id ? "a" : "") + std::to_string(node.itemCount()) + ':' +
         std::to_string(node.cost) + ':' + std::to_string(node.warningCount) + ':' + spec_->keyPrefix + ':' +
         std::to_string(revision_);
}

std::unique_ptr<Gtk::Widget> LineItemOutlineTree::create(int /*kind*/) {
  return std::make_unique<LineItemOutlineNodeRow>();
}

void LineItemOutlineTree::bind(Gtk::Widget& widget, std::size_t index) {
  const Shown& row = shown_[index];
  const std::string subtitle = spec_->subtitleBuilder ? spec_->subtitleBuilder(*row.node)
                                                      : outlineNodeDefaultSubtitle(*row.node, currencySymbol(*this));
  // Through the tree, so a row left bound across binds raises the latest handler.
  static_cast<LineItemOutlineNodeRow&>(widget).bind(
      *row.node, row.depth, *spec_, row.open, subtitle,
      [this](const std::string& id) {
        // Runs a copy, as the handler may bind the tree again and replace onSelect_ during the
        // call.
        if (auto select = onSelect_) select(id);
      },
      onToggle_);
}

void LineItemOutlineTree::unbind(Gtk::Widget& widget, std::size_t /*index*/) {
  // The cast holds because create makes no other widget type.
  static_cast<LineItemOutlineNodeRow&>(widget).unbind();
}

// A guess for rows not yet measured. Real heights can differ, for instance with a two-line title,
// so positions based on it may shift.
int LineItemOutlineTree::estimateHeight(std::size_t /*index*/, int /*width*/) const { return 44; }

}  // namespace tessarel
