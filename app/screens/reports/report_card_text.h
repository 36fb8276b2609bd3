#pragma once

#include <string>

#include "shared/src/models/processing_status.h"

namespace tessarel {

class DateTime;
class Report;

// How old a report's last update reads on its card: the whole days from `time` to `now`, truncated toward zero;
// 0 "today", 1 "yesterday", other values under 7 "<n>d ago" (a time a day or more ahead gives "-1d ago"), from 7
// on the local date of `time` as day/month/year without leading zeros ("3/11/2025").
[[nodiscard]] std::string formatReportRelativeDate(const DateTime& time, const DateTime& now);

// The colour of a status pill, resolved against the theme by the card.
enum class ReportPillTone { green, violet, blue, error, muted };

struct ReportStatusPillLook {
  std::string label;
  ReportPillTone tone = ReportPillTone::muted;

  bool operator==(const ReportStatusPillLook&) const = default;
};

// The pill of a display status: "Completed", "Processing", "Failed", ... and "Draft" for every status it names not.
[[nodiscard]] ReportStatusPillLook reportStatusPill(ProcessingStatus status);

// The assessment's name when the report has an assessment with a name that is not empty, else "Report #<id>".
[[nodiscard]] std::string reportCardSubtitle(const Report& report);

}  // namespace tessarel
