#include "app/screens/reports/report_card_text.h"

#include <glib.h>

#include <cstdint>

#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
namespace {

constexpr std::int64_t kMicrosPerDay = 86'400'000'000;

std::string localDayMonthYear(const DateTime& time) {
  const std::int64_t micros = time.microsecondsSinceEpoch();
  const std::int64_t seconds = micros / 1'000'000 - (micros % 1'000'000 < 0 ? 1 : 0);
  GDateTime* local = g_date_time_new_from_unix_local(seconds);
  if (!local) return {};
  std::string text = std::to_string(g_date_time_get_day_of_month(local)) + "/" +
                     std::to_string(g_date_time_get_month(local)) + "/" + std::to_string(g_date_time_get_year(local));
  g_date_time_unref(local);
  return text;
}

}  // namespace

std::string formatReportRelativeDate(const DateTime& time, const DateTime& now) {
  // Integer division truncates toward zero, as the days are counted.
  const std::int64_t days = (now.microsecondsSinceEpoch() - time.microsecondsSinceEpoch()) / kMicrosPerDay;
  if (days == 0) return "today";
  if (days == 1) return "yesterday";
  if (days < 7) return std::to_string(days) + "d ago";
  return localDayMonthYear(time);
}

ReportStatusPillLook reportStatusPill(ProcessingStatus status) {
  using S = ProcessingStatus;
  using T = ReportPillTone;
  switch (status) {
    case S::succeeded:
    case S::itemExisted:
      return {"Completed", T::green};
    case S::approved:
      return {"Approved", T::green};
    case S::inProgress:
    case S::queued:
    case S::inPreProcessing:
    case S::indexing:
    case S::summarizing:
    case S::preprocessed:
      return {"Processing", T::violet};
    case S::underReview:
      return {"Under Review", T::violet};
    case S::errored:
      return {"Failed", T::error};
    case S::rejected:
      return {"Rejected", T::error};
    case S::published:
      return {"Published", T::blue};
    case S::submitted:
      return {"Submitted", T::blue};
    case S::cancelled:
      return {"Cancelled", T::muted};
    case S::expired:
      return {"Expired", T::muted};
    case S::archived:
      return {"Archived", T::muted};
    default:
      return {"Draft", T::muted};
  }
}

std::string reportCardSubtitle(const Report& report) {
  if (report.assessment && report.assessment->name && !report.assessment->name->empty()) {
    return *report.assessment->name;
  }
  return "Report #" + report.id.value_or("");
}

}  // namespace tessarel
