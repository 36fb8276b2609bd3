/*
 * Turns saved templates and system styles into one list of starting points for a new report, and
 * the chosen one into creation fields. An option's kind follows from which of its two pointers is
 * set: the methods test the template first, then the style, and take neither as blank.
 * newReportFieldsFor reads the same pointers in the same order, so an option's texts and its
 * request agree.
 */
#include "app/services/providers/report_starter_option.h"

#include <utility>

#include "app/services/api/reports_api.h"
#include "app/services/providers/report_library_providers.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/report_template.h"

namespace tessarel {
namespace {

// Zero becomes none, so a template without sections has no count to show: 0 gives none, 3 gives 3.
std::optional<std::size_t> countOrNone(std::size_t count) {
  if (count == 0) return std::nullopt;
  return count;
}

// Returns a reference to one of its arguments, so both must outlive its use; the callers pass
// model fields and copy the result into their return value.
const std::string& firstNotEmpty(const std::string& preferred, const std::string& fallback) {
  return preferred.empty() ? fallback : preferred;
}

}  // namespace

std::string ReportStarterOption::id() const {
  if (reportTemplate) return reportTemplate->id;
  if (style) return style->name;
  return "blank";
}

std::string ReportStarterOption::title() const {
  if (reportTemplate) return firstNotEmpty(reportTemplate->title, reportTemplate->name);
  if (style) return firstNotEmpty(style->title, style->name);
  return "Blank report";
}

std::string ReportStarterOption::description() const {
  if (reportTemplate) {
    return reportTemplate->description.empty() ? "Your saved template, copied complete with its layout and wording."
                                               : reportTemplate->description;
  }
  if (style) {
    return style->description.empty() ? "Standard section structure for this kind of report." : style->description;
  }
  return "An empty document. Add your own headings and sections as you go.";
}

std::optional<std::size_t> ReportStarterOption::sectionCount() const {
  if (reportTemplate) return countOrNone(reportTemplate->sections.size());
  if (style) return countOrNone(style->sections.size());
  return std::nullopt;
}

std::string ReportStarterOption::kindTag() const {
  if (reportTemplate) return "Saved template";
  if (style) return "Built-in";
  return "Empty";
}

// With an empty name and a template of id "t1" and name "audit", `name` stays unset, `templateId`
// is "t1" and `reportStyle` is "audit"; a style named "brief" sets `reportStyle` to "brief" and no
// `templateId`.
NewReportFields newReportFieldsFor(const ReportCreationChoice& choice, std::optional<std::string> brandLogoId) {
  NewReportFields fields;
  if (!choice.name.empty()) fields.name = choice.name;
  if (const auto& chosen = choice.option.reportTemplate) {
    fields.templateId = chosen->id;
    fields.reportStyle = chosen->name;
    fields.renderTemplate = chosen->renderTemplate;
  } else if (const auto& style = choice.option.style) {
    fields.reportStyle = style->name;
    fields.renderTemplate = style->renderTemplate;
  }
  fields.brandLogoId = std::move(brandLogoId);
  return fields;
}

platform::Future<std::vector<ReportStarterOption>> loadReportStarterOptions(platform::Ref ref) {
  // Both lists are watched before the first await, so the styles are followed even when the
  // templates fail.
  auto templatesLoad = ref.watchFuture(reportTemplatesProvider);
  auto stylesLoad = ref.watchFuture(systemReportStylesProvider);
  const std::vector<std::shared_ptr<ReportTemplate>> templates = co_await templatesLoad;
  const std::vector<std::shared_ptr<ReportStyle>> styles = co_await stylesLoad;
  std::vector<ReportStarterOption> options;
  for (const std::shared_ptr<ReportTemplate>& saved : templates) {
    // A null template is skipped, as an option holding neither pointer would pass for the blank
    // one.
    if (saved) options.push_back(ReportStarterOption{saved, nullptr});
  }
  for (const std::shared_ptr<ReportStyle>& style : styles) options.push_back(ReportStarterOption{nullptr, style});
  // Added unconditionally, so a successful load never gives an empty list: 2 templates and 3
  // styles make 6 options.
  options.push_back(ReportStarterOption{});
  co_return options;
}

const platform::FutureProvider<std::vector<ReportStarterOption>> reportStarterOptionsProvider =
    platform::FutureProvider<std::vector<ReportStarterOption>>("reportStarterOptionsProvider", [](platform::Ref& ref) {
      return loadReportStarterOptions(ref);
    }).autoDispose();

}  // namespace tessarel
