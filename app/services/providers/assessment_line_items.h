#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/line_item_optimistic_mutation.h"
#include "app/services/providers/line_items_grouped_data.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kLineItemsFetchFailedLog = "Error fetching line items: ";

// The line-item tree of one assessment, fetched in one call, and the optimistic edits made on it before the backend
// confirms them. Each local edit writes the edited fields, pushes the arithmetic through the tree, publishes it at
// once and returns a journal of every field it touched; the field owner table remembers which edit last touched each
// field, so that refusing an older edit never undoes a newer one. Main loop only.
//
// The edits work only while the tree has data; they change the items in place and publish the same list. The
// notifier goes with its member, so an editor that awaits the backend reads the member's notifier again afterwards.
class AssessmentLineItems : public platform::AsyncNotifier<LineItemsGroupedData> {
 public:
  // Item id to field to the sequence of the edit that owns it.
  using FieldOwners = std::map<std::string, std::map<TrackedField, std::int64_t>>;

  explicit AssessmentLineItems(std::string assessmentId) : assessmentId_(std::move(assessmentId)) {}

  // Fetches the tree; the totals are published as the backend sent them. A failure is logged and becomes the state.
  [[nodiscard]] platform::Future<LineItemsGroupedData> build() override;

  // Applies the fields the caller sends to the backend (line-item JSON keys) to the item with that id at any depth,
  // recomputes and publishes the tree, and returns the journal. Nothing, and no change, without data or such an item.
  // A mistyped value throws JsonTypeError before anything changes.
  std::optional<LineItemOptimisticMutation> applyOptimisticUpdate(const std::string& itemId, const Json& fields);
  // The backend accepted the edit: releases the fields it still owns. Does not publish.
  void completeOptimisticUpdate(const LineItemOptimisticMutation& mutation);
  // The backend refused the edit: puts back each field it still owns that still shows its value, releases them, and
  // publishes when anything was put back.
  void restoreItemSnapshot(const LineItemOptimisticMutation& mutation);
  // The items the backend returned for an edit, matched by "id", else "uid": their tracked fields overwrite the tree's,
  // pending edits or not; then the tree is recomputed and published, only when some value differs from what the tree
  // holds. All maps are checked first: a mistyped value throws JsonTypeError and nothing changes.
  void applyUpdatedItems(const std::vector<Json>& items);

  // Fetches the tree again, for a change made elsewhere (the agent's streamed line items, another writer). The
  // requests of one turn (a burst of events) share one fetch, so the tree is decoded once for them.
  void refetch();

  [[nodiscard]] std::int64_t mutationSequence() const { return mutationSequence_; }
  [[nodiscard]] const FieldOwners& pendingFieldOwners() const { return pendingFieldOwners_; }

 private:
  [[nodiscard]] static platform::Future<LineItemsGroupedData> fetchTree(platform::Ref ref, std::string assessmentId);

  // The data of the current state (also while reloading or after a failure), or null.
  [[nodiscard]] const LineItemsGroupedData* currentData() const;
  // Publishes the current list with its recomputed totals.
  void publish(std::vector<std::shared_ptr<LineItem>> items, LineItemTreeTotals totals);

  std::string assessmentId_;
  // The root list of the last publication: while the state holds it, every item equals its own recompute.
  std::vector<std::weak_ptr<LineItem>> publishedRoots_;
  std::int64_t mutationSequence_ = 0;
  FieldOwners pendingFieldOwners_;
  // Set while a refetch asked for in this turn is on its way; cleared by the next turn.
  std::shared_ptr<bool> refetchedThisTurn_;
};

// One member per assessment id, disposed when nothing watches it: "assessmentLineItemsProvider(<id>)".
extern const platform::AsyncNotifierProviderFamily<AssessmentLineItems, std::string> assessmentLineItemsProvider;

}  // namespace tessarel
