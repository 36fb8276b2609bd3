/*
 * Turns a report's date, status and assessment into the words on its card, with a tone in place of
 * a colour so that no theme is needed. The three functions share no state and depend on their
 * arguments, apart from the local time zone used for older dates.
 */
#include "app/screens/reports/report_card_text.h"

#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {

std::string formatReportRelativeDate(const DateTime& time, const DateTime& now) {
  return relativeDaysText(time, now, "today", "yesterday");
}

ReportStatusPillLook reportStatusPill(ProcessingStatus status) {
  using S = ProcessingStatus;
  using T = ReportPillTone;
  // Several statuses share one label: queued, indexing and summarizing, for example, all read
  // "Processing". A status added to the enum reads "Draft" until it gets a case here.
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
  // Checked from the outside in, as the assessment and its name may each be missing. An empty name
  // with id "42" gives "Report #42"; a missing id leaves "Report #".
  if (report.assessment && report.assessment->name && !report.assessment->name->empty()) {
    return *report.assessment->name;
  }
  return "Report #" + report.id.value_or("");
}

}  // namespace tessarel
