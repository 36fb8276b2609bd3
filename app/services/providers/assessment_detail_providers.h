#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"

namespace tessarel {

class AssessmentImagesApi;
class DamageItem;
class LineItem;

// The providers around the assessment detail controller: its derived families and the refresh counters of the
// measurements and damage items.

// Bumped by 1 whenever measurements changed; the measurement views reload on every change. Kept for the whole run.
inline const auto measurementVersionProvider =
    platform::StateProvider<int>("measurementVersionProvider", [](platform::Ref&) { return 0; });
// Bumped by 1 whenever damage items changed; the workspace then refreshes the selection's damage items.
inline const auto damageItemsVersionProvider =
    platform::StateProvider<int>("damageItemsVersionProvider", [](platform::Ref&) { return 0; });

void notifyMeasurementsChanged(const platform::Ref& ref);
void notifyDamageItemsChanged(const platform::Ref& ref);

// Every line item of the assessment, through the controller of that id (read, not watched).
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<LineItem>>> loadAllAssessmentLineItems(
    platform::Ref ref, const std::string& assessmentId);
inline const auto allAssessmentLineItemsProvider =
    platform::FutureProviderFamily<std::vector<std::shared_ptr<LineItem>>, std::string>(
        "allAssessmentLineItemsProvider",
        [](platform::Ref& ref, const std::string& id) { return loadAllAssessmentLineItems(ref, id); });

// The damage items of every image of the assessment by group key: the image's trimmed location, else its name,
// else its description, else its id. Images with the same key add to one list; a failing image is logged and
// skipped. Recomputed on every change of the controller's state.
using DamageItemsByGroup = std::map<std::string, std::vector<std::shared_ptr<DamageItem>>>;
[[nodiscard]] platform::Future<DamageItemsByGroup> loadAllAssessmentDamageItems(platform::Ref ref,
                                                                                std::string assessmentId);
inline const auto allAssessmentDamageItemsProvider = platform::FutureProviderFamily<DamageItemsByGroup, std::string>(
    "allAssessmentDamageItemsProvider",
    [](platform::Ref& ref, const std::string& id) { return loadAllAssessmentDamageItems(ref, id); });

// The images client on the current HTTP client; kept.
[[nodiscard]] platform::Future<std::shared_ptr<AssessmentImagesApi>> loadAssessmentImagesApi(platform::Ref ref);
inline const auto assessmentImagesApiProvider = platform::FutureProvider<std::shared_ptr<AssessmentImagesApi>>(
    "assessmentImagesApiProvider", [](platform::Ref& ref) { return loadAssessmentImagesApi(ref); });

}  // namespace tessarel
