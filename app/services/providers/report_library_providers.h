#pragma once

#include <memory>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/ref.h"
#include "platform/state/state_provider.h"
#include "shared/src/models/report_snippet.h"
#include "shared/src/models/report_template.h"

namespace tessarel {

// What the template and snippet screens read. Whoever saves, deletes or changes the default of a template or a
// snippet increments the matching version, and the watching lists fetch again; each list also fetches again when
// the signed-in user's HTTP client changes.

// Kept alive, so the count survives while no list is watched.
inline const auto reportTemplatesVersionProvider =
    platform::StateProvider<int>("reportTemplatesVersionProvider", [](platform::Ref&) { return 0; });
inline const auto reportSnippetsVersionProvider =
    platform::StateProvider<int>("reportSnippetsVersionProvider", [](platform::Ref&) { return 0; });

[[nodiscard]] platform::Future<std::vector<std::shared_ptr<ReportTemplate>>> loadReportTemplates(platform::Ref ref);
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<RenderTemplateInfo>>> loadRenderTemplates(platform::Ref ref);
[[nodiscard]] platform::Future<ReportSnippetLibrary> loadReportSnippets(platform::Ref ref);

inline const auto reportTemplatesProvider =
    platform::FutureProvider<std::vector<std::shared_ptr<ReportTemplate>>>(
        "reportTemplatesProvider", [](platform::Ref& ref) { return loadReportTemplates(ref); })
        .autoDispose();
inline const auto renderTemplatesProvider =
    platform::FutureProvider<std::vector<std::shared_ptr<RenderTemplateInfo>>>(
        "renderTemplatesProvider", [](platform::Ref& ref) { return loadRenderTemplates(ref); })
        .autoDispose();
inline const auto reportSnippetsProvider =
    platform::FutureProvider<ReportSnippetLibrary>("reportSnippetsProvider", [](platform::Ref& ref) {
      return loadReportSnippets(ref);
    }).autoDispose();

}  // namespace tessarel
