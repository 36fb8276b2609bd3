// Re-sequencing proposals of 1,000 dated tasks of one assignee (target: at most 50 ms per list change), beside a bare
// group-and-sort of the same list.
//   BM_GroupAndSortTasks: the baseline, the tasks grouped by assignee id and sorted by start.
//   BM_ResequenceConflicts: a year of tasks one to ten days long, about twenty clashes a task.
//   BM_ResequenceConflictsAllOverlapping: every task on the same fortnight, every pair a clash.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "hub/utils/resequence_conflicts.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/date_time.h"

namespace {

using tessarel::LineItem;
using Tasks = std::vector<std::shared_ptr<LineItem>>;

constexpr int kTasks = 1000;

Tasks resequenceBenchTasks(int spreadDays) {
  setenv("TZ", "Pacific/Auckland", 1);
  const auto priya = std::make_shared<tessarel::User>("user-priya", "priya@example.com", "Priya", "Nair");
  std::mt19937 random(156);
  std::uniform_int_distribution<int> startDay(0, spreadDays - 1);
  std::uniform_int_distribution<int> length(0, 9);
  const std::int64_t first = tessarel::DateTime::local(2026, 1, 5, 8).microsecondsSinceEpoch();
  constexpr std::int64_t kDay = 86'400'000'000;
  Tasks tasks;
  for (int i = 0; i < kTasks; ++i) {
    auto task = std::make_shared<LineItem>("task-" + std::to_string(i));
    task->name = "Task " + std::to_string(i);
    task->status = tessarel::ProcessingStatus::inProgress;
    const std::int64_t start = first + startDay(random) * kDay;
    task->timeStart = tessarel::DateTime::fromMicrosecondsSinceEpoch(start, true);
    task->timeEnd = tessarel::DateTime::fromMicrosecondsSinceEpoch(start + length(random) * kDay + kDay / 3, true);
    task->assignedUser = {priya};
    tasks.push_back(task);
  }
  return tasks;
}

void BM_GroupAndSortTasks(benchmark::State& state) {
  const Tasks tasks = resequenceBenchTasks(365);
  for (auto _ : state) {
    std::map<std::string, Tasks> groups;
    for (const auto& task : tasks) {
      for (const auto& user : task->assignedUser) groups[user->id.value_or("")].push_back(task);
    }
    for (auto& [id, group] : groups) {
      std::ranges::stable_sort(group, {}, [](const auto& task) { return task->timeStart->microsecondsSinceEpoch(); });
    }
    benchmark::DoNotOptimize(groups);
  }
}
BENCHMARK(BM_GroupAndSortTasks)->Unit(benchmark::kMicrosecond);

void BM_ResequenceConflicts(benchmark::State& state) {
  const Tasks tasks = resequenceBenchTasks(365);
  std::size_t proposals = 0;
  for (auto _ : state) {
    const std::vector<cadix::ResequenceConflict> conflicts = cadix::computeResequenceConflicts(tasks);
    proposals = conflicts.size();
    benchmark::DoNotOptimize(conflicts);
  }
  state.counters["proposals"] = static_cast<double>(proposals);
}
BENCHMARK(BM_ResequenceConflicts)->Unit(benchmark::kMillisecond);

void BM_ResequenceConflictsAllOverlapping(benchmark::State& state) {
  const Tasks tasks = resequenceBenchTasks(1);
  for (auto _ : state) {
    const std::vector<cadix::ResequenceConflict> conflicts = cadix::computeResequenceConflicts(tasks);
    benchmark::DoNotOptimize(conflicts);
  }
}
BENCHMARK(BM_ResequenceConflictsAllOverlapping)->Unit(benchmark::kMillisecond);

}  // namespace
