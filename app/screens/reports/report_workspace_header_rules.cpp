/*
 * Decides which header parts fit a given width and words the report's status, save age, name and
 * breadcrumb. The save age is measured against a time the caller passes in. Names pass through one
 * trimming helper, so a missing name and a blank one both count as empty and give way to the next
 * choice.
 */
#include "app/screens/reports/report_workspace_header_rules.h"

#include "shared/src/models/assessment.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/models/report.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

constexpr int kTabsWidth = 810;
constexpr int kStatusChipWidth = 930;
constexpr int kSavedChipWidth = 1050;
constexpr std::int64_t kMicrosecondsPerMinute = 60'000'000;

std::string trimmedOrEmpty(const std::optional<std::string>& text) {
  return text ? std::string(trimText(*text)) : std::string();
}

std::string assessmentName(const Report& report) {
  return report.assessment ? trimmedOrEmpty(report.assessment->name) : std::string();
}

}  // namespace

ReportHeaderChrome reportHeaderChromeFor(int width) {
  // The limits rise from tabs to saved chip, so a wider header only adds parts: 800 shows none,
  // 930 the tabs and status chip, 1050 all three.
  return {.tabs = width >= kTabsWidth, .statusChip = width >= kStatusChipWidth, .savedChip = width >= kSavedChipWidth};
}

// A width equal to the breakpoint already counts as not mobile.
bool isMobileReportLayout(int width) { return width < kReportMobileBreakpoint; }

std::string reportStatusLabel(const Report& report) {
  switch (report.displayStatus()) {
    case ProcessingStatus::queued:
    case ProcessingStatus::inPreProcessing:
    case ProcessingStatus::inProgress:
      return "Generating";
    case ProcessingStatus::errored:
      return "Needs attention";
    case ProcessingStatus::succeeded:
    case ProcessingStatus::published:
    case ProcessingStatus::approved:
      return "Ready";
    // Any status not listed above reads as a draft, including one added to the enum later.
    default:
      return "Draft";
  }
}

std::string reportSavedLabel(const std::optional<DateTime>& savedAt, std::int64_t nowMicroseconds) {
  if (!savedAt) return "Saved";
  // Division drops the fraction: 59 seconds gives 0 and 119 seconds gives 1. A save time ahead of
  // now gives 0 or less, which also reads as just now.
  const std::int64_t minutes = (nowMicroseconds - savedAt->microsecondsSinceEpoch()) / kMicrosecondsPerMinute;
  if (minutes < 1) return "Saved just now";
  if (minutes < 60) return "Saved " + std::to_string(minutes) + "m ago";
  // From 60 minutes on the age is left out, giving the same text as an unknown save time.
  return "Saved";
}

std::string reportDisplayName(const Report* report) {
  if (!report) return "Untitled report";
  // The report's own name wins over the assessment's; one of only spaces is passed over.
  if (std::string name = trimmedOrEmpty(report->name); !name.empty()) return name;
  if (std::string name = assessmentName(*report); !name.empty()) return name;
  return "Untitled report";
}

std::string reportBreadcrumb(const Report& report) {
  const std::string name = assessmentName(report);
  return name.empty() ? "Reports" : "Assessments / " + name + " / Reports";
}

}  // namespace tessarel
