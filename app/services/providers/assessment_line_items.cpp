/*
 * Keeps one assessment's line-item tree and lets edits show before the backend answers. An edit
 * snapshots the priced fields, changes the items in place, recomputes the tree and compares a
 * second snapshot to build its journal. The journal's sequence number is entered in the owner
 * table for each field it touched. Later the caller hands the journal back, either to release
 * those fields or to restore them, and both steps leave alone a field that a newer edit has taken
 * over. Items returned by the backend are written without consulting that table.
 */
#include "app/services/providers/assessment_line_items.h"

#include <array>
#include <exception>
#include <set>
#include <unordered_set>
#include <utility>

#include "app/services/api/assessments_api.h"
#include "platform/async/main_loop.h"
#include "platform/async/owned_work.h"
#include "platform/async/soft_assert.h"
#include "platform/state/async_value.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"

namespace tessarel {

namespace {

using TreeState = platform::AsyncValue<LineItemsGroupedData>;

// The fields the arithmetic may change on items other than the edited one; every other tracked field changes only
// through the field writer, on the edited item. So a snapshot of these, with the edited item's named fields, gives
// the same journal as a deep copy of the whole tree would, without re-encoding it on every edit.
struct PricedFields {
  // Borrowed from the tree, so a snapshot must not outlive the items it was taken from.
  const LineItem* item = nullptr;
  std::optional<double> unitPrice;
  std::optional<double> quantity;
  std::optional<std::string> pricingMode;
  std::optional<double> margin;
  std::optional<double> cost;
  std::optional<double> costBeforeMargin;

  // A field without a value becomes an empty LineItemFieldValue, so the journal can tell "unset"
  // from zero.
  [[nodiscard]] LineItemFieldValue value(TrackedField field) const {
    const auto of = [](const auto& held) { return held ? LineItemFieldValue(*held) : LineItemFieldValue(); };
    switch (field) {
      case TrackedField::unitPrice:
        return of(unitPrice);
      case TrackedField::quantity:
        return of(quantity);
      case TrackedField::pricingMode:
        return of(pricingMode);
      case TrackedField::margin:
        return of(margin);
      case TrackedField::cost:
        return of(cost);
      // Stands for costBeforeMargin. Callers pass only the six fields held here; a seventh would
      // need its own case, or it would silently read as this one.
      default:
        return of(costBeforeMargin);
    }
  }

  // Calls `differs` with each field whose value is not the same in `other`.
  template <class F>
  void forEachDifference(const PricedFields& other, const F& differs) const {
    // A field added to this struct needs a line here too, or its changes would be missing from the
    // journal and could not be undone.
    if (unitPrice != other.unitPrice) differs(TrackedField::unitPrice);
    if (quantity != other.quantity) differs(TrackedField::quantity);
    if (pricingMode != other.pricingMode) differs(TrackedField::pricingMode);
    if (margin != other.margin) differs(TrackedField::margin);
    if (cost != other.cost) differs(TrackedField::cost);
    if (costBeforeMargin != other.costBeforeMargin) differs(TrackedField::costBeforeMargin);
  }
};

// The priced fields of every item, children before their parent; or, with `path` (the edited item's ancestors and the
// item), of the ancestors and the edited item's subtree only.
std::vector<PricedFields> pricedSnapshot(const std::vector<std::shared_ptr<LineItem>>& roots,
                                         const std::vector<std::shared_ptr<LineItem>>* path) {
  std::vector<PricedFields> snapshot;
  // The cost comes in as an argument because the walk supplies it with each item, while the
  // ancestors below ask the item itself.
  const auto take = [&snapshot](const LineItem& item, const std::optional<double>& cost) {
    snapshot.push_back(
        {&item, item.unitPrice, item.quantity, item.pricingMode, item.margin, cost, item.costBeforeMargin});
  };
  if (!path) {
    forEachLineItemWithCost(roots, take);
    return snapshot;
  }
  // The last path entry is left to the subtree walk, so it is not taken twice. For a path A, B, C
  // this takes A and B, then C with everything below it.
  for (std::size_t i = 0; i + 1 < path->size(); ++i) take(*(*path)[i], (*path)[i]->cost());
  forEachLineItemWithCost({path->back()}, take);
  return snapshot;
}

// The roots are the ones this notifier last published.
bool sameRoots(const std::vector<std::weak_ptr<LineItem>>& published,
               const std::vector<std::shared_ptr<LineItem>>& roots) {
  if (published.size() != roots.size()) return false;
  for (std::size_t i = 0; i < roots.size(); ++i) {
    // Compares ownership without locking. An expired entry cannot match a new item that happens to
    // reuse the same address, which a raw pointer comparison could confuse.
    if (published[i].owner_before(roots[i]) || roots[i].owner_before(published[i])) return false;
  }
  return true;
}

// The edited item and every item reached from it through counted children: what a margin edit claims.
std::unordered_set<const LineItem*> marginClaim(const LineItem& edited) {
  std::unordered_set<const LineItem*> claimed;
  std::vector<const LineItem*> pending{&edited};
  while (!pending.empty()) {
    const LineItem* item = pending.back();
    pending.pop_back();
    // An item already claimed is not expanded again, so the walk ends even if an item is reachable
    // twice.
    if (!claimed.insert(item).second) continue;
    for (const auto& child : item->childLineItems) {
      // Purchase lines are left out, and nothing below them is reached through them.
      if (child && !isPurchaseLine(*child)) pending.push_back(child.get());
    }
  }
  return claimed;
}

// Items without an id all share the empty key in the journal and the owner table.
std::string idOf(const LineItem& item) { return item.id.value_or(""); }

// The key of a returned item map: "id", else "uid", as text; empty when neither is usable.
std::string returnedItemKey(const Json& map) {
  // The "uid" is tried only when no "id" is found. An integer 42 becomes the text "42"; a key of
  // another type, such as a boolean, gives an empty result.
  const Json* key = findValue(map, "id");
  if (!key) key = findValue(map, "uid");
  if (!key) return {};
  if (key->is_string()) return key->get<std::string>();
  if (key->is_number_integer()) return key->dump();
  return {};
}

}  // namespace

platform::Future<LineItemsGroupedData> AssessmentLineItems::build() { return fetchTree(ref(), assessmentId_); }

platform::Future<LineItemsGroupedData> AssessmentLineItems::fetchTree(platform::Ref ref, std::string assessmentId) {
  logInfo("assessmentLineItemsProvider: Fetching line items for " + assessmentId);
  // The inner coroutine takes its inputs as parameters, which are kept in its own frame. Captures
  // would live in the temporary lambda object and dangle after the first suspension.
  platform::Future<LineItemsGroupedData> attempt =
      [](platform::Ref ref, std::string assessmentId) -> platform::Future<LineItemsGroupedData> {
    auto clientLoad = ref.watchFuture(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    platform::Future<Json> fetching = AssessmentsApi(client).getLineItemsTree(assessmentId);
    const Json reply = co_await fetching;
    co_return LineItemsGroupedData::fromTreeApiResponse(reply);
  }(std::move(ref), std::move(assessmentId));
  // Gathers the client load, the request and the decoding into one outcome, with a cancellation
  // returned like a failure, so one place decides what to log.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return attempt.get();
  if (!platform::AsyncError{failure, {}}.isCancellation()) {
    logError(kLineItemsFetchFailedLog + describeException(failure).text);
  }
  std::rethrow_exception(failure);
}

void AssessmentLineItems::refetch() {
  // A repeated request is dropped only while the turn's earlier fetch is still loading; once that
  // has finished, a new one starts even within the same turn.
  if (refetchedThisTurn_ && *refetchedThisTurn_ && state().isLoading()) return;
  refetchedThisTurn_ = std::make_shared<bool>(true);
  // The posted task holds the flag weakly, so it does nothing if the notifier has gone or a later
  // request has replaced the flag.
  platform::postToMainLoop([flag = std::weak_ptr<bool>(refetchedThisTurn_)] {
    if (const std::shared_ptr<bool> held = flag.lock()) *held = false;
  });
  // Its failure is the tree's own error state.
  ref().container().refresh(assessmentLineItemsProvider(assessmentId_)).onComplete([](const auto&) {});
}

// The result points into the current state, so callers copy the list out before they publish.
const LineItemsGroupedData* AssessmentLineItems::currentData() const { return mounted() ? state().value() : nullptr; }

void AssessmentLineItems::publish(std::vector<std::shared_ptr<LineItem>> items, LineItemTreeTotals totals) {
  // Must run before the list is moved into the new state below. Weak pointers are enough to
  // recognise the roots and do not keep a dropped tree alive.
  publishedRoots_.assign(items.begin(), items.end());
  // Read before setState, which replaces the loading state with plain data.
  const bool reloading = state().isLoading();
  setState(TreeState::data(LineItemsGroupedData{std::move(items), totals.count, totals.cost, totals.costBeforeMargin}));
  // Publishing drops the fetch under way, whose answer would otherwise be lost: it runs again.
  if (reloading) ref().invalidateSelf();
}

std::optional<LineItemOptimisticMutation> AssessmentLineItems::applyOptimisticUpdate(const std::string& itemId,
                                                                                     const Json& fields) {
  const LineItemsGroupedData* data = currentData();
  if (!data) return std::nullopt;
  // Copies the pointers, not the items: the edits below change the very objects the current state
  // holds.
  std::vector<std::shared_ptr<LineItem>> items = data->allItems;
  const std::vector<std::shared_ptr<LineItem>> path = lineItemPath(items, itemId);
  if (path.empty()) return std::nullopt;
  LineItem* edited = path.back().get();
  // Parsed before the first write, so a mistyped value throws while the tree is still untouched.
  const TrackedFieldValues named = readTrackedFieldValues(fields);

  // On a tree this notifier published, every item already is its own recompute: outside the edited item's subtree and
  // its ancestors, no input of the arithmetic changes, so no value does, and only those items need comparing.
  const std::vector<std::shared_ptr<LineItem>>* scope = sameRoots(publishedRoots_, items) ? &path : nullptr;
  const std::vector<PricedFields> before = pricedSnapshot(items, scope);
  // The named fields may lie outside the priced ones, so their old values are read separately,
  // before the edit overwrites them.
  std::vector<LineItemFieldValue> namedBefore;
  for (const auto& [field, value] : named) namedBefore.push_back(readTrackedField(*edited, field));

  applyLineItemEdit(*edited, fields);
  const LineItemTreeTotals totals = recomputeLineItemTree(items);

  const std::vector<PricedFields> after = pricedSnapshot(items, scope);
  LineItemOptimisticMutation mutation;
  const auto record = [&mutation](const LineItem& item, TrackedField field, LineItemFieldValue oldValue,
                                  LineItemFieldValue newValue) {
    // Recording the same field again replaces the earlier entry, so each field has one change per
    // edit.
    mutation.changes[idOf(item)][field] = OptimisticFieldChange{std::move(oldValue), std::move(newValue)};
  };
  // A margin edit also takes ownership of the fields it governs below the edited item, even where
  // their values stay the same. An older edit that is refused later then cannot put its own values
  // back there.
  const std::unordered_set<const LineItem*> claimed =
      fields.contains("margin") ? marginClaim(*edited) : std::unordered_set<const LineItem*>{};
  // The snapshots are matched by index, so their lengths must agree. If they do not, this
  // comparison is skipped and only the named fields are journaled.
  if (platform::softAssert(before.size() == after.size(), "a local edit changed the shape of the line-item tree")) {
    for (std::size_t i = 0; i < after.size(); ++i) {
      const LineItem& item = *after[i].item;
      before[i].forEachDifference(
          after[i], [&](TrackedField field) { record(item, field, before[i].value(field), after[i].value(field)); });
      if (!claimed.contains(&item)) continue;
      std::vector<TrackedField> marginFields{TrackedField::margin, TrackedField::cost, TrackedField::costBeforeMargin};
      if (isPricedGroup(item)) {
        marginFields.insert(marginFields.end(), {TrackedField::unitPrice, TrackedField::pricingMode});
      }
      for (TrackedField field : marginFields) record(item, field, before[i].value(field), after[i].value(field));
    }
  }
  // Named fields are recorded even when unchanged, because the caller sent them and this edit must
  // own them.
  for (std::size_t i = 0; i < named.size(); ++i) {
    record(*edited, named[i].first, namedBefore[i], readTrackedField(*edited, named[i].first));
  }

  // The first edit gets sequence 1, and numbers are not reused during the notifier's life.
  mutation.sequence = ++mutationSequence_;
  for (const auto& [id, changed] : mutation.changes) {
    // Takes the field from any older pending edit. If edit 1 moves a margin from 10 to 15 and edit
    // 2 from 15 to 20, the owner becomes 2, and refusing edit 1 leaves 20 in place.
    for (const auto& [field, change] : changed) pendingFieldOwners_[id][field] = mutation.sequence;
  }
  publish(std::move(items), totals);
  return mutation;
}

void AssessmentLineItems::completeOptimisticUpdate(const LineItemOptimisticMutation& mutation) {
  for (const auto& [id, changed] : mutation.changes) {
    auto owners = pendingFieldOwners_.find(id);
    if (owners == pendingFieldOwners_.end()) continue;
    for (const auto& [field, change] : changed) {
      auto owner = owners->second.find(field);
      // A field taken over by a newer edit stays with that edit.
      if (owner != owners->second.end() && owner->second == mutation.sequence) owners->second.erase(owner);
    }
    // Empty entries are removed, so the table lists only items with a pending field.
    if (owners->second.empty()) pendingFieldOwners_.erase(owners);
  }
}

void AssessmentLineItems::restoreItemSnapshot(const LineItemOptimisticMutation& mutation) {
  const LineItemsGroupedData* data = currentData();
  if (!data) return;
  std::vector<std::shared_ptr<LineItem>> items = data->allItems;
  bool changed = false;
  std::set<std::string> done;
  (void)visitLineItems(items, [&](LineItem& item) {
    const std::string id = idOf(item);
    const auto journal = mutation.changes.find(id);
    const auto owners = pendingFieldOwners_.find(id);
    // The id is marked as done last, after both lookups succeed, so an item is handled once even
    // if its id occurs again in the tree.
    if (journal == mutation.changes.end() || owners == pendingFieldOwners_.end() || !done.insert(id).second) {
      return false;
    }
    for (const auto& [field, change] : journal->second) {
      const auto owner = owners->second.find(field);
      if (owner == owners->second.end() || owner->second != mutation.sequence) continue;
      // If the field now shows something else, for instance a value the backend returned
      // meanwhile, that value stays and only the ownership is released.
      if (readTrackedField(item, field) == change.newValue) {
        writeTrackedField(item, field, change.oldValue);
        changed = true;
      }
      owners->second.erase(owner);
    }
    if (owners->second.empty()) pendingFieldOwners_.erase(owners);
    return false;
  });
  // The derived costs are recomputed from the restored fields before they are shown.
  if (changed) publish(items, recomputeLineItemTree(items));
}

void AssessmentLineItems::applyUpdatedItems(const std::vector<Json>& items) {
  const LineItemsGroupedData* data = currentData();
  if (!data || items.empty()) return;
  std::vector<std::shared_ptr<LineItem>> tree = data->allItems;
  // Writes are collected first and applied after all maps have been parsed, so an exception midway
  // leaves the tree as it was.
  std::vector<std::pair<LineItem*, TrackedFieldValues>> writes;
  for (const Json& map : items) {
    // Entries that are not objects, have no usable key or match no item are skipped without
    // failing the rest.
    if (!map.is_object()) continue;
    const std::string key = returnedItemKey(map);
    if (key.empty()) continue;
    if (LineItem* item = findLineItem(tree, key)) writes.emplace_back(item, readTrackedFieldValues(map));
  }
  // A reply that confirms what the tree already shows (the optimistic edit) is no change: nothing is written or told.
  const auto differs = [](const LineItem& item, const TrackedFieldValues& values) {
    for (const auto& [field, value] : values) {
      if (readTrackedField(item, field) != value) return true;
    }
    return false;
  };
  // Filtering here also avoids a needless publish, which would restart a fetch under way.
  std::erase_if(writes, [&differs](const auto& write) { return !differs(*write.first, write.second); });
  if (writes.empty()) return;
  for (const auto& [item, values] : writes) writeTrackedFields(*item, values);
  publish(tree, recomputeLineItemTree(tree));
}

const platform::AsyncNotifierProviderFamily<AssessmentLineItems, std::string> assessmentLineItemsProvider =
    platform::AsyncNotifierProviderFamily<AssessmentLineItems, std::string>("assessmentLineItemsProvider");

}  // namespace tessarel
