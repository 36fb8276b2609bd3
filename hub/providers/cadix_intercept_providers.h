#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/proposals/cadix_intercept_records.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixInterceptApi;

// A project's automation dials, hold points and standing overrides, by project id, in reply order. Fetched when
// first watched and kept for the life of the container (never auto-disposed); fetched again after every change of an
// intercept (the change hub) or when the shared HTTP client is replaced. Writers never patch a list in place.
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixAutomationDial>, std::string>
    cadixAutomationDialsProvider;
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixHoldPoint>, std::string> cadixHoldPointsProvider;
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixOverride>, std::string> cadixOverridesProvider;

// The intercept client over the shared HTTP client, rebuilt with it. Read once per write.
extern const tessarel::platform::FutureProvider<std::shared_ptr<CadixInterceptApi>> cadixInterceptApiProvider;

// The writes of the intercept section. Each fails with the client's error and then publishes nothing; on success it
// logs and publishes what it changed, so the lists reload from the server. The container must outlive them.

// The dial changed.
[[nodiscard]] tessarel::platform::Future<void> putAutomationDial(tessarel::platform::ProviderContainer& container,
                                                                 std::string projectId, std::string jobKey,
                                                                 CadixAutomationLevel level, std::int64_t limitCents);
// The hold point changed; gives the new id ("" when the reply names none).
[[nodiscard]] tessarel::platform::Future<std::string> createHoldPoint(tessarel::platform::ProviderContainer& container,
                                                                      std::string projectId, std::string subjectType,
                                                                      std::string subjectKey, std::string reason);
// The override changed; gives the new id.
[[nodiscard]] tessarel::platform::Future<std::string> createProjectOverride(
    tessarel::platform::ProviderContainer& container, std::string projectId, std::string premiseText,
    std::string structuredPremise, std::string scope);
// The releases remove their intercept and requeue the proposals it held (so the attention feeds and the awaiting
// counts follow); they give the number of drafts that wait for the user again.
[[nodiscard]] tessarel::platform::Future<std::int64_t> releaseHoldPoint(
    tessarel::platform::ProviderContainer& container, std::string projectId, std::string holdPointId);
[[nodiscard]] tessarel::platform::Future<std::int64_t> releaseProjectOverride(
    tessarel::platform::ProviderContainer& container, std::string projectId, std::string overrideId);

}  // namespace cadix
