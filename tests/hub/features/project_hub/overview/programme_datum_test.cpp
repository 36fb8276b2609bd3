/*
 * Checks the rules that turn a project's dates into a programme summary. ProgrammeDates::of
 * reduces a project to calendar dates, programmeDatumState decides whether they form a usable
 * programme, and programmeFigures derives numbers from them. programmeStatusChip and
 * programmeMarks put those numbers into words, so they must be given figures computed from the
 * same dates. The fixture sets Auckland time, where the local date can differ from the UTC date
 * and a day can last 23 hours.
 */
#include "hub/features/project_hub/overview/programme_datum.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "shared/src/models/assessment.h"

namespace cadix::programme_datum_test {
namespace {

using tessarel::CivilDate;
using tessarel::civilDate;

// 2 to 31 March 2026.
ProgrammeDates march(std::optional<CivilDate> forecast = std::nullopt, std::optional<CivilDate> actual = std::nullopt) {
  // The programme is 29 days long, 31 less 2, and that is the divisor behind the expected
  // percentages, although it touches 30 calendar dates.
  return ProgrammeDates{.commencement = civilDate(2026, 3, 2),
                        .contractCompletion = civilDate(2026, 3, 31),
                        .forecastCompletion = forecast,
                        .actualCompletion = actual};
}

class ProgrammeDatumTest : public testing::Test {
 protected:
  // The zone is set in the constructor so that it is in place before a test body converts a moment
  // to a local date.
  ProgrammeDatumTest() { setenv("TZ", "Pacific/Auckland", 1); }
};

TEST_F(ProgrammeDatumTest, TheProjectsMomentsAreReducedToTheirLocalCalendarDates) {
  // Auckland is 13 hours ahead of UTC in March, so 11:30 UTC on 1 March is already 00:30 on the
  // 2nd, and 10:59 UTC on the 28th is 23:59 the same day. The bare contract date has no time and
  // stays the 31st.
  const tessarel::Assessment project =
      tessarel::Assessment::fromJson({{"id", "p"},
                                      {"commencementDate", "2026-03-01T11:30:00.000Z"},
                                      {"contractCompletionDate", "2026-03-31"},
                                      {"actualCompletionDate", "2026-03-28T10:59:00.000Z"}});
  const ProgrammeDates dates = ProgrammeDates::of(project);
  EXPECT_EQ(dates.commencement, civilDate(2026, 3, 2)) << "half past midnight in Auckland";
  EXPECT_EQ(dates.contractCompletion, civilDate(2026, 3, 31));
  EXPECT_EQ(dates.forecastCompletion, std::nullopt);
  EXPECT_EQ(dates.actualCompletion, civilDate(2026, 3, 28)) << "a minute before midnight in Auckland";
}

TEST_F(ProgrammeDatumTest, TheDatumIsNotSetWithoutBothDatesAndInvalidWhenCompletionComesFirst) {
  EXPECT_EQ(programmeDatumState({}), ProgrammeDatumState::datesNotSet);
  EXPECT_EQ(programmeDatumState({.commencement = civilDate(2026, 3, 2)}), ProgrammeDatumState::datesNotSet);
  EXPECT_EQ(programmeDatumState({.contractCompletion = civilDate(2026, 3, 2)}), ProgrammeDatumState::datesNotSet);
  EXPECT_EQ(programmeDatumState({.commencement = civilDate(2026, 3, 2), .contractCompletion = civilDate(2026, 3, 1)}),
            ProgrammeDatumState::invalidDates);
  // Equal dates are a valid programme of one day; only a completion before the commencement is
  // invalid.
  EXPECT_EQ(programmeDatumState({.commencement = civilDate(2026, 3, 2), .contractCompletion = civilDate(2026, 3, 2)}),
            ProgrammeDatumState::valid);
  EXPECT_EQ(programmeDatumState(march()), ProgrammeDatumState::valid);
}

// Days have to be counted by date and not by elapsed hours. From midnight on 1 September to
// midnight on 1 October Auckland passes 719 hours, and whole 24-hour blocks would give 29 days and
// project day 30 instead of 31.
TEST_F(ProgrammeDatumTest, FiguresCountCalendarDaysFromTheCommencement) {
  const struct {
    const char* why;
    ProgrammeDates dates;
    CivilDate today;
    // Days since the commencement plus one, so the commencement is day 1. It is 0 before the start
    // and has no upper limit: 10 April is 39 days after 2 March, day 40.
    int projectDay;
    // Elapsed days over the contract length, kept within 0 to 100: 10 of 29 is 34.48, so 34, and 1
    // of 8 is 12.5, so 13. A length of zero gives 0 instead of a division.
    int percent;
    // Reference completion less contract completion, positive when late. The actual date is the
    // reference if there is one, then the forecast; with neither the delay is 0.
    int delay;
    // The later of contract and forecast. An early actual completion does not pull it in: with a
    // forecast of 4 April and completion on 28 March the scale still ends on 4 April.
    CivilDate scaleEnd;
  } cases[] = {
      {"12 March: day 11, 10 of 29 days", march(), civilDate(2026, 3, 12), 11, 34, 0, civilDate(2026, 3, 31)},
      {"a forecast four days late", march(civilDate(2026, 4, 4)), civilDate(2026, 3, 12), 11, 34, 4,
       civilDate(2026, 4, 4)},
      {"the actual completion wins over the forecast", march(civilDate(2026, 4, 4), civilDate(2026, 3, 28)),
       civilDate(2026, 3, 12), 11, 34, -3, civilDate(2026, 4, 4)},
      {"a forecast ahead ends the scale at the contract", march(civilDate(2026, 3, 25)), civilDate(2026, 3, 12), 11, 34,
       -6, civilDate(2026, 3, 31)},
      {"the commencement day", march(), civilDate(2026, 3, 2), 1, 0, 0, civilDate(2026, 3, 31)},
      {"before the commencement", march(), civilDate(2026, 2, 20), 0, 0, 0, civilDate(2026, 3, 31)},
      {"after the end the day keeps growing", march(), civilDate(2026, 4, 10), 40, 100, 0, civilDate(2026, 3, 31)},
      {"a programme of one day",
       {.commencement = civilDate(2026, 3, 2), .contractCompletion = civilDate(2026, 3, 2)},
       civilDate(2026, 3, 2),
       1,
       0,
       0,
       civilDate(2026, 3, 2)},
      {"halves round away from zero: 1 of 8 days",
       {.commencement = civilDate(2026, 3, 2), .contractCompletion = civilDate(2026, 3, 10)},
       civilDate(2026, 3, 3),
       2,
       13,
       0,
       civilDate(2026, 3, 10)},
      // Auckland's clocks go forward on 27 September 2026, a day of 23 hours.
      {"across the start of daylight saving",
       {.commencement = civilDate(2026, 9, 1), .contractCompletion = civilDate(2026, 10, 31)},
       civilDate(2026, 10, 1),
       31,
       50,
       0,
       civilDate(2026, 10, 31)},
  };
  for (const auto& c : cases) {
    const ProgrammeFigures figures = programmeFigures(c.dates, c.today);
    EXPECT_EQ(figures.projectDay, c.projectDay) << c.why;
    EXPECT_EQ(figures.percent, c.percent) << c.why;
    EXPECT_EQ(figures.delay, c.delay) << c.why;
    EXPECT_EQ(figures.scaleEnd, c.scaleEnd) << c.why;
  }
}

TEST_F(ProgrammeDatumTest, TheChipSaysSlipAheadOrCompletedFromTheReferenceCompletion) {
  const CivilDate today = civilDate(2026, 3, 12);
  // The sign of the delay picks the wording, and an actual completion adds the COMPLETED prefix. A
  // delay of zero reads ON PROGRAMME in both situations, without the prefix. DAYS stays plural
  // even for one.
  const struct {
    const char* why;
    ProgrammeDates dates;
    const char* label;
    // Only a positive delay is bad; on time and ahead are both ok.
    CadixChipVariant variant;
  } cases[] = {
      {"neither forecast nor actual", march(), "ON PROGRAMME", CadixChipVariant::ok},
      {"forecast four days late", march(civilDate(2026, 4, 4)), "+4 DAYS SLIP", CadixChipVariant::bad},
      {"forecast one day late", march(civilDate(2026, 4, 1)), "+1 DAYS SLIP", CadixChipVariant::bad},
      {"forecast on the contract date", march(civilDate(2026, 3, 31)), "ON PROGRAMME", CadixChipVariant::ok},
      {"forecast six days early", march(civilDate(2026, 3, 25)), "6 DAYS AHEAD", CadixChipVariant::ok},
      {"completed three days early despite a late forecast", march(civilDate(2026, 4, 4), civilDate(2026, 3, 28)),
       "COMPLETED 3 DAYS AHEAD", CadixChipVariant::ok},
      {"completed two days late", march(std::nullopt, civilDate(2026, 4, 2)), "COMPLETED +2 DAYS",
       CadixChipVariant::bad},
      {"completed on the day", march(std::nullopt, civilDate(2026, 3, 31)), "ON PROGRAMME", CadixChipVariant::ok},
  };
  for (const auto& c : cases) {
    // The parentheses around the expected value keep the commas inside its braces from splitting
    // the macro's arguments. The expected marks further down need them for the same reason.
    EXPECT_EQ(programmeStatusChip(c.dates, programmeFigures(c.dates, today)), (StatusChipLook{c.label, c.variant}))
        << c.why;
  }
}

TEST_F(ProgrammeDatumTest, TheMarksShowTheDatesAsDayMonthYearWithTheForecastInPlaceOfTheContract) {
  const CivilDate today = civilDate(2026, 3, 12);
  const ProgrammeDates plain = march();
  EXPECT_EQ(programmeMarks(plain, programmeFigures(plain, today), today),
            (std::array<ProgrammeMark, 4>{
                ProgrammeMark{"COMMENCEMENT", "02 Mar 2026", "Project day 1", ProgrammeTone::ink},
                ProgrammeMark{"TODAY \u00b7 DAY 11", "12 Mar 2026", "34% of contract programme", ProgrammeTone::today},
                ProgrammeMark{"CONTRACT COMPLETION", "31 Mar 2026", "No forecast completion set", ProgrammeTone::ink},
                ProgrammeMark{"ACTUAL COMPLETION", "\u2014 \u2014 \u2014", "Set at practical completion",
                              ProgrammeTone::ink}}));
  // With both dates set, the third mark still shows the forecast while the fourth shows the
  // completion. This differs from the delay, where the actual date replaces the forecast.
  const ProgrammeDates slipping = march(civilDate(2026, 4, 4), civilDate(2026, 3, 28));
  const auto marks = programmeMarks(slipping, programmeFigures(slipping, today), today);
  // The contract date gives up the main position to the forecast and moves into the detail text.
  EXPECT_EQ(marks[2],
            (ProgrammeMark{"FORECAST COMPLETION", "04 Apr 2026", "Contract 31 Mar 2026", ProgrammeTone::forecast}));
  EXPECT_EQ(marks[3], (ProgrammeMark{"ACTUAL COMPLETION", "28 Mar 2026", "Recorded completion", ProgrammeTone::ink}));
}

TEST_F(ProgrammeDatumTest, MarksGoFourToARowFrom780TwoFrom420ElseOne) {
  const struct {
    int width;
    int perRow;
  } cases[] = {{1200, 4}, {780, 4}, {779, 2}, {420, 2}, {419, 1}, {0, 1}};
  // Both limits are inclusive, so 780 and 420 belong to the wider layout. A width of 0 still gives
  // one mark per row, never zero.
  for (const auto& c : cases) EXPECT_EQ(programmeMarksPerRow(c.width), c.perRow) << c.width;
}

TEST_F(ProgrammeDatumTest, TheLineFractionIsClampedAndAbsentWithoutALength) {
  const CivilDate start = civilDate(2026, 3, 2);
  const CivilDate end = civilDate(2026, 4, 4);
  // 12 March is 10 days into the 33 from 2 March to 4 April. Dereferencing the optional is valid
  // here because start and end differ.
  EXPECT_DOUBLE_EQ(*programmeLineFraction(start, end, civilDate(2026, 3, 12)), 10.0 / 33);
  EXPECT_DOUBLE_EQ(*programmeLineFraction(start, end, civilDate(2026, 2, 1)), 0.0) << "before: all dashed";
  EXPECT_DOUBLE_EQ(*programmeLineFraction(start, end, civilDate(2026, 5, 1)), 1.0) << "after: all recorded";
  EXPECT_EQ(programmeLineFraction(start, start, start), std::nullopt) << "one day draws nothing";
}

}  // namespace
}  // namespace cadix::programme_datum_test
