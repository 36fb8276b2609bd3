#pragma once

#include <optional>
#include <string>

#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"

namespace tessarel {

// The anchored edit of a report template (by id) that the agent has not written yet, or none. Until the template
// document view brings its own, a plain holder that the template chat clears.
inline const auto reportTemplateEditScopeProvider =
    platform::StateProviderFamily<std::optional<ReportTemplateAnchoredEdit>, std::string>(
        "reportTemplateEditScopeProvider",
        [](platform::Ref&, const std::string&) { return std::optional<ReportTemplateAnchoredEdit>(); })
        .autoDispose(false);

}  // namespace tessarel
