#include "app/services/providers/line_items_notifications.h"

#include <optional>

#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/assessment_line_items.h"
#include "platform/state/provider_container.h"

namespace tessarel {

namespace {

void notifyLineItemMutation(platform::ProviderContainer& container, const std::optional<std::string>& treeToRefresh,
                            bool invalidateLists) {
  if (treeToRefresh) {
    const auto tree = assessmentLineItemsProvider(*treeToRefresh);
    // A tree nobody has loaded has nothing to refresh. Its failure is the tree's own error state.
    if (container.exists(tree)) container.refresh(tree).onComplete([](const auto&) {});
  }
  if (invalidateLists) container.invalidate(allAssessmentsProvider);
  container.notifier(lineItemsVersionProvider).update([](int& version) { ++version; });
}

}  // namespace

void notifyLineItemsChanged(const platform::Ref& ref, const std::string& assessmentId) {
  notifyLineItemMutation(ref.container(), assessmentId, false);
}

void notifyLineItemsAndAssessmentListChanged(const platform::Ref& ref, const std::string& assessmentId) {
  notifyLineItemMutation(ref.container(), assessmentId, true);
}

void notifyLineItemsChangedWithoutTreeRefresh(const platform::Ref& ref) {
  notifyLineItemMutation(ref.container(), std::nullopt, true);
}

void notifyLineItemsVersionChanged(const platform::Ref& ref) {
  notifyLineItemMutation(ref.container(), std::nullopt, false);
}

void notifyLineItemsChangedFromView(platform::ProviderContainer& container, const std::string& assessmentId) {
  notifyLineItemMutation(container, assessmentId, false);
}

void notifyLineItemsAndAssessmentListChangedFromView(platform::ProviderContainer& container,
                                                     const std::string& assessmentId) {
  notifyLineItemMutation(container, assessmentId, true);
}

void notifyLineItemsChangedFromViewWithoutTreeRefresh(platform::ProviderContainer& container) {
  notifyLineItemMutation(container, std::nullopt, true);
}

void notifyLineItemsVersionChangedFromView(platform::ProviderContainer& container) {
  notifyLineItemMutation(container, std::nullopt, false);
}

void notifyLineItemEntityChanged(const platform::Ref& ref, const std::string& assessmentId, std::string_view action) {
  if (action == "created" || action == "updated" || action == "deleted") {
    notifyLineItemsAndAssessmentListChanged(ref, assessmentId);
  } else {
    notifyLineItemsChanged(ref, assessmentId);
  }
}

const platform::StateProvider<int> lineItemsVersionProvider =
    platform::StateProvider<int>("lineItemsVersionProvider", [](platform::Ref&) { return 0; });

}  // namespace tessarel
