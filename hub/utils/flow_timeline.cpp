/*
 * Orders issues by date for a timeline and supplies the texts, tones and colours shown with them.
 * Each issue is placed by one anchor time, sorted as an instant and then grouped by its local
 * calendar day. The day headings are relative to a today passed in by the caller, so nothing here
 * reads the clock.
 */
#include "hub/utils/flow_timeline.h"

#include <algorithm>
#include <array>

#include "hub/utils/format_updated_at.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {

using tessarel::CivilDate;
using tessarel::ProcessingStatus;

// The end time stands in only when there is no start; an issue with neither has no place on the
// timeline.
std::optional<tessarel::DateTime> timelineAnchor(const tessarel::LineItem& issue) {
  return issue.timeStart ? issue.timeStart : issue.timeEnd;
}

// Null pointers and issues without an anchor are dropped, and with rootsOnly also those that have
// a parent. The anchor is kept beside each issue so the sort compares plain integers.
std::vector<TimelineEntry> buildTimelineEntries(const std::vector<std::shared_ptr<tessarel::LineItem>>& issues,
                                                bool rootsOnly) {
  struct Dated {
    std::shared_ptr<tessarel::LineItem> issue;
    std::int64_t anchor;
  };
  std::vector<Dated> dated;
  for (const std::shared_ptr<tessarel::LineItem>& issue : issues) {
    if (!issue || (rootsOnly && issue->parentLineItem)) continue;
    if (const std::optional<tessarel::DateTime> anchor = timelineAnchor(*issue)) {
      dated.push_back({issue, anchor->microsecondsSinceEpoch()});
    }
  }
  // Stable, so issues with the same anchor keep the order they came in.
  std::ranges::stable_sort(dated, {}, &Dated::anchor);
  std::vector<TimelineEntry> entries;
  entries.reserve(dated.size());
  for (Dated& each : dated) {
    // The day is read before the issue pointer is moved into the entry below; after the move it
    // could no longer be dereferenced.
    const CivilDate day = tessarel::localDate(*timelineAnchor(*each.issue));
    // Comparing with the last entry is enough because the list is sorted by time. Two issues on 3
    // March and one on 5 March get true, false, true.
    const bool first = entries.empty() || entries.back().day != day;
    entries.push_back({std::move(each.issue), day, first});
  }
  return entries;
}

// Only the days next to today get a relative name. Other days give just the weekday, which repeats
// every week, so formatGroupSecondary is needed to tell them apart.
std::string formatGroupPrimary(const CivilDate& day, const CivilDate& today) {
  switch (tessarel::daysBetween(today, day)) {
    case 0:
      return "Today";
    case 1:
      return "Tomorrow";
    case -1:
      return "Yesterday";
    default:
      break;
  }
  static constexpr std::array<const char*, 7> kWeekdays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                           "Friday", "Saturday", "Sunday"};
  // ISO weekdays run from 1 for Monday to 7 for Sunday, hence the shift by one into the array.
  return kWeekdays[static_cast<std::size_t>(tessarel::isoWeekday(day) - 1)];
}

std::string formatGroupSecondary(const CivilDate& day) {
  return tessarel::monthDayYearText(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                                    static_cast<int>(static_cast<unsigned>(day.day())));
}

TimelineDayTone timelineDayTone(const CivilDate& day, const CivilDate& today) {
  if (day == today) return TimelineDayTone::today;
  return day < today ? TimelineDayTone::past : TimelineDayTone::future;
}

std::string formatTimelineDateRange(const std::optional<tessarel::DateTime>& start,
                                    const std::optional<tessarel::DateTime>& end) {
  if (!start && !end) return {};
  if (!start || !end) return formatMonthDay(start ? *start : *end);
  // Compares local dates rather than instants, so 09:00 to 17:00 on one day shows a single date
  // and not a range.
  if (tessarel::localDate(*start) == tessarel::localDate(*end)) return formatMonthDay(*start);
  return formatMonthDay(*start) + " \u2192 " + formatMonthDay(*end);
}

bool isTimelineContainerType(const std::optional<std::string>& type) {
  if (!type) return false;
  // Lowercasing first lets "Epic" and "EPIC" match alike; the comparison covers the whole word, so
  // "epics" does not.
  const std::string lower = tessarel::lowerCaseAscii(*type);
  return lower == "sprint" || lower == "epic" || lower == "feature" || lower == "story";
}

std::string timelineUserName(const tessarel::User* user) {
  if (!user) return "Unknown";
  const std::string first = user->firstName.value_or("");
  const std::string last = user->lastName.value_or("");
  const std::string joined = std::string(tessarel::trimText(first)) + " " + std::string(tessarel::trimText(last));
  // The second trim removes the joining space when one name is missing: an empty first name and
  // "Lee" join as " Lee" and give "Lee". With both blank nothing is left, and the fallback
  // applies.
  const std::string name(tessarel::trimText(joined));
  return name.empty() ? "Unknown" : name;
}

tessarel::Color flowStatusColor(std::optional<ProcessingStatus> status, const tessarel::AppSemanticColors& palette) {
  if (!status) return palette.gray;
  switch (*status) {
    case ProcessingStatus::inProgress:
    case ProcessingStatus::underReview:
    case ProcessingStatus::submitted:
      return palette.blue;
    case ProcessingStatus::succeeded:
    case ProcessingStatus::approved:
      return palette.emerald;
    case ProcessingStatus::queued:
      return palette.amber;
    case ProcessingStatus::backlog:
      return palette.indigo;
    // Statuses not listed above share the gray of an unset status, so a status added to the enum
    // shows gray until it gets a case here.
    default:
      return palette.gray;
  }
}

}  // namespace cadix
