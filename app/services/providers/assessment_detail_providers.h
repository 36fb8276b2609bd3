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
extern const platform::StateProvider<int> measurementVersionProvider;
// Bumped by 1 whenever damage items changed; the workspace then refreshes the selection's damage items.
extern const platform::StateProvider<int> damageItemsVersionProvider;

void notifyMeasurementsChanged(const platform::Ref& ref);
void notifyDamageItemsChanged(const platform::Ref& ref);

// Every line item of the assessment, through the controller of that id (read, not watched).
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<LineItem>>> loadAllAssessmentLineItems(
    platform::Ref ref, const std::string& assessmentId);
extern const platform::FutureProviderFamily<std::vector<std::shared_ptr<LineItem>>, std::string>
    allAssessmentLineItemsProvider;

// The damage items of every image of the assessment by group key: the image's trimmed location, else its name,
// else its description, else its id. Images with the same key add to one list; a failing image is logged and
// skipped. Recomputed on every change of the controller's state.
using DamageItemsByGroup = std::map<std::string, std::vector<std::shared_ptr<DamageItem>>>;
[[nodiscard]] platform::Future<DamageItemsByGroup> loadAllAssessmentDamageItems(platform::Ref ref,
                                                                                std::string assessmentId);
extern const platform::FutureProviderFamily<DamageItemsByGroup, std::string> allAssessmentDamageItemsProvider;

// The images client on the current HTTP client; kept.
[[nodiscard]] platform::Future<std::shared_ptr<AssessmentImagesApi>> loadAssessmentImagesApi(platform::Ref ref);
extern const platform::FutureProvider<std::shared_ptr<AssessmentImagesApi>> assessmentImagesApiProvider;

}  // namespace tessarel
