#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/processing_status.h"
#include "shared/src/theme/color.h"
#include "shared/src/utils/civil_date.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
class LineItem;
class User;
struct AppSemanticColors;
}  // namespace tessarel

// The flow timeline's entries and texts: dated issues by local calendar day, the day captions and the card's date,
// name and colour rules. Days are counted on the calendar (civil dates), never in 24-hour steps, so a day on which the
// clocks change is still one day. Toolkit-free.
namespace cadix {

struct TimelineEntry {
  std::shared_ptr<tessarel::LineItem> issue;
  tessarel::CivilDate day;  // the local date of the anchor
  bool isFirstOfDay = false;
};

// The start, else the end; none without either.
[[nodiscard]] std::optional<tessarel::DateTime> timelineAnchor(const tessarel::LineItem& issue);

// The issues with a start or an end (with `rootsOnly`, only those without a parent), earliest anchor first, those of
// one anchor in the order received.
[[nodiscard]] std::vector<TimelineEntry> buildTimelineEntries(
    const std::vector<std::shared_ptr<tessarel::LineItem>>& issues, bool rootsOnly);

// "Today", "Tomorrow", "Yesterday", else the day's weekday, "Monday" … "Sunday".
[[nodiscard]] std::string formatGroupPrimary(const tessarel::CivilDate& day, const tessarel::CivilDate& today);
// "Mar 5, 2025".
[[nodiscard]] std::string formatGroupSecondary(const tessarel::CivilDate& day);

enum class TimelineDayTone { past, today, future };
[[nodiscard]] TimelineDayTone timelineDayTone(const tessarel::CivilDate& day, const tessarel::CivilDate& today);

// Local dates: nothing for neither, "Mar 3" for one of them or both on one day, else "Mar 3 → Mar 5".
[[nodiscard]] std::string formatTimelineDateRange(const std::optional<tessarel::DateTime>& start,
                                                  const std::optional<tessarel::DateTime>& end);

// SPRINT, EPIC, FEATURE or STORY in any case; a milestone shows its dates.
[[nodiscard]] bool isTimelineContainerType(const std::optional<std::string>& type);

// First and last name, each trimmed, joined by a space and trimmed; "Unknown" when that is empty (no e-mail fallback).
[[nodiscard]] std::string timelineUserName(const tessarel::User* user);

// Blue for work under way or in review, emerald for done, amber for queued, indigo for the backlog, gray otherwise.
[[nodiscard]] tessarel::Color flowStatusColor(std::optional<tessarel::ProcessingStatus> status,
                                              const tessarel::AppSemanticColors& palette);

}  // namespace cadix
