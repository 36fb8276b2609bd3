/*
 * Turns one announced change into up to three effects on a container: a re-fetch of the loaded
 * tree, a published assessment change and a bump of a shared counter. A stream event is first
 * translated into such a change.
 */
#include "app/services/providers/line_items_notifications.h"

#include "app/services/providers/assessment_line_items.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

void notifyLineItemsChanged(platform::ProviderContainer& container, const LineItemsChange& change) {
  if (change.assessmentId) {
    const auto tree = assessmentLineItemsProvider(*change.assessmentId);
    // A tree nobody has loaded has nothing to refresh.
    if (container.exists(tree)) container.notifier(tree).refetch();
  }
  // What the assessments' totals and lists show changed with them.
  if (change.assessmentLists) {
    platform::publishChange(container, {record_kinds::assessment, change.assessmentId.value_or("")});
  }
  if (change.bumpVersion) container.notifier(lineItemsVersionProvider).update([](int& version) { ++version; });
}

// The counter flag is not named here, so it keeps its default of true. The action "moved", for
// example, gives a tree refresh and a bump, with the lists left alone.
LineItemsChange lineItemsChangeOfEvent(const std::string& assessmentId, std::string_view action) {
  return {.assessmentId = assessmentId,
          .assessmentLists = action == "created" || action == "updated" || action == "deleted"};
}

const platform::StateProvider<int> lineItemsVersionProvider =
    platform::StateProvider<int>("lineItemsVersionProvider", [](platform::Ref&) { return 0; });

}  // namespace tessarel
