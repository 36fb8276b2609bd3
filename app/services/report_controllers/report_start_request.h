#pragma once

#include <memory>
#include <string>

#include "app/services/providers/report_starter_option.h"
#include "platform/async/future.h"

namespace tessarel {

class HttpClientWrapper;
class Report;

// Starts an empty report from a starting point: the blank option writes `blankBody` as the report's content; a saved
// template or a system style is applied by the backend. Completes with the report as the backend returned it.
[[nodiscard]] platform::Future<Report> startReport(std::shared_ptr<HttpClientWrapper> client, std::string reportId,
                                                   ReportStarterOption option, std::string blankBody);

}  // namespace tessarel
