/*
 * Holds at most one anchored edit per report id; an entry starts as none and outlives its watchers
 * through autoDispose(false).
 */
#include "app/services/providers/report_edit_scope_provider.h"

namespace tessarel {

const platform::StateProviderFamily<std::optional<ReportAnchoredEdit>, std::string> reportEditScopeProvider =
    platform::StateProviderFamily<std::optional<ReportAnchoredEdit>, std::string>(
        "reportEditScopeProvider",
        [](platform::Ref&, const std::string&) { return std::optional<ReportAnchoredEdit>(); })
        .autoDispose(false);

}  // namespace tessarel
