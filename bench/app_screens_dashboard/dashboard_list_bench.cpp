// The dashboard list's work per keystroke: filtering 3,000 assessments by type, status group and the search text,
// then cutting out the page shown, against a bare pass over the same fields. The target is a third of a 16 ms frame.
// The list is indexed once when it loads; that cost is measured apart.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/dashboard/dashboard_list_state.h"
#include "shared/src/models/assessment.h"

namespace tessarel {
namespace {

const std::vector<std::shared_ptr<Assessment>>& threeThousandAssessments() {
  static const std::vector<std::shared_ptr<Assessment>> list = [] {
    const char* categories[] = {"DAMAGEASSESSMENT", "GENERALWORKASSESSMENT", "TENDERASSESSMENT", "BASICASSESSMENT"};
    const ProcessingStatus statuses[] = {ProcessingStatus::succeeded, ProcessingStatus::inProgress,
                                         ProcessingStatus::draft, ProcessingStatus::errored,
                                         ProcessingStatus::archived};
    const char* places[] = {"Kurrajong St, North Parramatta", "Wattle Ave, Carlingford", "Banksia Rd, Epping",
                            "Grevillea Cres, Castle Hill", "Jacaranda Dr, Kellyville"};
    std::vector<std::shared_ptr<Assessment>> made;
    for (int i = 0; i < 3000; ++i) {
      auto assessment = std::make_shared<Assessment>("asm-" + std::to_string(100000 + i));
      assessment->name = "Storm damage — " + std::to_string(i % 97) + " " + places[i % 5];
      assessment->category = categories[i % 4];
      if (i % 11 != 0) assessment->status = statuses[i % 5];
      made.push_back(std::move(assessment));
    }
    return made;
  }();
  return list;
}

// The floor: one pass reading what the filter reads.
void BM_BarePassOverThreeThousandAssessments(benchmark::State& state) {
  const auto& all = threeThousandAssessments();
  for (auto _ : state) {
    std::size_t seen = 0;
    for (const auto& assessment : all) {
      seen += assessment->name ? assessment->name->size() : 0;
      seen += assessment->category ? assessment->category->size() : 0;
      seen += assessment->status ? 1 : 0;
      seen += assessment->id ? assessment->id->size() : 0;
    }
    benchmark::DoNotOptimize(seen);
  }
}
BENCHMARK(BM_BarePassOverThreeThousandAssessments)->Unit(benchmark::kMicrosecond);

// One keystroke: the search grown by one letter ("c", "ca", ... "castle") under the given type and status, then the
// page the pagination clamp gives.
void BM_FilterAndPageThreeThousandAssessmentsPerKeystroke(benchmark::State& state) {
  const DashboardSearchIndex index(threeThousandAssessments());
  const std::string typed = "castle";
  DashboardListFilter filter{.type = static_cast<AssessmentTypeFilter>(state.range(0)),
                             .status = static_cast<StatusFilterGroup>(state.range(1))};
  std::size_t keystroke = 0;
  for (auto _ : state) {
    filter.search = typed.substr(0, 1 + keystroke++ % typed.size());
    const std::vector<std::shared_ptr<Assessment>> kept = index.filter(filter);
    const DashboardPage page = dashboardPageOf(kept.size(), 3);
    const std::vector<std::shared_ptr<Assessment>> shown(kept.begin() + static_cast<std::ptrdiff_t>(page.begin),
                                                         kept.begin() + static_cast<std::ptrdiff_t>(page.end));
    benchmark::DoNotOptimize(shown.data());
  }
}
BENCHMARK(BM_FilterAndPageThreeThousandAssessmentsPerKeystroke)
    ->Args({static_cast<int>(AssessmentTypeFilter::all), static_cast<int>(StatusFilterGroup::all)})
    ->Args({static_cast<int>(AssessmentTypeFilter::damage), static_cast<int>(StatusFilterGroup::completed)})
    ->Unit(benchmark::kMicrosecond);

// The worst keystroke: a search no assessment holds, so every field of every assessment is read and lowered.
void BM_FilterThreeThousandAssessmentsMatchingNone(benchmark::State& state) {
  const DashboardSearchIndex index(threeThousandAssessments());
  const DashboardListFilter filter{.search = "zzz"};
  for (auto _ : state) {
    const std::vector<std::shared_ptr<Assessment>> kept = index.filter(filter);
    benchmark::DoNotOptimize(kept.data());
  }
}
BENCHMARK(BM_FilterThreeThousandAssessmentsMatchingNone)->Unit(benchmark::kMicrosecond);

// Once per loaded list, not per keystroke: lowering what the search compares.
void BM_IndexThreeThousandAssessments(benchmark::State& state) {
  const auto& all = threeThousandAssessments();
  for (auto _ : state) {
    const DashboardSearchIndex index(all);
    benchmark::DoNotOptimize(&index);
  }
}
BENCHMARK(BM_IndexThreeThousandAssessments)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
