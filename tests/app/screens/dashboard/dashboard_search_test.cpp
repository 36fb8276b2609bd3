// Which assessments each filter of the dashboard list keeps, without a window.

#include "app/screens/dashboard/dashboard_search.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/event.h"

namespace tessarel {
namespace {

// The claim stays unset, so a caller that needs one adds it afterwards, as sample() does. Name,
// category and status may each be nullopt, which several filter cases depend on.
std::shared_ptr<Assessment> assessment(const std::string& id, std::optional<std::string> name,
                                       std::optional<std::string> category, std::optional<ProcessingStatus> status) {
  auto made = std::make_shared<Assessment>(id);
  made->name = std::move(name);
  made->category = std::move(category);
  made->status = status;
  return made;
}

// One of each kind the filters tell apart.
std::vector<std::shared_ptr<Assessment>> sample() {
  // This one has no name of its own, so the search for "storm" can find it only through the claim
  // attached on the next line.
  auto fromClaim = assessment("asm-claim-7", std::nullopt, "DAMAGEASSESSMENT", ProcessingStatus::inProgress);
  fromClaim->event = std::make_shared<Event>(Event::fromJson(Json{{"id", "ev-1"}, {"name", "Storm claim"}}));
  // The order here is the order every expected id string follows. asm-2 spells its category in
  // lower case and asm-4 in upper case, so the damage filter returns both only if case is ignored.
  // asm-5 lacks a status and asm-6 lacks both name and category.
  return {
      assessment("asm-1", "kitchen reno", "GENERALWORKASSESSMENT", ProcessingStatus::draft),
      assessment("asm-2", "Roof leak", "damageassessment", ProcessingStatus::succeeded),
      assessment("asm-3", "Tower bid", "TENDERASSESSMENT", ProcessingStatus::errored),
      assessment("asm-4", "Old shed", "DAMAGEASSESSMENT", ProcessingStatus::archived),
      assessment("asm-5", "Nostatus", "BASICASSESSMENT", std::nullopt),
      assessment("asm-6", std::nullopt, std::nullopt, ProcessingStatus::cancelled),
      fromClaim,
  };
}

// The ids the index keeps; the test of one assessment must agree with it.
std::string idsKept(const DashboardListFilter& filter) {
  const auto all = sample();
  std::string ids;
  // The blank goes before each id except the first, so an empty result is exactly "", which is
  // what the search for "zzz" expects.
  for (const auto& kept : DashboardSearchIndex(all).filter(filter)) ids += (ids.empty() ? "" : " ") + *kept->id;
  std::string admitted;
  for (const auto& each : all) {
    if (dashboardFilterAdmits(filter, *each)) admitted += (admitted.empty() ? "" : " ") + *each->id;
  }
  // EXPECT is needed here, because Google Test's ASSERT macros return without a value and cannot
  // be used in a function that returns a string.
  EXPECT_EQ(admitted, ids) << "the single test and the index disagree";
  return ids;
}

TEST(DashboardSearchTest, EachFilterKeepsTheAssessmentsItAdmitsInTheirOrder) {
  using T = AssessmentTypeFilter;
  using G = StatusFilterGroup;
  // Fields a filter does not name keep their defaults, so each row narrows only by what it spells
  // out. The cancelled asm-6 is in none of the status group rows, yet it appears when nothing
  // narrows.
  const struct {
    const char* what;
    DashboardListFilter filter;
    const char* ids;
  } cases[] = {
      {"nothing narrows", {}, "asm-1 asm-2 asm-3 asm-4 asm-5 asm-6 asm-claim-7"},
      {"damage, the category upper-cased", {.type = T::damage}, "asm-2 asm-4 asm-claim-7"},
      {"general work", {.type = T::general}, "asm-1"},
      {"tender", {.type = T::tender}, "asm-3"},
      {"no status counts as not started, beside a draft", {.status = G::notStarted}, "asm-1 asm-5"},
      {"processing", {.status = G::processing}, "asm-claim-7"},
      {"completed", {.status = G::completed}, "asm-2"},
      {"failed", {.status = G::failed}, "asm-3"},
      {"archived only under its own group and all", {.status = G::archived}, "asm-4"},
      {"type and status together", {.type = T::damage, .status = G::completed}, "asm-2"},
      {"the display type finds every tender", {.search = "tender assessment"}, "asm-3"},
      {"part of an id", {.search = "claim-7"}, "asm-claim-7"},
      {"upper case finds a name in lower case", {.search = "KITCHEN"}, "asm-1"},
      {"the claim's name stands in for a missing one", {.search = "storm"}, "asm-claim-7"},
      {"no name and no claim read as unnamed, no category as unknown", {.search = "unnamed"}, "asm-6"},
      {"one space is not trimmed: names and types with a space",
       {.search = " "},
       "asm-1 asm-2 asm-3 asm-4 asm-5 asm-6 asm-claim-7"},
      {"a search no field holds", {.search = "zzz"}, ""},
  };
  // A failing row does not stop the later ones, and its text is printed to identify it. idsKept
  // returns a std::string, so the comparison is of characters and not of pointers.
  for (const auto& c : cases) {
    EXPECT_EQ(idsKept(c.filter), c.ids) << c.what;
  }
}

}  // namespace
}  // namespace tessarel
