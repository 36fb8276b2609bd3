#pragma once

#include <array>
#include <string>

#include "platform/state/async_value.h"

namespace tessarel {

struct DashboardStats;
struct DashboardWorkingHours;

// What one summary card shows; the view picks the icon and accent by its place.
struct StatCardContent {
  std::string title;
  std::string value;
  std::string change;
  // A difference of 0 or more: trending up in emerald, else trending down in the error colour.
  bool positive = true;
  bool loading = false;

  friend bool operator==(const StatCardContent&, const StatCardContent&) = default;
};

// "Assessments", "Line Items" and "Files & Images": this month's count and "+3 from last month" / "-3 from last
// month".
[[nodiscard]] std::array<StatCardContent, 3> dashboardCountCards(const DashboardStats& stats);
// "Time Created by Tuvo": "12.5h" and "+2.5h from last month"; while loading "…" and "Calculating…"; after a
// failure "--h" and "Unavailable" (both positive).
[[nodiscard]] StatCardContent dashboardWorkingHoursCard(const platform::AsyncValue<DashboardWorkingHours>& hours);
// "Error loading stats: " and the error's text.
[[nodiscard]] std::string dashboardStatsErrorText(const platform::AsyncError& error);

// "Version <v>" appears in the page itself only when the version is known and the window has no sidebar (narrower
// than 1400 px).
inline constexpr int kSidebarNavMinWidth = 1400;
[[nodiscard]] bool showsInlineVersion(const std::string& version, int windowWidth);
[[nodiscard]] std::string dashboardVersionLine(const std::string& version);

}  // namespace tessarel
