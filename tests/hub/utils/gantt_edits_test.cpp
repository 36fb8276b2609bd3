/*
 * Checks how a drag in pixels becomes the date fields to save, and which dependency links are
 * refused. A plan turns pixels into whole days by the width of a day and shifts the local dates;
 * an absent plan means there is nothing to save. Inputs are local Auckland times while the
 * expected bodies are in UTC, so the zone has to be set before a date is built.
 */
#include "hub/utils/gantt_edits.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/line_item.h"
#include "shared/src/utils/civil_date.h"

namespace cadix::gantt_edits_test {
namespace {

using tessarel::DateTime;

// Set before the fixture's members read local times.
struct GanttEditsZone {
  GanttEditsZone() { setenv("TZ", "Pacific/Auckland", 1); }
};

// Base classes are constructed before members, so the zone is in place when mar5, mar7 and now are
// initialised. Setting it in this class's own constructor body would come after them.
class GanttEditsTest : public ::testing::Test, private GanttEditsZone {
 protected:
  static tessarel::LineItem dated(std::optional<DateTime> start, std::optional<DateTime> end) {
    tessarel::LineItem item("x");
    item.timeStart = start;
    item.timeEnd = end;
    return item;
  }
  static std::string sent(const std::optional<GanttDatePlan>& plan) {
    return plan ? plan->setFields().dump() : "nothing";
  }

  // Auckland is at UTC+13 in March: 5 March 09:00 is 4 March 20:00Z, so a move by one day sends 5
  // March 20:00Z.
  const DateTime mar5 = DateTime::local(2026, 3, 5, 9);
  const DateTime mar7 = DateTime::local(2026, 3, 7, 17);
  const DateTime now = DateTime::local(2026, 3, 12, 10, 30);
};

TEST_F(GanttEditsTest, ADragMovesByWholeDaysAndUnderHalfADaySavesNothing) {
  const tessarel::LineItem both = dated(mar5, mar7);
  // At 36 px a day, 18 px is half a day and rounds up to one, while -70 px is -1.94 and rounds to
  // two days back. A resize that crosses the other end stops one day from it: the end dragged to 4
  // March becomes 6 March 09:00, and the start dragged to 8 March becomes 6 March 17:00. A start
  // at 7 March 09:00 stays, as it is still before the end at 17:00. Without dates a resize counts
  // from now, but a move has nothing to shift.
  const struct {
    const char* label;
    std::optional<GanttDatePlan> plan;
    std::string body;
  } cases[] = {
      {"under half a day", ganttMovePlan(both, 17.9, 36), "nothing"},
      {"half a day", ganttMovePlan(both, 18, 36),
       R"({"timeStart":"2026-03-05T20:00:00.000Z","timeEnd":"2026-03-08T04:00:00.000Z"})"},
      {"back two days", ganttMovePlan(both, -70, 36),
       R"({"timeStart":"2026-03-02T20:00:00.000Z","timeEnd":"2026-03-05T04:00:00.000Z"})"},
      {"end only", ganttMovePlan(dated(std::nullopt, mar7), 36, 36), R"({"timeEnd":"2026-03-08T04:00:00.000Z"})"},
      {"undated", ganttMovePlan(dated(std::nullopt, std::nullopt), 360, 36), "nothing"},
      {"end onto its start", ganttResizeEndPlan(both, -3 * 36, 36, now), R"({"timeEnd":"2026-03-05T20:00:00.000Z"})"},
      {"start onto its end's day", ganttResizeStartPlan(both, 2 * 36, 36, now),
       R"({"timeStart":"2026-03-06T20:00:00.000Z"})"},
      {"start past its end", ganttResizeStartPlan(both, 3 * 36, 36, now),
       R"({"timeStart":"2026-03-06T04:00:00.000Z"})"},
      {"start earlier", ganttResizeStartPlan(both, -36, 36, now), R"({"timeStart":"2026-03-03T20:00:00.000Z"})"},
      {"undated end from now", ganttResizeEndPlan(dated(std::nullopt, std::nullopt), 36, 36, now),
       R"({"timeEnd":"2026-03-12T21:30:00.000Z"})"},
      {"undated start from now", ganttResizeStartPlan(dated(std::nullopt, std::nullopt), -36, 36, now),
       R"({"timeStart":"2026-03-10T21:30:00.000Z"})"},
      {"resize under half a day", ganttResizeEndPlan(both, 10, 36, now), "nothing"},
  };
  for (const auto& c : cases) EXPECT_EQ(sent(c.plan), c.body) << c.label;
}

TEST_F(GanttEditsTest, AMoveKeepsTheLocalTimeOfDayAcrossTheDaylightSavingChange) {
  // 26 Sep 2026 09:00 NZST is 21:00 UTC the day before; two days on, after the change on 27 Sep, 28 Sep 09:00 NZDT
  // is 20:00 UTC the day before.
  const tessarel::LineItem item = dated(DateTime::local(2026, 9, 26, 9), std::nullopt);
  // 20 px at 10 px a day is two days. Adding 48 hours instead would land on 28 September 10:00,
  // because the clocks skip an hour on the way.
  EXPECT_EQ(sent(ganttMovePlan(item, 20, 10)), R"({"timeStart":"2026-09-27T20:00:00.000Z"})");
}

TEST_F(GanttEditsTest, LinksThatExistOrCloseALoopAreRefused) {
  const auto make = [](const std::string& id, std::vector<std::string> waitsFor) {
    auto item = std::make_shared<tessarel::LineItem>(id);
    // The dependencies are separate objects made from an id alone, so following A through B to C
    // means looking the ids up in the issue list.
    for (const std::string& each : waitsFor)
      item->dependencyLineItems.push_back(std::make_shared<tessarel::LineItem>(each));
    return item;
  };
  // A waits for B, B for C, C for nothing; D and E loop on each other already.
  const GanttIssues issues = {make("A", {"B"}), make("B", {"C"}), make("C", {}), make("D", {"E"}), make("E", {"D"})};
  // Linking a source onto a target makes the target wait for the source. A onto C closes a loop
  // because A already reaches C through B; C onto A is allowed, since A waits for C only
  // indirectly. Z is not in the list and gets the same refusal as an issue linked to itself. D
  // onto C sends the search round the loop of D and E, which it must leave without finding C.
  const struct {
    const char* source;
    std::size_t target;
    GanttLinkRefusal refusal;
  } cases[] = {
      {"B", 0, GanttLinkRefusal::alreadyLinked}, {"A", 1, GanttLinkRefusal::wouldCycle},
      {"A", 2, GanttLinkRefusal::wouldCycle},    {"C", 0, GanttLinkRefusal::none},
      {"A", 0, GanttLinkRefusal::sameIssue},     {"Z", 0, GanttLinkRefusal::sameIssue},
      {"C", 3, GanttLinkRefusal::none},          {"D", 2, GanttLinkRefusal::none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ganttLinkRefusal(issues, c.source, *issues[c.target]), c.refusal)
        << c.source << " onto " << issues[c.target]->id.value_or("");
  }
}

}  // namespace
}  // namespace cadix::gantt_edits_test
