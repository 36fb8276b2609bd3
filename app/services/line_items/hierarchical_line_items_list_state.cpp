/*
 * Holds the view state of a tree of line items: what is expanded, what is ticked, which outline
 * entry is active and where a drag may land. Actions such as expandAll change id sets and then
 * call rebuild, whereas setLineItems, expandAncestorsOf and takeScrollRequest do not. The
 * selection is kept as a set for lookup and a list for tick order, and selectionStates_ is derived
 * from the set. The recursive walks carry a set of ids, so an item that leads back to itself
 * cannot make them run forever.
 */
#include "app/services/line_items/hierarchical_line_items_list_state.h"

#include <algorithm>
#include <utility>

#include "app/services/line_items/line_item_list_filters.h"
#include "app/services/line_items/line_items_components.h"
#include "app/services/providers/line_item_display_order.h"
#include "app/services/providers/line_item_order_keys.h"
#include "app/services/providers/line_item_tree_helpers.h"

namespace tessarel {

namespace {

using Items = HierarchicalLineItemsListState::Items;
using IdSet = HierarchicalLineItemsListState::IdSet;

std::string idOf(const LineItem& item) { return std::string(lineItemIdOf(item)); }

// Rows of one level. `path` holds the ids from the root down, so an item that leads back to one on the way is
// not shown again and the walk ends; the same item under two parents is shown under both.
void walkRows(const Items& items, int level, bool parentIsGroup, bool isDependency, const IdSet& expanded,
              const IdSet& dependenciesExpanded, IdSet& path, std::vector<LineItemVisibleRow>& rows) {
  for (const auto& item : items) {
    if (!item) continue;
    std::string id = idOf(*item);
    if (path.contains(id)) continue;
    rows.push_back({item, level, isDependency, parentIsGroup, false, false});
    path.insert(id);
    if (!item->childLineItems.empty() && expanded.contains(id)) {
      // The dependency flag starts again at false here, so the children of a dependency are not
      // marked as dependencies themselves.
      walkRows(sortLineItemsForDisplay(item->childLineItems), level + 1, item->isGroupItem(), false, expanded,
               dependenciesExpanded, path, rows);
    }
    if (!item->dependencyLineItems.empty() && dependenciesExpanded.contains(id)) {
      // An extra row with the same item comes before its dependencies, at the item's own level;
      // the fifth value, true here, tells it apart from the item's normal row.
      rows.push_back({item, level, false, parentIsGroup, true, false});
      walkRows(sortLineItemsForDisplay(item->dependencyLineItems), level + 1, true, true, expanded,
               dependenciesExpanded, path, rows);
    }
    // Removed on the way back up, so path holds just the ancestors. Left in, the id would hide the
    // same item under a later parent.
    path.erase(id);
  }
}

// Ticked and total items of a subtree, its top item included.
struct TickCount {
  int ticked = 0;
  int total = 0;
};

// Post-order over children only; each id counted once.
TickCount countTicks(const LineItem& item, const IdSet& selected, IdSet& visited,
                     std::unordered_map<std::string, LineItemCheckState>& states) {
  std::string id = idOf(item);
  // An item met again adds nothing, so a shared child counts for the parent that reaches it first.
  if (!visited.insert(id).second) return {};
  TickCount count{selected.contains(id) ? 1 : 0, 1};
  for (const auto& child : item.childLineItems) {
    if (!child) continue;
    TickCount below = countTicks(*child, selected, visited, states);
    count.ticked += below.ticked;
    count.total += below.total;
  }
  // A group with three children counts four items. Two ticked children give 2 of 4, the mixed
  // state; all three without the group itself give 3 of 4, which is still mixed.
  if (count.ticked == 0) {
    states[id] = false;
  } else if (count.ticked == count.total) {
    states[id] = true;
  } else {
    states[id] = std::nullopt;
  }
  return count;
}

// Lists the item before its descendants and does not follow dependencies. Callers may pass the
// same visited set for several items, so overlapping subtrees add each id once.
void collectSelfAndDescendantIds(const LineItem& item, IdSet& visited, std::vector<std::string>& ids) {
  std::string id = idOf(item);
  if (!visited.insert(id).second) return;
  ids.push_back(id);
  for (const auto& child : item.childLineItems) {
    if (child) collectSelfAndDescendantIds(*child, visited, ids);
  }
}

// Every id reached through children and dependencies; the set is also the visited set.
void collectAllIds(const LineItem& item, IdSet& ids) {
  if (!ids.insert(idOf(item)).second) return;
  for (const auto* list : {&item.childLineItems, &item.dependencyLineItems}) {
    for (const auto& next : *list) {
      if (next) collectAllIds(*next, ids);
    }
  }
}

// The walk stops at a ticked item, so its ticked descendants are not listed beside it. With a
// ticked parent and child it finds the parent alone; below an unticked parent it finds the child.
void collectRootSelected(const Items& items, const IdSet& ticked, IdSet& visited, Items& found) {
  for (const auto& item : items) {
    if (!item) continue;
    std::string id = idOf(*item);
    if (!visited.insert(id).second) continue;
    if (ticked.contains(id)) {
      found.push_back(item);
      continue;
    }
    collectRootSelected(item->childLineItems, ticked, visited, found);
  }
}

// Depth first in stored order, each item before its children; dependencies are not visited.
void collectMoveTargets(const Items& items, int depth, const IdSet& blocked, IdSet& visited,
                        std::vector<LineItemMoveTarget>& found) {
  for (const auto& item : items) {
    if (!item) continue;
    std::string id = idOf(*item);
    if (!visited.insert(id).second) continue;
    // A blocked item is left out, but the walk still goes below it. Its descendants are kept out
    // by their own ids in blocked, which is why that set has to hold whole subtrees.
    if (!blocked.contains(id)) found.push_back({item, depth});
    collectMoveTargets(item->childLineItems, depth + 1, blocked, visited, found);
  }
}

bool containsId(const Items& items, std::string_view id) {
  return std::any_of(items.begin(), items.end(), [id](const auto& each) { return each && lineItemIdOf(*each) == id; });
}

// On success path holds the ancestors from the root down to the parent, without the id itself; a
// root gives true with an empty path. Only children are searched, not dependencies.
bool pathTo(const Items& items, std::string_view id, IdSet& visited, std::vector<std::string>& path) {
  for (const auto& item : items) {
    if (!item) continue;
    std::string itemId = idOf(*item);
    if (itemId == id) return true;
    if (!visited.insert(itemId).second) continue;
    path.push_back(itemId);
    if (pathTo(item->childLineItems, id, visited, path)) return true;
    // This branch did not lead to the id, so its step is taken back before the next sibling is
    // tried.
    path.pop_back();
  }
  return false;
}

}  // namespace

HierarchicalLineItemsListState::HierarchicalLineItemsListState() = default;

HierarchicalLineItemsListState::HierarchicalLineItemsListState(Options options) : options_(options) {}

void HierarchicalLineItemsListState::rebuild() const {
  if (onRebuild_) onRebuild_();
}

void HierarchicalLineItemsListState::setLineItems(Items lineItems) {
  lineItems_ = std::move(lineItems);
  // The first non-empty list gets the initial expansion once; later lists leave the expanded ids
  // as they are. An empty list does not use it up.
  if (initialExpansionDone_ || lineItems_.empty()) return;
  initialExpansionDone_ = true;
  IdSet visited;
  for (const auto& item : lineItems_) {
    if (item) expandGroupLayersRecursive(*item, visited);
  }
}

// Opens an item if at least one of its children has children too. For a group holding a subgroup
// of plain items, the group opens and the subgroup stays closed.
void HierarchicalLineItemsListState::expandGroupLayersRecursive(const LineItem& item, IdSet& visited) {
  if (item.childLineItems.empty()) return;
  std::string id = idOf(item);
  if (!visited.insert(id).second) return;
  const bool hasDeeperLevels = std::any_of(item.childLineItems.begin(), item.childLineItems.end(),
                                           [](const auto& child) { return child && !child->childLineItems.empty(); });
  if (hasDeeperLevels) expandedIds_.insert(id);
  for (const auto& child : item.childLineItems) {
    if (child) expandGroupLayersRecursive(*child, visited);
  }
}

std::vector<LineItemVisibleRow> HierarchicalLineItemsListState::visibleRows(const Items& displayRoots) const {
  std::vector<LineItemVisibleRow> rows;
  IdSet path;
  for (const auto& root : displayRoots) {
    if (!root) continue;
    const std::size_t before = rows.size();
    // Roots are walked one at a time so that the last row of each can be marked. path is empty
    // again after each walk, so no root hides rows of the next.
    walkRows({root}, 0, true, false, expandedIds_, expandedDependencyIds_, path, rows);
    if (rows.size() > before) rows.back().isLastInRoot = true;
  }
  return rows;
}

void HierarchicalLineItemsListState::setShowWarningsOnly(bool on) {
  showWarningsOnly_ = on;
  rebuild();
}

void HierarchicalLineItemsListState::setSelectedTagKeys(std::vector<std::string> keys) {
  selectedTagKeys_.clear();
  IdSet seen;
  for (auto& key : keys) {
    // insert copies the key, so it can be moved into the list afterwards. The first of several
    // equal keys keeps its place.
    if (seen.insert(key).second) selectedTagKeys_.push_back(std::move(key));
  }
  rebuild();
}

Items HierarchicalLineItemsListState::displayRoots(const Items& currentItems) const {
  // The calls run from the inside out: sorting, then the warning filter, then the tag filter on
  // what is left.
  return applyLineItemTagFilter(applyLineItemWarningFilter(sortLineItemsForDisplay(currentItems), showWarningsOnly_),
                                selectedTagKeys_);
}

bool HierarchicalLineItemsListState::isExpanded(std::string_view id) const {
  return expandedIds_.contains(std::string(id));
}

bool HierarchicalLineItemsListState::isDependencyExpanded(std::string_view id) const {
  return expandedDependencyIds_.contains(std::string(id));
}

int HierarchicalLineItemsListState::maxExpandLevel() const { return lineItemExpandLevels(lineItems_).maxLevel(); }

int HierarchicalLineItemsListState::currentExpandLevel() const {
  return lineItemExpandLevels(lineItems_).currentLevel(expandedIds_);
}

void HierarchicalLineItemsListState::expandOneLevel() {
  std::vector<std::string> ids = lineItemExpandLevels(lineItems_).idsToExpandOneLevel(expandedIds_);
  // When there is no level left to open, nothing changes and no rebuild is asked for.
  if (ids.empty()) return;
  expandedIds_.insert(ids.begin(), ids.end());
  rebuild();
}

void HierarchicalLineItemsListState::collapseOneLevel() {
  std::vector<std::string> ids = lineItemExpandLevels(lineItems_).idsToCollapseOneLevel(expandedIds_);
  if (ids.empty()) return;
  for (const auto& id : ids) expandedIds_.erase(id);
  rebuild();
}

// Leaves are not put into either set, but children and dependencies are both followed, so groups
// below a dependency open too.
void HierarchicalLineItemsListState::expandAllRecursive(const LineItem& item, IdSet& visited) {
  std::string id = idOf(item);
  if (!visited.insert(id).second) return;
  if (!item.childLineItems.empty()) {
    expandedIds_.insert(id);
    for (const auto& child : item.childLineItems) {
      if (child) expandAllRecursive(*child, visited);
    }
  }
  if (!item.dependencyLineItems.empty()) {
    expandedDependencyIds_.insert(id);
    for (const auto& dependency : item.dependencyLineItems) {
      if (dependency) expandAllRecursive(*dependency, visited);
    }
  }
}

void HierarchicalLineItemsListState::expandAll() {
  IdSet visited;
  for (const auto& item : lineItems_) {
    if (item) expandAllRecursive(*item, visited);
  }
  rebuild();
}

void HierarchicalLineItemsListState::collapseAll() {
  expandedIds_.clear();
  expandedDependencyIds_.clear();
  rebuild();
}

void HierarchicalLineItemsListState::toggleParentExpansion(std::string_view id) {
  std::shared_ptr<LineItem> item = LineItemsComponents::findLineItemByUid(lineItems_, id);
  if (!item) return;
  std::string key(id);
  // One open side is enough to close both. With children open and dependencies closed, the first
  // toggle closes the item and the next opens both sides that have content.
  if (expandedIds_.contains(key) || expandedDependencyIds_.contains(key)) {
    expandedIds_.erase(key);
    expandedDependencyIds_.erase(key);
  } else {
    if (!item->childLineItems.empty()) expandedIds_.insert(key);
    if (!item->dependencyLineItems.empty()) expandedDependencyIds_.insert(key);
  }
  rebuild();
}

// Opens the parents but not the item itself, and changes nothing when the id is not found.
bool HierarchicalLineItemsListState::expandAncestorsOf(std::string_view id, const Items& items) {
  IdSet visited;
  std::vector<std::string> path;
  if (!pathTo(items, id, visited, path)) return false;
  expandedIds_.insert(path.begin(), path.end());
  return true;
}

// True tells the caller to go ahead, and further requests are refused until finishOutlineSpy
// clears the flag. Each true therefore needs a matching finish, even when no entry was resolved.
bool HierarchicalLineItemsListState::scheduleOutlineSpy() {
  if (outlineJumpInProgress_ || outlineSpyScheduled_) return false;
  outlineSpyScheduled_ = true;
  return true;
}

void HierarchicalLineItemsListState::finishOutlineSpy(const std::optional<std::string>& resolved) {
  // Cleared before the early return, so a result that is ignored does not block the next request.
  // A jump that began in the meantime keeps its own active entry.
  outlineSpyScheduled_ = false;
  if (outlineJumpInProgress_ || !resolved || resolved == activeOutlineId_) return;
  activeOutlineId_ = resolved;
  rebuild();
}

void HierarchicalLineItemsListState::beginOutlineJump(const std::string& id) {
  (void)expandAncestorsOf(id, lineItems_);
  // The target is opened as well as its ancestors, so its own children show. This and the jump go
  // ahead even if the id was not found in the tree.
  expandedIds_.insert(id);
  activeOutlineId_ = id;
  outlineJumpInProgress_ = true;
  rebuild();
}

std::optional<std::string> HierarchicalLineItemsListState::takeScrollRequest(std::int64_t token,
                                                                             const std::set<std::string>& highlights) {
  // A token is used up once it has given an id. With no highlights it is not recorded, so the same
  // token can still succeed when highlights arrive later.
  if (token == lastScrollToken_ || highlights.empty()) return std::nullopt;
  lastScrollToken_ = token;
  // The set is sorted, so this is the smallest id, not necessarily the topmost in the list.
  const std::string& first = *highlights.begin();
  (void)expandAncestorsOf(first, lineItems_);
  return first;
}

bool HierarchicalLineItemsListState::selectionEnabled() const {
  return !options_.readOnly || options_.allowSelectionWhenReadOnly;
}

bool HierarchicalLineItemsListState::isSelected(std::string_view id) const {
  return selectedIds_.contains(std::string(id));
}

void HierarchicalLineItemsListState::addSelected(const std::string& id) {
  // The set decides whether the id is new, which keeps the list free of duplicates and both
  // containers in step.
  if (selectedIds_.insert(id).second) selectedOrder_.push_back(id);
}

void HierarchicalLineItemsListState::removeSelected(const IdSet& ids) {
  std::size_t removed = 0;
  for (const auto& id : ids) removed += selectedIds_.erase(id);
  if (removed == 0) return;
  // The set is reduced first because the list is filtered against it; the remaining ids keep their
  // tick order.
  std::erase_if(selectedOrder_, [this](const std::string& id) { return !selectedIds_.contains(id); });
}

// Must follow a change of selectedIds_, since selectionStateFor reads the stored states for items
// with children.
void HierarchicalLineItemsListState::refreshSelectionStates() {
  if (selectedIds_.empty()) {
    selectionStates_.clear();
  } else {
    selectionStates_ = computeSelectionStates();
  }
}

std::unordered_map<std::string, LineItemCheckState> HierarchicalLineItemsListState::computeSelectionStates() const {
  std::unordered_map<std::string, LineItemCheckState> states;
  IdSet visited;
  for (const auto& item : lineItems_) {
    if (item) (void)countTicks(*item, selectedIds_, visited, states);
  }
  return states;
}

LineItemCheckState HierarchicalLineItemsListState::selectionStateFor(const LineItem& item) const {
  std::string id = idOf(item);
  // An item without children is looked up directly in the selection; the stored states matter for
  // parents, where mixed is possible.
  if (item.childLineItems.empty()) return selectedIds_.contains(id);
  if (selectedIds_.empty()) return false;
  auto found = selectionStates_.find(id);
  return found != selectionStates_.end() ? found->second : LineItemCheckState(false);
}

void HierarchicalLineItemsListState::onCheckboxChanged(std::string_view id, bool value) {
  std::shared_ptr<LineItem> item = LineItemsComponents::findLineItemByUid(lineItems_, id);
  if (!item) return;
  IdSet visited;
  std::vector<std::string> ids;
  // Ticking or unticking an item carries its whole subtree of children along, but not its
  // dependencies.
  collectSelfAndDescendantIds(*item, visited, ids);
  if (value) {
    for (const auto& each : ids) addSelected(each);
  } else {
    removeSelected(IdSet(ids.begin(), ids.end()));
  }
  selectionChanged();
}

void HierarchicalLineItemsListState::replaceSelectionWith(std::string_view id) {
  std::shared_ptr<LineItem> item = LineItemsComponents::findLineItemByUid(lineItems_, id);
  // The lookup comes before the clearing, so an unknown id leaves the selection as it was.
  if (!item) return;
  selectedIds_.clear();
  selectedOrder_.clear();
  IdSet visited;
  std::vector<std::string> ids;
  collectSelfAndDescendantIds(*item, visited, ids);
  for (const auto& each : ids) addSelected(each);
  selectionChanged();
}

// The states are refreshed before rebuild so that the view can read current values. Publishing
// follows with the ids in tick order, limited to items still reachable through children or
// dependencies; an id that is absent stays selected but is not sent.
void HierarchicalLineItemsListState::selectionChanged() {
  refreshSelectionStates();
  rebuild();
  if (!onSelectionPublished_) return;
  IdSet present;
  for (const auto& root : lineItems_) {
    if (root) collectAllIds(*root, present);
  }
  std::vector<std::string> found;
  for (const auto& each : selectedOrder_) {
    if (present.contains(each)) found.push_back(each);
  }
  onSelectionPublished_(std::move(found));
}

// Narrows the selection to the given ids and adds none. It does not go through selectionChanged,
// so the result is not published again.
void HierarchicalLineItemsListState::pruneSelectionTo(const std::vector<std::string>& chatIds) {
  if (selectedIds_.empty()) return;
  IdSet kept(chatIds.begin(), chatIds.end());
  std::vector<std::string> gone;
  for (const auto& id : selectedOrder_) {
    if (!kept.contains(id)) gone.push_back(id);
  }
  if (gone.empty()) return;
  removeSelected(IdSet(gone.begin(), gone.end()));
  refreshSelectionStates();
  rebuild();
}

Items HierarchicalLineItemsListState::rootSelectedItems(const IdSet& ticked) const {
  Items found;
  IdSet visited;
  collectRootSelected(lineItems_, ticked, visited, found);
  return found;
}

void HierarchicalLineItemsListState::clearSelection() {
  selectedIds_.clear();
  selectedOrder_.clear();
  selectionChanged();
}

void HierarchicalLineItemsListState::deselect(const IdSet& ids) {
  removeSelected(ids);
  // Runs even when none of the ids were selected, so the current selection is published again.
  selectionChanged();
}

Items HierarchicalLineItemsListState::dragGroupFor(const std::shared_ptr<LineItem>& item) const {
  if (!item) return {};
  if (!options_.readOnly && isSelected(lineItemIdOf(*item))) {
    // With two separate ticked groups, dragging a ticked item inside one takes both groups. With a
    // single ticked group there is one root, so dragging its child moves the child alone.
    Items roots = rootSelectedItems(selectedIds_);
    if (roots.size() > 1) return roots;
  }
  return {item};
}

// The group and everything below it through children, so an item cannot be dropped into its own
// subtree.
IdSet HierarchicalLineItemsListState::blockedTargetIdsForGroup(const Items& group) const {
  IdSet visited;
  std::vector<std::string> ids;
  for (const auto& item : group) {
    if (item) collectSelfAndDescendantIds(*item, visited, ids);
  }
  return IdSet(ids.begin(), ids.end());
}

bool HierarchicalLineItemsListState::canDropRelativeTo(const std::shared_ptr<LineItem>& dragged,
                                                       const LineItem& target) const {
  if (options_.readOnly || !dragged) return false;
  return !blockedTargetIdsForGroup(dragGroupFor(dragged)).contains(idOf(target));
}

bool HierarchicalLineItemsListState::canDropOnParent(const std::shared_ptr<LineItem>& dragged,
                                                     const LineItem& target) const {
  if (options_.readOnly || !dragged) return false;
  Items group = dragGroupFor(dragged);
  std::string targetId = idOf(target);
  if (blockedTargetIdsForGroup(group).contains(targetId)) return false;
  // Refused when the whole group already sits under the target, as nothing would move. If one of
  // two items has another parent, the drop is allowed.
  return !std::all_of(group.begin(), group.end(),
                      [&targetId](const auto& each) { return lineItemParentIdOf(*each) == targetId; });
}

bool HierarchicalLineItemsListState::canAcceptForIntent(const std::shared_ptr<LineItem>& dragged,
                                                        const LineItem& target, LineItemDropIntent intent) const {
  return intent == LineItemDropIntent::makeChild ? canDropOnParent(dragged, target)
                                                 : canDropRelativeTo(dragged, target);
}

Items HierarchicalLineItemsListState::siblingsForParent(const std::optional<std::string>& parentId) const {
  // A missing or empty parent id means the top level; an id that is not found gives an empty list
  // instead.
  if (!parentId || parentId->empty()) return sortLineItemsForDisplay(lineItems_);
  std::shared_ptr<LineItem> parent = LineItemsComponents::findLineItemByUid(lineItems_, *parentId);
  if (!parent) return {};
  return sortLineItemsForDisplay(parent->childLineItems);
}

std::optional<LineItemSiblingDrop> HierarchicalLineItemsListState::siblingDropFor(
    const std::shared_ptr<LineItem>& dragged, const LineItem& target, LineItemDropPosition position) const {
  if (!canDropRelativeTo(dragged, target)) return std::nullopt;
  LineItemSiblingDrop drop{lineItemParentIdOf(target), dragGroupFor(dragged), {}};
  Items siblings = siblingsForParent(drop.parentId);
  // The dragged items are taken out before the position is looked up, so they cannot appear twice
  // in the new order. The target survives this, because canDropRelativeTo refuses a target inside
  // the group.
  std::erase_if(siblings, [&drop](const auto& each) { return !each || containsId(drop.group, lineItemIdOf(*each)); });
  std::string targetId = idOf(target);
  auto at = std::find_if(siblings.begin(), siblings.end(),
                         [&targetId](const auto& each) { return lineItemIdOf(*each) == targetId; });
  if (at == siblings.end()) return std::nullopt;
  // With siblings A, B, C, D and B dropped below C, the list is now A, C, D and the position moves
  // on to D, which gives A, C, B, D.
  if (position == LineItemDropPosition::below) ++at;
  drop.newOrder.assign(siblings.begin(), at);
  drop.newOrder.insert(drop.newOrder.end(), drop.group.begin(), drop.group.end());
  drop.newOrder.insert(drop.newOrder.end(), at, siblings.end());
  return drop;
}

std::vector<LineItemMoveTarget> HierarchicalLineItemsListState::availableMoveTargets(const IdSet& selected) const {
  // Reducing the selection to its top items loses nothing, since blocking an item also blocks its
  // descendants.
  IdSet blocked = blockedTargetIdsForGroup(rootSelectedItems(selected));
  std::vector<LineItemMoveTarget> found;
  IdSet visited;
  collectMoveTargets(lineItems_, 0, blocked, visited, found);
  return found;
}

void HierarchicalLineItemsListState::showMovedUnder(const Items& moved, const std::string& targetId,
                                                    bool clearSelection) {
  IdSet ids;
  for (const auto& item : moved) {
    if (item) ids.insert(idOf(*item));
  }
  if (clearSelection) {
    selectedIds_.clear();
    selectedOrder_.clear();
  } else {
    // Only the moved items themselves are unticked here; ticked descendants stay selected.
    removeSelected(ids);
  }
  // Opens the target so that the moved items can be seen under it; selectionChanged then triggers
  // the rebuild.
  expandedIds_.insert(targetId);
  selectionChanged();
}

}  // namespace tessarel
