/*
 * Holds at most one document task per report id, starting at none and, with autoDispose(false),
 * kept while nothing watches it.
 */
#include "app/services/providers/report_document_task_provider.h"

namespace tessarel {

const platform::StateProviderFamily<std::optional<ReportDocumentTask>, std::string> reportDocumentTaskProvider =
    platform::StateProviderFamily<std::optional<ReportDocumentTask>, std::string>(
        "reportDocumentTaskProvider",
        [](platform::Ref&, const std::string&) { return std::optional<ReportDocumentTask>(); })
        .autoDispose(false);

}  // namespace tessarel
