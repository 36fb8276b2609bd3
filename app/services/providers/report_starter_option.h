#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/report_controller.h"
#include "app/services/providers/system_report_styles_provider.h"
#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/ref.h"

namespace tessarel {

class Assessment;
struct ReportStyle;
struct ReportTemplate;

// Where a new report starts: a saved template, a system style, or neither (the blank option).
struct ReportStarterOption {
  std::shared_ptr<const ReportTemplate> reportTemplate;
  std::shared_ptr<const ReportStyle> style;

  [[nodiscard]] bool isBlank() const { return !reportTemplate && !style; }
  // The template's id, else the style's name, else "blank".
  [[nodiscard]] std::string id() const;
  // The title, else the name; "Blank report".
  [[nodiscard]] std::string title() const;
  [[nodiscard]] std::string description() const;
  // The template's or the style's sections; none for none and for the blank option.
  [[nodiscard]] std::optional<std::size_t> sectionCount() const;
  // "Saved template", "Built-in", "Empty".
  [[nodiscard]] std::string kindTag() const;
};

// What the new-report dialog ends with. `name` is trimmed and may be empty.
struct ReportCreationChoice {
  ReportStarterOption option;
  std::string name;
  std::shared_ptr<Assessment> assessment;
};

// What the hub creates from a choice: the name (none when empty), the template's id, its name as the style (else
// the style's name), its render template (else the style's), the given logo, and the status left as it defaults.
[[nodiscard]] NewReportFields newReportFieldsFor(const ReportCreationChoice& choice,
                                                 std::optional<std::string> brandLogoId);

// One option per saved template, then one per system style, then the blank option; fails with the first failure of
// either list and follows both. Disposed when unwatched.
[[nodiscard]] platform::Future<std::vector<ReportStarterOption>> loadReportStarterOptions(platform::Ref ref);
extern const platform::FutureProvider<std::vector<ReportStarterOption>> reportStarterOptionsProvider;

}  // namespace tessarel
