/*
 * Turns the dashboard's figures into the texts of its summary cards, its stats error and its
 * version line. The functions touch no widgets and keep no state, so a caller asks again whenever
 * its figures change.
 */
#include "app/screens/dashboard/dashboard_stat_cards.h"

#include <cstdint>

#include "app/services/providers/dashboard_stats.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {
namespace {

constexpr const char* kFromLastMonth = " from last month";

// The minus sign comes with the number, so only the plus is added: 12 against 15 gives "-3 from
// last month", and equal months give "+0 from last month", still positive.
StatCardContent countCard(std::string title, std::int64_t thisMonth, std::int64_t lastMonth) {
  const std::int64_t difference = thisMonth - lastMonth;
  const bool positive = difference >= 0;
  return StatCardContent{.title = std::move(title),
                         .value = std::to_string(thisMonth),
                         .change = (positive ? "+" : "") + std::to_string(difference) + kFromLastMonth,
                         .positive = positive};
}

}  // namespace

std::array<StatCardContent, 3> dashboardCountCards(const DashboardStats& stats) {
  return {countCard("Assessments", stats.assessmentsThisMonth, stats.assessmentsLastMonth),
          countCard("Line Items", stats.lineItemsThisMonth, stats.lineItemsLastMonth),
          countCard("Files & Images", stats.filesImagesThisMonth, stats.filesImagesLastMonth)};
}

StatCardContent dashboardWorkingHoursCard(const platform::AsyncValue<DashboardWorkingHours>& hours) {
  StatCardContent card{.title = "Time Created by Tuvo"};
  // An error counts only once no reload is running. During a retry the card shows the earlier
  // figures if there are any, else "Calculating…".
  if (hours.hasError() && !hours.isLoading()) {
    card.value = "--h";
    card.change = "Unavailable";
    return card;
  }
  // A refresh keeps showing the figures it replaces.
  if (!hours.hasValue()) {
    card.value = "…";
    card.change = "Calculating…";
    card.loading = true;
    return card;
  }
  const DashboardWorkingHours& figures = *hours.value();
  const double difference = figures.workingHoursThisMonth - figures.workingHoursLastMonth;
  // The direction is taken from the unrounded difference. 40.0 against 37.5 hours gives "40.0h"
  // and "+2.5h from last month".
  card.positive = difference >= 0;
  card.value = formatFixed(figures.workingHoursThisMonth, 1) + "h";
  card.change = (card.positive ? "+" : "") + formatFixed(difference, 1) + "h" + kFromLastMonth;
  return card;
}

std::string dashboardStatsErrorText(const platform::AsyncError& error) {
  return "Error loading stats: " + error.message();
}

bool showsInlineVersion(const std::string& version, int windowWidth) {
  // The bound is exclusive: a window 1399 wide shows the line, one 1400 wide does not.
  return !version.empty() && windowWidth < kSidebarNavMinWidth;
}

std::string dashboardVersionLine(const std::string& version) { return "Version " + version; }

}  // namespace tessarel
