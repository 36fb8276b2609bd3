#pragma once

#include <string>
#include <vector>

#include "hub/models/cadix_daily_log.h"
#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// A project's site diary, by project id: its entries latest first. Loaded on first watch with the current HTTP client
// (a new client reloads it) and kept until invalidated: the entry form after a save, the section after a delete and
// the daily-log attachment store after a file change invalidate it. Kept for the life of the program.
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixDailyLog>, std::string> cadixDailyLogsProvider;

// Deletes an entry with the container's current HTTP client, logs it and reloads the project's diary; a failure is
// the client's error, raised with the list as it was. Runs in the application's saves scope, so a section that goes
// meanwhile cancels neither the request nor the reload. Main loop only.
[[nodiscard]] tessarel::platform::Future<void> deleteDailyLogEntry(tessarel::platform::ProviderContainer& container,
                                                                   std::string projectId, std::string entryId);

}  // namespace cadix
