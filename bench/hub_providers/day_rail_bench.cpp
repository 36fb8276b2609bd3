// The day rail's lists at portfolio size.
// - BM_PortfolioRailBucketing: 50 projects of 1,000 dated tasks merged, sorted and bucketed into three columns, as
//   the portfolio rail does on each change; must stay within 20 ms beside BM_BareSortOfTheSameTasks.
// - BM_TeamTodayOf50Projects: today's open tasks of 50 projects behind a backend answering each list after 100 ms;
//   max_load_ms must stay within 1.5 s and max_in_flight within 6 (one request after another takes 5 s, as
//   BM_SequentialProposalReads shows), the list being the same whatever the order of the answers.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/hub_providers/slow_project_backend.h"
#include "hub/models/day_rail_task.h"
#include "hub/providers/project_notifier.h"
#include "hub/providers/team_todays_notifier.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/civil_date.h"

namespace {

using namespace tessarel;
using Steady = std::chrono::steady_clock;

constexpr int kTasksAProject = 1'000;

// Spreads the start times by arithmetic, so each run builds the same list. Stepping seven days at
// a time gives one project four different days, and p shifts them so that the projects together
// cover 1 to 28 March. Every third task also gets an end: for p = 5, t = 3 it starts on day 1 + 26
// = 27 at 39 % 24 = 15:00 and ends on day 28, capped from 29, at 17:00.
std::vector<cadix::DayRailTask> portfolioTasks() {
  std::vector<cadix::DayRailTask> tasks;
  for (int p = 0; p < bench::kSlowProjects; ++p) {
    auto project = std::make_shared<Assessment>(Assessment::fromJson({{"id", "prj-" + std::to_string(p)}}));
    for (int t = 0; t < kTasksAProject; ++t) {
      auto task = std::make_shared<LineItem>(std::string("t"));
      const int day = 1 + (t * 7 + p) % 28;
      task->timeStart = DateTime::local(2026, 3, day, (t * 13) % 24);
      if (t % 3 == 0) task->timeEnd = DateTime::local(2026, 3, std::min(28, day + 2), 17);
      tasks.push_back(cadix::DayRailTask{std::move(task), project});
    }
  }
  return tasks;
}

void BM_PortfolioRailBucketing(benchmark::State& state) {
  const std::vector<cadix::DayRailTask> all = portfolioTasks();
  // A fixed day inside the generated month, so the three columns, starting at 13 March, have tasks
  // whatever day the benchmark runs.
  const CivilDate anchor = civilDate(2026, 3, 14);
  std::size_t listed = 0;
  for (auto _ : state) {
    // A fresh copy each time, because the sort works in place and a second pass would otherwise
    // get sorted input. The baseline copies too, so both timings include that cost.
    std::vector<cadix::DayRailTask> rail = all;
    cadix::sortDayRail(rail);
    const std::vector<std::vector<std::size_t>> columns = cadix::dayRailColumns(rail, addDays(anchor, -1), 3);
    listed = columns.back().size();
    benchmark::DoNotOptimize(columns.data());
  }
  state.counters["last_column"] = static_cast<double>(listed);
}

void BM_BareSortOfTheSameTasks(benchmark::State& state) {
  const std::vector<cadix::DayRailTask> all = portfolioTasks();
  for (auto _ : state) {
    std::vector<cadix::DayRailTask> rail = all;
    // Many tasks tie, as 50,000 of them share 28 × 24 = 672 start hours; stable_sort keeps ties in
    // generated order. The comparator dereferences timeStart unchecked, which relies on
    // portfolioTasks setting it on every task.
    std::ranges::stable_sort(rail, [](const cadix::DayRailTask& a, const cadix::DayRailTask& b) {
      return a.task->timeStart->microsecondsSinceEpoch() < b.task->timeStart->microsecondsSinceEpoch();
    });
    benchmark::DoNotOptimize(rail.data());
  }
}

void BM_TeamTodayOf50Projects(benchmark::State& state) {
  const std::string today =
      DateTime::fromMicrosecondsSinceEpoch(
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count(),
          true)
          .toIso8601Utc();
  // Only "a" belongs in today's list: "b" is finished and "c" has no start. Each project gets this
  // same reply, hence one expected row per project.
  Json reply = Json::array({{{"id", "a"}, {"status", "IN_PROGRESS"}, {"timeStart", today}},
                            {{"id", "b"}, {"status", "SUCCEEDED"}, {"timeStart", today}},
                            {{"id", "c"}, {"status", "BACKLOG"}}});
  bench::SlowProjectBackend signedIn(reply.dump());
  (void)signedIn.httpClient();
  (void)bench::runLoopUntilReady(signedIn.container.future(cadix::projectProvider));
  double longest = 0;
  // This peak is shared with other benchmarks, so an earlier one's value would otherwise be
  // reported here.
  bench::maxInFlight = 0;
  for (auto _ : state) {
    // Without this, later iterations could be served the list already loaded.
    signedIn.container.invalidate(cadix::teamTodaysTasksProvider);
    const auto start = Steady::now();
    const std::vector<cadix::DayRailTask> rows =
        bench::runLoopUntilReady(signedIn.container.future(cadix::teamTodaysTasksProvider));
    longest = std::max(longest, bench::millisecondsSince(start));
    if (rows.size() != static_cast<std::size_t>(bench::kSlowProjects)) state.SkipWithError("the list differs");
  }
  state.counters["max_load_ms"] = longest;
  state.counters["max_in_flight"] = bench::maxInFlight;
}

BENCHMARK(BM_PortfolioRailBucketing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSortOfTheSameTasks)->Unit(benchmark::kMillisecond);
// The count is fixed because a load mostly waits: 50 lists, six at a time, take nine rounds of 100
// ms, about 0.9 s, with little CPU time for the library to choose a count from.
BENCHMARK(BM_TeamTodayOf50Projects)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
