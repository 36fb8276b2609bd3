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
extern const platform::StateProvider<int> reportTemplatesVersionProvider;
extern const platform::StateProvider<int> reportSnippetsVersionProvider;

[[nodiscard]] platform::Future<std::vector<std::shared_ptr<ReportTemplate>>> loadReportTemplates(platform::Ref ref);
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<RenderTemplateInfo>>> loadRenderTemplates(platform::Ref ref);
[[nodiscard]] platform::Future<ReportSnippetLibrary> loadReportSnippets(platform::Ref ref);

extern const platform::FutureProvider<std::vector<std::shared_ptr<ReportTemplate>>> reportTemplatesProvider;
extern const platform::FutureProvider<std::vector<std::shared_ptr<RenderTemplateInfo>>> renderTemplatesProvider;
extern const platform::FutureProvider<ReportSnippetLibrary> reportSnippetsProvider;

}  // namespace tessarel
