#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {
class HttpClientWrapper;
}

namespace cadix {

// GET "/go-api/pm/projects/{pid}/daily-logs", "listPMDailyLogs", the id as one encoded segment: the reply's array
// of daily-log objects as it stands (the entry record is not read here yet). A reply that is no array is the
// reader's JsonTypeError.
[[nodiscard]] tessarel::platform::Future<tessarel::Json> fetchDailyLogs(
    std::shared_ptr<tessarel::HttpClientWrapper> client, std::string projectId);

}  // namespace cadix
