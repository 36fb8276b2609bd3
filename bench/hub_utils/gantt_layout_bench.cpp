// A project of 5,000 issues over a year, a tenth of them under parents, with 3,000 dependencies.
//   BM_CopyIssueList: copying the list of shared records (the baseline every rebuild pays).
//   BM_GanttLayout: the whole layout of the body at 1280 px: windows, shown rows, outline, widths and the arrows
//   (target: below 30 ms).
//   BM_GanttEdgeHitModel: building the arrows' hit model once per layout.
//   BM_GanttHitTest: one pointer move's arrow hit test over all 3,000 arrows (target: below 1 ms).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hub/utils/gantt_layout.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/civil_date.h"

namespace {

using tessarel::LineItem;

constexpr int kIssues = 5000;
constexpr int kDependencies = 3000;

tessarel::DateTime ganttBenchTime(int dayOfYear, int hour) {
  const tessarel::CivilDate day = tessarel::civilDate(2026, 1, 1 + dayOfYear);
  return tessarel::DateTime::local(static_cast<int>(day.year()), static_cast<int>(static_cast<unsigned>(day.month())),
                                   static_cast<int>(static_cast<unsigned>(day.day())), hour);
}

cadix::GanttIssues ganttBenchProject() {
  setenv("TZ", "Pacific/Auckland", 1);
  cadix::GanttIssues issues;
  unsigned seed = 7;
  const auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % 100000;
  };
  for (int i = 0; i < kIssues; ++i) {
    auto issue = std::make_shared<LineItem>("i" + std::to_string(i));
    issue->name = "Task " + std::to_string(i);
    const int start = static_cast<int>(next() % 360);
    issue->timeStart = ganttBenchTime(start, 9);
    issue->timeEnd = ganttBenchTime(start + static_cast<int>(next() % 10), 17);
    if (i % 10 == 5) issue->parentLineItem = std::make_shared<LineItem>("i" + std::to_string(i - 5));
    issues.push_back(issue);
  }
  for (int d = 0; d < kDependencies; ++d) {
    const auto to = next() % kIssues;
    const auto from = next() % kIssues;
    issues[to]->dependencyLineItems.push_back(std::make_shared<LineItem>("i" + std::to_string(from)));
  }
  return issues;
}

const cadix::GanttIssues& ganttBenchIssues() {
  static const cadix::GanttIssues issues = ganttBenchProject();
  return issues;
}

void BM_CopyIssueList(benchmark::State& state) {
  const cadix::GanttIssues& issues = ganttBenchIssues();
  for (auto _ : state) {
    cadix::GanttIssues copy = issues;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyIssueList)->Unit(benchmark::kMillisecond);

void BM_GanttLayout(benchmark::State& state) {
  const cadix::GanttIssues& issues = ganttBenchIssues();
  for (auto _ : state) {
    cadix::GanttLayout layout = cadix::ganttLayoutFor(issues, std::nullopt, 1280, tessarel::civilDate(2026, 6, 1));
    benchmark::DoNotOptimize(layout);
  }
}
BENCHMARK(BM_GanttLayout)->Unit(benchmark::kMillisecond);

void BM_GanttEdgeHitModel(benchmark::State& state) {
  const cadix::GanttLayout layout =
      cadix::ganttLayoutFor(ganttBenchIssues(), std::nullopt, 1280, tessarel::civilDate(2026, 6, 1));
  for (auto _ : state) {
    cadix::GanttEdgeHitModel model(layout.edges);
    benchmark::DoNotOptimize(model);
  }
  state.counters["edges"] = static_cast<double>(layout.edges.size());
}
BENCHMARK(BM_GanttEdgeHitModel)->Unit(benchmark::kMillisecond);

void BM_GanttHitTest(benchmark::State& state) {
  const cadix::GanttLayout layout =
      cadix::ganttLayoutFor(ganttBenchIssues(), std::nullopt, 1280, tessarel::civilDate(2026, 6, 1));
  const cadix::GanttEdgeHitModel model(layout.edges);
  double y = 0;
  for (auto _ : state) {
    y = y > kIssues * cadix::kGanttRowHeight ? 0 : y + 97;
    benchmark::DoNotOptimize(model.nearest({layout.chartWidth / 2, y}));
  }
}
BENCHMARK(BM_GanttHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
