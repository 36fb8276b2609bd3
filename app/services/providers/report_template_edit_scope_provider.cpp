/*
 * Holds one pinned edit per template id, starting with none; with automatic disposal off, a pinned
 * edit survives while no view watches its entry.
 */
#include "app/services/providers/report_template_edit_scope_provider.h"

namespace tessarel {

const platform::StateProviderFamily<std::optional<ReportTemplateAnchoredEdit>, std::string>
    reportTemplateEditScopeProvider =
        platform::StateProviderFamily<std::optional<ReportTemplateAnchoredEdit>, std::string>(
            "reportTemplateEditScopeProvider",
            [](platform::Ref&, const std::string&) { return std::optional<ReportTemplateAnchoredEdit>(); })
            .autoDispose(false);

}  // namespace tessarel
