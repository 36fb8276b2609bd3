#pragma once

#include <optional>
#include <string>

#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"

namespace tessarel {

// The anchored edit of a report template (by id) pinned for the agent and not written yet, or none. Kept while the
// application runs: the template body pins it, the template chat clears it once the block is edited.
extern const platform::StateProviderFamily<std::optional<ReportTemplateAnchoredEdit>, std::string>
    reportTemplateEditScopeProvider;

}  // namespace tessarel
