#pragma once

#include <optional>
#include <string>

#include "hub/shared/cadix/cadix_theme.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/utils/civil_date.h"
#include "shared/src/utils/date_time.h"

// The texts the day rail shows, as pure functions of the days and the task, so that a table checks them without a
// window.
namespace cadix {

// "4 Mar": the day of the month without a leading zero and the month's abbreviation.
[[nodiscard]] std::string dayRailDayText(const tessarel::CivilDate& day);
// "4 Mar – 6 Mar": the day before `anchor` to the day after it.
[[nodiscard]] std::string dayRailRangeText(const tessarel::CivilDate& anchor);
// "Yesterday · 4 Mar", "Today · 5 Mar", "Tomorrow · 6 Mar", else the weekday: "Mon · 2 Mar".
[[nodiscard]] std::string dayRailColumnTitle(const tessarel::CivilDate& day, const tessarel::CivilDate& today);
// "Nothing scheduled." after today, "No recorded tasks." today and before.
[[nodiscard]] std::string dayRailEmptyText(const tessarel::CivilDate& day, const tessarel::CivilDate& today);
// "Log work for this day" before today, "Add task for today", "Add task for this day" after today.
[[nodiscard]] std::string dayRailAddLabel(const tessarel::CivilDate& day, const tessarel::CivilDate& today);
// "09:30" on the local 24-hour clock, "—" without a time.
[[nodiscard]] std::string dayRailTimeText(const std::optional<tessarel::DateTime>& time);
// "2026-03-04": the day the capture sheet is opened with.
[[nodiscard]] std::string dayRailDateIso(const tessarel::CivilDate& day);

struct StatusChipLook {
  std::string label;
  CadixChipVariant variant;

  friend bool operator==(const StatusChipLook&, const StatusChipLook&) = default;
};

// The chip of a rail row's status: "TODAY", "IN PROGRESS", "DONE", "CLOSED", "REJECTED", "REVIEW", "BACKLOG", else
// "OPEN" ("ERRORED" and no status included).
[[nodiscard]] StatusChipLook overviewStatusChip(std::optional<tessarel::ProcessingStatus> status);

}  // namespace cadix
