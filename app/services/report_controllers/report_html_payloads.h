#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

struct HtmlRenderPayload;

// What the authored previews of a report and of a report template render, read through the signed-in user's
// client of `container`, which must outlive the future. The REST clients' errors pass through. Main loop only.

// The report's payload with its brand logo's source (none when the report shows no logo or it cannot be read).
[[nodiscard]] platform::Future<std::shared_ptr<const HtmlRenderPayload>> fetchReportHtmlPayload(
    platform::ProviderContainer* container, std::string reportId);
[[nodiscard]] platform::Future<std::shared_ptr<const HtmlRenderPayload>> fetchReportTemplateHtmlPayload(
    platform::ProviderContainer* container, std::string templateId);

}  // namespace tessarel
