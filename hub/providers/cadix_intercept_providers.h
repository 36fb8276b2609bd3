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
// first watched and kept for the life of the container (never auto-disposed); fetched again only after a write
// below invalidates it or when the shared HTTP client is replaced. Writers never patch a list in place.
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixAutomationDial>, std::string>
    cadixAutomationDialsProvider;
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixHoldPoint>, std::string> cadixHoldPointsProvider;
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixOverride>, std::string> cadixOverridesProvider;

// The intercept client over the shared HTTP client, rebuilt with it. Read once per write.
extern const tessarel::platform::FutureProvider<std::shared_ptr<CadixInterceptApi>> cadixInterceptApiProvider;

// The writes of the intercept section. Each fails with the client's error and then invalidates nothing; on success
// it logs and invalidates what it changed, so the lists reload from the server. The container must outlive them.

// Invalidates the project's dials.
[[nodiscard]] tessarel::platform::Future<void> putAutomationDial(tessarel::platform::ProviderContainer& container,
                                                                 std::string projectId, std::string jobKey,
                                                                 CadixAutomationLevel level, std::int64_t limitCents);
// Invalidates the project's hold points; gives the new id ("" when the reply names none).
[[nodiscard]] tessarel::platform::Future<std::string> createHoldPoint(tessarel::platform::ProviderContainer& container,
                                                                      std::string projectId, std::string subjectType,
                                                                      std::string subjectKey, std::string reason);
// Invalidates the project's overrides and the count of active ones; gives the new id.
[[nodiscard]] tessarel::platform::Future<std::string> createProjectOverride(
    tessarel::platform::ProviderContainer& container, std::string projectId, std::string premiseText,
    std::string structuredPremise, std::string scope);
// The releases invalidate their list (overrides also their count), then refreshDecisionQueue; they give the number
// of drafts that wait for the user again.
[[nodiscard]] tessarel::platform::Future<std::int64_t> releaseHoldPoint(
    tessarel::platform::ProviderContainer& container, std::string projectId, std::string holdPointId);
[[nodiscard]] tessarel::platform::Future<std::int64_t> releaseProjectOverride(
    tessarel::platform::ProviderContainer& container, std::string projectId, std::string overrideId);

// For my queue, then the team's: the project's attention feed, then the portfolio's; then the awaiting counts.
void refreshDecisionQueue(tessarel::platform::ProviderContainer& container,
                          const std::optional<std::string>& projectId);

}  // namespace cadix
