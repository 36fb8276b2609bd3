#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/state/state_provider.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// The one way a writer announces that line items changed. Each notification runs its steps in this order: re-fetch
// the assessment's line-item tree (when it is loaded in the container), mark the assessment lists stale, then bump
// the counter, so that views watching the counter re-read after the re-fetch has started and the lists are stale.
// The re-fetches complete later (the notifications of one turn share one); a failed one leaves the tree in its error
// state. Main loop only.

// Bumped by 1 whenever line items changed; views that show line-item data watch it. Kept for the whole run.
extern const platform::StateProvider<int> lineItemsVersionProvider;

// What one notification announces.
struct LineItemsChange {
  // The assessment whose line-item tree is re-fetched, when it is loaded; none re-fetches no tree.
  std::optional<std::string> assessmentId;
  // Whether the assessment lists are marked stale too.
  bool assessmentLists = false;
  // False when the tree itself published the change: its watchers heard it once already.
  bool bumpVersion = true;
};

// From providers and notifiers (`ref.container()`) and from views, with the container they are bound to.
void notifyLineItemsChanged(platform::ProviderContainer& container, const LineItemsChange& change);

// The change a line-item event of an assessment's change stream announces: "created", "updated" and "deleted" also
// mark the assessment lists stale; any other action only refreshes the tree and bumps the counter.
[[nodiscard]] LineItemsChange lineItemsChangeOfEvent(const std::string& assessmentId, std::string_view action);

}  // namespace tessarel
