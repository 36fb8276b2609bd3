/*
 * Turns a project's optional dates and today into the numbers and texts of its programme. Callers
 * check programmeDatumState first, compute the figures once for a valid datum, and pass them on to
 * the chip and the marks, so that both speak of the same delay, day and percentage. Nothing here
 * keeps state; only programmeToday reads the clock.
 */
#include "hub/features/project_hub/overview/programme_datum.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "hub/features/project_hub/flow/flow_functions.h"
#include "platform/async/clock.h"
#include "shared/src/models/assessment.h"

namespace cadix {
namespace {

using tessarel::CivilDate;

std::optional<CivilDate> dateOf(const std::optional<tessarel::DateTime>& moment) {
  if (!moment) return std::nullopt;
  return tessarel::localDate(*moment);
}

std::string dayText(const CivilDate& day) { return formatCadixDayYear(tessarel::localMidnight(day)); }

}  // namespace

ProgrammeDates ProgrammeDates::of(const tessarel::Assessment& project) {
  return ProgrammeDates{.commencement = dateOf(project.commencementDate),
                        .contractCompletion = dateOf(project.contractCompletionDate),
                        .forecastCompletion = dateOf(project.forecastCompletionDate),
                        .actualCompletion = dateOf(project.actualCompletionDate)};
}

// Missing dates are tested first, as the comparison dereferences both. Completion on the
// commencement day itself counts as valid, with a total of 0 days.
ProgrammeDatumState programmeDatumState(const ProgrammeDates& dates) {
  if (!dates.commencement || !dates.contractCompletion) return ProgrammeDatumState::datesNotSet;
  if (*dates.contractCompletion < *dates.commencement) return ProgrammeDatumState::invalidDates;
  return ProgrammeDatumState::valid;
}

// From 1 April to a contract completion on 11 April, 4 April gives elapsed 3, total 10, percent 30
// and project day 4. Before the commencement, elapsed is negative.
ProgrammeFigures programmeFigures(const ProgrammeDates& dates, const CivilDate& today) {
  const CivilDate commencement = dates.commencement.value_or(today);
  const CivilDate contract = dates.contractCompletion.value_or(commencement);
  ProgrammeFigures figures;
  figures.elapsed = tessarel::daysBetween(commencement, today);
  figures.total = tessarel::daysBetween(commencement, contract);
  if (figures.total > 0) {
    // The clamp holds the share at 0 before the commencement and at 100 after the contract
    // completion. 3 of 8 days is 37.5, rounded to 38.
    const double share = std::clamp(100.0 * figures.elapsed / figures.total, 0.0, 100.0);
    figures.percent = static_cast<int>(std::lround(share));
  }
  figures.projectDay = figures.elapsed >= 0 ? figures.elapsed + 1 : 0;
  // An actual completion wins even over a later forecast. With contract 10 April, forecast 14
  // April and actual 8 April the delay is -2, yet scaleEnd below is still 14 April.
  const std::optional<CivilDate> reference = dates.actualCompletion ? dates.actualCompletion : dates.forecastCompletion;
  figures.delay = reference ? tessarel::daysBetween(contract, *reference) : 0;
  figures.scaleEnd = contract;
  for (const auto& other : {dates.forecastCompletion, dates.actualCompletion}) {
    if (other && *other > figures.scaleEnd) figures.scaleEnd = *other;
  }
  return figures;
}

StatusChipLook programmeStatusChip(const ProgrammeDates& dates, const ProgrammeFigures& figures) {
  const bool completed = dates.actualCompletion.has_value();
  if (figures.delay >= 1) {
    return {std::string(completed ? "COMPLETED +" : "+") + std::to_string(figures.delay) + " DAYS" +
                (completed ? "" : " SLIP"),
            CadixChipVariant::bad};
  }
  if (figures.delay < 0) {
    return {std::string(completed ? "COMPLETED " : "") + std::to_string(std::abs(figures.delay)) + " DAYS AHEAD",
            CadixChipVariant::ok};
  }
  // Covers a delay of 0, whether the work ended on the contract day, is forecast to, or has
  // neither date.
  return {"ON PROGRAMME", CadixChipVariant::ok};
}

std::array<ProgrammeMark, 4> programmeMarks(const ProgrammeDates& dates, const ProgrammeFigures& figures,
                                            const CivilDate& today) {
  const CivilDate contract = dates.contractCompletion.value_or(today);
  // One mark serves both completions: a forecast takes the label and value, and the contract date
  // moves to the detail.
  ProgrammeMark completion =
      dates.forecastCompletion
          ? ProgrammeMark{"FORECAST COMPLETION", dayText(*dates.forecastCompletion), "Contract " + dayText(contract),
                          ProgrammeTone::forecast}
          : ProgrammeMark{"CONTRACT COMPLETION", dayText(contract), "No forecast completion set", ProgrammeTone::ink};
  ProgrammeMark actual =
      dates.actualCompletion
          ? ProgrammeMark{"ACTUAL COMPLETION", dayText(*dates.actualCompletion), "Recorded completion"}
          : ProgrammeMark{"ACTUAL COMPLETION", "\u2014 \u2014 \u2014", "Set at practical completion"};
  return {ProgrammeMark{"COMMENCEMENT", dayText(dates.commencement.value_or(today)), "Project day 1"},
          ProgrammeMark{"TODAY \u00b7 DAY " + std::to_string(figures.projectDay), dayText(today),
                        std::to_string(figures.percent) + "% of contract programme", ProgrammeTone::today},
          std::move(completion), std::move(actual)};
}

int programmeMarksPerRow(int width) {
  if (width >= 780) return 4;
  if (width >= 420) return 2;
  return 1;
}

std::optional<double> programmeLineFraction(const CivilDate& commencement, const CivilDate& scaleEnd,
                                            const CivilDate& day) {
  const int total = tessarel::daysBetween(commencement, scaleEnd);
  // Also keeps the division below from a zero length. From 1 to 11 April, 4 April falls at 0.3.
  if (total <= 0) return std::nullopt;
  return std::clamp(static_cast<double>(tessarel::daysBetween(commencement, day)) / total, 0.0, 1.0);
}

// Milliseconds are scaled to the microseconds the conversion takes. localDate then yields a local
// day, as dateOf does for the project's dates, so the two can be compared.
CivilDate programmeToday() {
  return tessarel::localDate(
      tessarel::DateTime::fromMicrosecondsSinceEpoch(tessarel::platform::Clock::current().wallMillis() * 1000, true));
}

}  // namespace cadix
