#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/services/line_items/line_item_drop_intent.h"
#include "app/services/providers/line_item_list_moves.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

// One entry of the hierarchical list's flattened rows, in display order.
struct LineItemVisibleRow {
  std::shared_ptr<LineItem> lineItem;
  int level = 0;                    // 0 for a top-level item
  bool isDependency = false;        // the row shows a dependency item
  bool parentIsGroup = true;        // the parent is a group, or the row is top-level or a dependency
  bool isDependencyBanner = false;  // the "Dependencies (n)" banner of `lineItem`
  bool isLastInRoot = false;        // the last row of its top-level item's block
};

// A parent the selected items may move under, and its depth in the tree (0 for a root).
struct LineItemMoveTarget {
  std::shared_ptr<LineItem> item;
  int depth = 0;
};

// A check box's value: ticked, unticked, or none for a parent that is partly ticked.
using LineItemCheckState = std::optional<bool>;

// The expansion and selection of one hierarchical line-item list, free of any toolkit so the rules are tested
// without a window. It holds the owner's top-level items and the sets keyed by item id; ids of items that no
// longer exist stay in the sets without effect, so expansion and ticks survive reloads. Every walk over the items
// keeps a set of visited ids, so items that reach themselves through children or dependencies end the walk.
// Operations that change what is shown call the rebuild hook once; those that the owner batches do not.
// Runs on the UI loop only.
class HierarchicalLineItemsListState {
 public:
  using Items = std::vector<std::shared_ptr<LineItem>>;
  using IdSet = std::unordered_set<std::string>;

  struct Options {
    bool readOnly = false;
    bool allowSelectionWhenReadOnly = false;
  };

  HierarchicalLineItemsListState();
  explicit HierarchicalLineItemsListState(Options options);

  // Called after every change that the list must show; the owner rebuilds there.
  void setOnRebuild(std::function<void()> onRebuild) { onRebuild_ = std::move(onRebuild); }
  // Called with the ticked ids that still name an item, in the order they were ticked, after each tick.
  void setOnSelectionPublished(std::function<void(std::vector<std::string>)> onPublished) {
    onSelectionPublished_ = std::move(onPublished);
  }

  // New inputs from the owner. The first non-empty list opens its group layers once; later lists keep the
  // user's expansion. No rebuild of its own: the owner is rebuilding already.
  void setLineItems(Items lineItems);
  [[nodiscard]] const Items& lineItems() const { return lineItems_; }
  [[nodiscard]] bool initialExpansionDone() const { return initialExpansionDone_; }

  // The flattened rows of the display roots, given in display order. Children of an open item come sorted for
  // display before its dependency banner and its dependency items, which sit one level deeper.
  [[nodiscard]] std::vector<LineItemVisibleRow> visibleRows(const Items& displayRoots) const;

  // --- filters: neither is reset when the items change; a key whose tag no longer occurs matches nothing.
  [[nodiscard]] bool showWarningsOnly() const { return showWarningsOnly_; }
  [[nodiscard]] const std::vector<std::string>& selectedTagKeys() const { return selectedTagKeys_; }
  [[nodiscard]] bool filterActive() const { return showWarningsOnly_ || !selectedTagKeys_.empty(); }
  // Both rebuild.
  void setShowWarningsOnly(bool on);
  // The picker's result, in the order the keys were picked; repeated keys count once.
  void setSelectedTagKeys(std::vector<std::string> keys);
  // The current items sorted for display, then the warnings filter, then the tag filter.
  [[nodiscard]] Items displayRoots(const Items& currentItems) const;

  // --- expansion
  [[nodiscard]] bool isExpanded(std::string_view id) const;
  [[nodiscard]] bool isDependencyExpanded(std::string_view id) const;
  [[nodiscard]] const IdSet& expandedIds() const { return expandedIds_; }
  [[nodiscard]] const IdSet& expandedDependencyIds() const { return expandedDependencyIds_; }
  [[nodiscard]] int maxExpandLevel() const;
  [[nodiscard]] int currentExpandLevel() const;
  // Rebuild only when a level changed.
  void expandOneLevel();
  void collapseOneLevel();
  // Opens every parent and every item's dependencies, through dependency items too; always rebuilds.
  void expandAll();
  // Empties both sets; always rebuilds.
  void collapseAll();
  // Open: children and dependencies together. Open either way: both shut. Unknown ids do nothing.
  void toggleParentExpansion(std::string_view id);
  // Opens every item on the path through children to the first item with the id, not the item itself.
  // No rebuild of its own. False when the id is not found.
  bool expandAncestorsOf(std::string_view id, const Items& items);

  // --- outline navigation and scroll requests
  [[nodiscard]] const std::optional<std::string>& activeOutlineId() const { return activeOutlineId_; }
  [[nodiscard]] const std::vector<std::string>& outlineNodeIds() const { return outlineNodeIds_; }
  // The flattened outline of this rebuild.
  void setOutlineNodeIds(std::vector<std::string> ids) { outlineNodeIds_ = std::move(ids); }
  [[nodiscard]] bool outlineJumpInProgress() const { return outlineJumpInProgress_; }
  // A scroll notification. True when the caller must resolve the active node after the next frame: one
  // resolution per frame however many notifications come, and none while a jump scrolls.
  [[nodiscard]] bool scheduleOutlineSpy();
  // That frame came: the resolved node becomes active, with a rebuild only when it changed.
  void finishOutlineSpy(const std::optional<std::string>& resolved);
  // Choosing a node opens its ancestors and the node itself, makes it active and silences the spy; rebuilds.
  // The caller scrolls after the next frame and settles the jump when the scroll ends or is given up.
  void beginOutlineJump(const std::string& id);
  void settleOutlineJump() { outlineJumpInProgress_ = false; }
  // A tender scroll request: the first highlighted id, with its ancestors opened, when the token is new and
  // highlights exist; none otherwise. A token that comes while nothing is highlighted is not used up.
  [[nodiscard]] std::optional<std::string> takeScrollRequest(std::int64_t token,
                                                             const std::set<std::string>& highlights);

  // --- selection
  [[nodiscard]] bool selectionEnabled() const;
  [[nodiscard]] bool hasSelection() const { return !selectedIds_.empty(); }
  [[nodiscard]] bool isSelected(std::string_view id) const;
  // The ticked ids in the order they were ticked.
  [[nodiscard]] const std::vector<std::string>& selectedIds() const { return selectedOrder_; }
  // Recomputes the parents' three-valued states; skipped, and emptied, while nothing is ticked.
  void refreshSelectionStates();
  [[nodiscard]] std::unordered_map<std::string, LineItemCheckState> computeSelectionStates() const;
  [[nodiscard]] LineItemCheckState selectionStateFor(const LineItem& item) const;
  // Ticks or unticks the item with all its descendants through children (not its dependency items), rebuilds,
  // then publishes the selection. Unknown ids do nothing.
  void onCheckboxChanged(std::string_view id, bool value);
  // A tap on a leaf: the item with its descendants becomes the whole selection, published as a tick is.
  void replaceSelectionWith(std::string_view id);
  // The chat's selection changed: unticks every id the chat no longer holds and rebuilds only when one went.
  // Ids are never ticked from the chat side.
  void pruneSelectionTo(const std::vector<std::string>& chatIds);
  // The ticked items none of whose ancestors is ticked, in stored order, each before its children.
  [[nodiscard]] Items rootSelectedItems(const IdSet& ticked) const;
  [[nodiscard]] IdSet selectedIdSet() const { return selectedIds_; }
  // Unticks everything, or the ids given; rebuilds and publishes.
  void clearSelection();
  void deselect(const IdSet& ids);

  // --- drag and drop and moves. Nothing is cached: each call reads the current tree.
  // What a drag of the item moves: every independent ticked subtree when the item is ticked among two or more such
  // subtrees, else the item alone. Its first item is the dragged one only in the second case.
  [[nodiscard]] Items dragGroupFor(const std::shared_ptr<LineItem>& item) const;
  // The group's items and all their descendants through children: a drop there would make a cycle.
  [[nodiscard]] IdSet blockedTargetIdsForGroup(const Items& group) const;
  [[nodiscard]] bool canDropRelativeTo(const std::shared_ptr<LineItem>& dragged, const LineItem& target) const;
  // Also refused when every moved item is a child of the target already.
  [[nodiscard]] bool canDropOnParent(const std::shared_ptr<LineItem>& dragged, const LineItem& target) const;
  [[nodiscard]] bool canAcceptForIntent(const std::shared_ptr<LineItem>& dragged, const LineItem& target,
                                        LineItemDropIntent intent) const;
  // The parent's children (the roots without an id), sorted for display; none for a parent that is not found.
  [[nodiscard]] Items siblingsForParent(const std::optional<std::string>& parentId) const;
  // The new sibling order of a drop before or after the target; none when the drop is refused or the target is no
  // longer among its parent's children.
  [[nodiscard]] std::optional<LineItemSiblingDrop> siblingDropFor(const std::shared_ptr<LineItem>& dragged,
                                                                  const LineItem& target,
                                                                  LineItemDropPosition position) const;
  // Every item outside the selected subtrees, depth first in stored order, each before its children.
  [[nodiscard]] std::vector<LineItemMoveTarget> availableMoveTargets(const IdSet& selected) const;
  // Moved items under the target: they leave the selection (or every tick goes) and the target opens; rebuilds and
  // publishes.
  void showMovedUnder(const Items& moved, const std::string& targetId, bool clearSelection);
  // The tree changed in place (the keys and parents of a drop): the owner shows it again.
  void requestRebuild() const { rebuild(); }

 private:
  void rebuild() const;
  // Refreshes the parents' states, rebuilds and publishes the ids that still name an item.
  void selectionChanged();
  void addSelected(const std::string& id);
  void removeSelected(const IdSet& ids);
  void expandGroupLayersRecursive(const LineItem& item, IdSet& visited);
  void expandAllRecursive(const LineItem& item, IdSet& visited);

  Options options_;
  Items lineItems_;
  IdSet expandedIds_;
  IdSet expandedDependencyIds_;
  bool initialExpansionDone_ = false;
  bool showWarningsOnly_ = false;
  std::optional<std::string> activeOutlineId_;
  std::vector<std::string> outlineNodeIds_;
  bool outlineJumpInProgress_ = false;
  bool outlineSpyScheduled_ = false;
  std::int64_t lastScrollToken_ = 0;
  std::vector<std::string> selectedTagKeys_;
  IdSet selectedIds_;
  std::vector<std::string> selectedOrder_;
  std::unordered_map<std::string, LineItemCheckState> selectionStates_;
  std::function<void()> onRebuild_;
  std::function<void(std::vector<std::string>)> onSelectionPublished_;
};

}  // namespace tessarel
