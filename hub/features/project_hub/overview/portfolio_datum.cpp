/*
 * Reduces the project list, the day-rail tasks and today to the texts, tones and fractions that
 * the portfolio overview draws. One pass over the projects counts the active ones, those on a
 * contract programme and those with valid dates, and turns the first few valid ones into rows. The
 * chip, the empty text and the first two tiles follow from these counts, the last two tiles from
 * the tasks alone. Nothing is kept between calls, so the caller asks again whenever an input
 * changes.
 */
#include "hub/features/project_hub/overview/portfolio_datum.h"

#include <algorithm>
#include <cctype>

#include "hub/features/project_hub/flow/flow_functions.h"
#include "hub/features/project_hub/overview/programme_datum.h"
#include "hub/models/day_rail_task.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"

namespace cadix {
namespace {

using tessarel::Assessment;
using tessarel::CivilDate;

constexpr std::size_t kPortfolioShownRows = 5;
constexpr const char* kPortfolioNoValue = "\u2014";
constexpr const char* kPortfolioWorkLoading = "Scheduled work loading";

// Guards portfolioRowOf, which reads the commencement and the contract completion without a check
// of its own.
bool portfolioHasValidProgramme(const Assessment& project) {
  return usesContractProgramme(project) &&
         programmeDatumState(ProgrammeDates::of(project)) == ProgrammeDatumState::valid;
}

std::string portfolioDayText(const CivilDate& day) { return formatCadixDayYear(tessarel::localMidnight(day)); }

// Call it only for a project that portfolioHasValidProgramme accepts: both dates are dereferenced
// here, which is undefined when either is missing.
PortfolioProgrammeRow portfolioRowOf(const Assessment& project, const CivilDate& today) {
  const ProgrammeDates dates = ProgrammeDates::of(project);
  const CivilDate start = *dates.commencement;
  const CivilDate contract = *dates.contractCompletion;
  // The actual completion wins over the forecast and the forecast over the contract. With neither
  // of the first two the end is the contract date, so the delay is 0 and the row gets no chip.
  const CivilDate end = dates.actualCompletion.value_or(dates.forecastCompletion.value_or(contract));
  // Positive when the end falls after the contract date: contract 31 March and end 4 April give 4
  // and "+4 DAYS", end 28 March gives -3. std::to_string writes the minus but no plus, hence the
  // added "+" below.
  const int delay = tessarel::daysBetween(contract, end);
  const int length = tessarel::daysBetween(start, contract);
  PortfolioProgrammeRow row{.projectId = project.id.value_or(""),
                            .title = project.name.value_or(project.projectCode.value_or("Untitled project")),
                            .dates = portfolioDayText(start) + " \u2192 " + portfolioDayText(end),
                            .late = delay >= 1};
  if (delay >= 1) row.chip = StatusChipLook{"+" + std::to_string(delay) + " DAYS", CadixChipVariant::bad};
  if (delay < 0) row.chip = StatusChipLook{std::to_string(delay) + " DAYS", CadixChipVariant::ok};
  // Skips the division when both dates are the same day; the progress then stays 0. From 1 to 31
  // March is 30 days, so on 16 March it is 15 / 30 = 0.5. The clamp holds days before the start at
  // 0 and days past the contract date at 1.
  if (length > 0) {
    row.progress = std::clamp(static_cast<double>(tessarel::daysBetween(start, today)) / length, 0.0, 1.0);
  }
  return row;
}

}  // namespace

bool usesContractProgramme(const Assessment& project) {
  if (!project.operatingType) return true;
  std::string type = *project.operatingType;
  // std::toupper is undefined for a negative char other than EOF, so each byte goes through
  // unsigned char first.
  std::ranges::transform(type, type.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return type != "SOFTWARE";
}

int projectRegisterColumns(int width) {
  constexpr int kWidest = 380;
  constexpr int kGap = 16;
  // Width 0 gives 395 / 396 = 0 in integers; the floor of 1 leaves a grid a column count it can
  // divide by.
  return std::max(1, (width + kWidest + kGap - 1) / (kWidest + kGap));
}

std::string projectRegisterCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " PROJECT" : " PROJECTS");
}

PortfolioDatum portfolioDatum(const std::vector<std::shared_ptr<Assessment>>& projects,
                              const std::vector<DayRailTask>* tasks, const CivilDate& today) {
  std::size_t active = 0;
  std::size_t contractProgrammes = 0;
  std::size_t valid = 0;
  PortfolioDatum datum;
  for (const auto& project : projects) {
    if (!project) continue;
    if (!taskIsClosed(project->status)) ++active;
    if (usesContractProgramme(*project)) ++contractProgrammes;
    // A valid programme has already been counted as a contract one, so valid cannot exceed
    // contractProgrammes and the subtraction for the chip cannot wrap.
    if (!portfolioHasValidProgramme(*project)) continue;
    ++valid;
    // Only the rows stop at the limit; the counting goes on, so 7 valid programmes give 5 rows and
    // a tile value of 7.
    if (datum.rows.size() < kPortfolioShownRows) datum.rows.push_back(portfolioRowOf(*project, today));
  }
  datum.chip =
      contractProgrammes == valid
          ? StatusChipLook{"PROGRAMMES SET", CadixChipVariant::ok}
          : StatusChipLook{std::to_string(contractProgrammes - valid) + " NEED PROGRAMME", CadixChipVariant::warn};
  if (valid == 0) {
    // The order matters: an empty list also has no contract programmes and would otherwise get the
    // second text.
    if (projects.empty()) {
      datum.emptyText = "Create a project to establish the portfolio datum.";
    } else if (contractProgrammes == 0) {
      datum.emptyText = "No current project requires a contract programme.";
    } else {
      datum.emptyText = "Set commencement and contract completion dates to compare programme position across projects.";
    }
  }
  // The bar takes the exact ratio, the text the rounded percent: 1 of 8 fills 0.125 and reads (200
  // + 8) / 16 = 13%. Both avoid dividing by 0 when no project needs a programme.
  const double share = contractProgrammes == 0 ? 0.0 : static_cast<double>(valid) / contractProgrammes;
  // Whole percent, halves away from zero, in integers so that 12.5 is not read as 12.4999.
  const std::size_t percent =
      contractProgrammes == 0 ? 0 : (200 * valid + contractProgrammes) / (2 * contractProgrammes);
  datum.tiles[0] = PortfolioTile{.label = "Active projects",
                                 .value = std::to_string(active),
                                 .detail = std::to_string(projects.size()) + " accessible projects"};
  datum.tiles[1] = PortfolioTile{.label = "Programmes set",
                                 .value = std::to_string(valid),
                                 .detail = std::to_string(percent) + "% have contract dates",
                                 .fraction = share};
  // Null tasks show a dash instead of a 0 that would read as a real count. The return must come
  // before the counts below, which dereference the pointer.
  if (!tasks) {
    datum.tiles[2] = PortfolioTile{.label = "Dated work",
                                   .value = kPortfolioNoValue,
                                   .detail = kPortfolioWorkLoading,
                                   .tone = PortfolioTileTone::forecast};
    datum.tiles[3] = PortfolioTile{.label = "Overdue", .value = kPortfolioNoValue, .detail = kPortfolioWorkLoading};
    return datum;
  }
  // A row may carry no task, so the pointer is tested before its status is read.
  const auto open =
      std::ranges::count_if(*tasks, [](const DayRailTask& row) { return row.task && !taskIsClosed(row.task->status); });
  const auto overdue =
      std::ranges::count_if(*tasks, [&today](const DayRailTask& row) { return row.task && row.isOverdue(today); });
  datum.tiles[2] = PortfolioTile{.label = "Dated work",
                                 .value = std::to_string(open),
                                 .detail = "Open scheduled tasks",
                                 .tone = PortfolioTileTone::forecast};
  datum.tiles[3] = PortfolioTile{.label = "Overdue",
                                 .value = std::to_string(overdue),
                                 .detail = overdue > 0 ? "Needs programme review" : "No late dated work",
                                 .tone = overdue > 0 ? PortfolioTileTone::error : PortfolioTileTone::ink};
  return datum;
}

}  // namespace cadix
