#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/ref.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

struct ReportStyle;

// Every report style, in the server's order, through the signed-in user's client; a failing client or list fails.
// Main loop only; `container` outlives the call.
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<ReportStyle>>> loadReportStyles(
    platform::ProviderContainer& container);

// The report styles whose source is exactly "system" (case and all), in the server's order; a failing client or list
// is the provider's error. Disposed when unwatched.
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<ReportStyle>>> loadSystemReportStyles(platform::Ref ref);
extern const platform::FutureProvider<std::vector<std::shared_ptr<ReportStyle>>> systemReportStylesProvider;

}  // namespace tessarel
