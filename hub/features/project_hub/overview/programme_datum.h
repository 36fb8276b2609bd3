#pragma once

#include <array>
#include <optional>
#include <string>

#include "hub/features/project_hub/overview/day_rail_texts.h"
#include "shared/src/utils/civil_date.h"

namespace tessarel {
class Assessment;
}

// The project overview's programme datum as pure functions of the project's dates and today, so that tables check
// its figures, chip and marks without a window. Every day count is a count of calendar days, which a change of the
// clocks does not shorten.
namespace cadix {

// The project's programme dates, each its local calendar date.
struct ProgrammeDates {
  std::optional<tessarel::CivilDate> commencement;
  std::optional<tessarel::CivilDate> contractCompletion;
  std::optional<tessarel::CivilDate> forecastCompletion;
  std::optional<tessarel::CivilDate> actualCompletion;

  [[nodiscard]] static ProgrammeDates of(const tessarel::Assessment& project);

  friend bool operator==(const ProgrammeDates&, const ProgrammeDates&) = default;
};

enum class ProgrammeDatumState { datesNotSet, invalidDates, valid };

// Not set without both contractual dates; invalid when the completion is before the commencement.
[[nodiscard]] ProgrammeDatumState programmeDatumState(const ProgrammeDates& dates);

// The figures of a valid datum on `today`.
struct ProgrammeFigures {
  int elapsed = 0;
  int total = 0;
  // 0..100, halves away from zero; 0 when the programme has no length.
  int percent = 0;
  // elapsed + 1 from the commencement on, 0 before it.
  int projectDay = 0;
  // From the contract completion to the actual completion, else the forecast; 0 without either. Late is positive.
  int delay = 0;
  // The latest of the contract, forecast and actual completions.
  tessarel::CivilDate scaleEnd;

  friend bool operator==(const ProgrammeFigures&, const ProgrammeFigures&) = default;
};

// Only for a valid datum (both contractual dates set).
[[nodiscard]] ProgrammeFigures programmeFigures(const ProgrammeDates& dates, const tessarel::CivilDate& today);

// "+4 DAYS SLIP" (bad), "COMPLETED +2 DAYS" (bad), "3 DAYS AHEAD" / "COMPLETED 3 DAYS AHEAD" (ok) or "ON PROGRAMME".
[[nodiscard]] StatusChipLook programmeStatusChip(const ProgrammeDates& dates, const ProgrammeFigures& figures);

// Which colour a mark's value is drawn in.
enum class ProgrammeTone { ink, today, forecast };

struct ProgrammeMark {
  std::string label;
  std::string value;
  std::string detail;
  ProgrammeTone tone = ProgrammeTone::ink;

  friend bool operator==(const ProgrammeMark&, const ProgrammeMark&) = default;
};

// Commencement, today, contract or forecast completion and actual completion; dates read "04 Apr 2026".
[[nodiscard]] std::array<ProgrammeMark, 4> programmeMarks(const ProgrammeDates& dates, const ProgrammeFigures& figures,
                                                          const tessarel::CivilDate& today);

// Marks in a row at a body width: 4 from 780 px, 2 from 420 px, else 1.
[[nodiscard]] int programmeMarksPerRow(int width);

// Where `day` falls on the datum line from the commencement (0) to the scale end (1), clamped; none when the line
// has no length, and then nothing is drawn.
[[nodiscard]] std::optional<double> programmeLineFraction(const tessarel::CivilDate& commencement,
                                                          const tessarel::CivilDate& scaleEnd,
                                                          const tessarel::CivilDate& day);

// The date part of the installed clock's now.
[[nodiscard]] tessarel::CivilDate programmeToday();

}  // namespace cadix
