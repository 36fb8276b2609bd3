#pragma once

#include <string>

#include "platform/json/json_reader.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace cadix {

// A project's daily logs, by project id: the reply's array as it stands until the daily-log section brings its
// entry record. Loaded on first watch; the stores that change a log's files invalidate it, so it reloads when next
// read. Kept for the life of the program.
extern const tessarel::platform::FutureProviderFamily<tessarel::Json, std::string> cadixDailyLogsProvider;

}  // namespace cadix
