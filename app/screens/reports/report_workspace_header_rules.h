#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tessarel {

class DateTime;
class Report;

// Below this width the workspace takes the mobile layout.
inline constexpr int kReportMobileBreakpoint = 768;

// What the desktop header shows at a width: the Report/Settings tabs (else the "Report navigation" menu), the
// status chip and the saved chip.
struct ReportHeaderChrome {
  bool tabs = false;
  bool statusChip = false;
  bool savedChip = false;

  bool operator==(const ReportHeaderChrome&) const = default;
};

[[nodiscard]] ReportHeaderChrome reportHeaderChromeFor(int width);
[[nodiscard]] bool isMobileReportLayout(int width);

// "Generating", "Needs attention", "Ready" or "Draft", by the report's display status.
[[nodiscard]] std::string reportStatusLabel(const Report& report);
// "Saved just now" under a minute (a time ahead of now too), "Saved <n>m ago" to 59 minutes, else "Saved".
[[nodiscard]] std::string reportSavedLabel(const std::optional<DateTime>& savedAt, std::int64_t nowMicroseconds);
// The report's trimmed name, else its assessment's, else "Untitled report".
[[nodiscard]] std::string reportDisplayName(const Report* report);
// "Assessments / <name> / Reports" under a named assessment, else "Reports".
[[nodiscard]] std::string reportBreadcrumb(const Report& report);

}  // namespace tessarel
