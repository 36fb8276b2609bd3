// Bucketing a board of 2,000 cards into its six status columns (target: below 5 ms), beside copying the same list.
//   BM_CopyIssues: the baseline, the list copied once.
//   BM_BucketBoard: containers left out, every card into the first column that lists its status.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/utils/board_columns.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_semantic_colors.h"

namespace {

using tessarel::LineItem;
using Issues = std::vector<std::shared_ptr<LineItem>>;

constexpr int kCards = 2000;

// Statuses across every column and none, one in twenty an epic.
Issues board() {
  static const char* const kStatuses[] = {"BACKLOG",      "NOT_STARTED", "TODAY_ACTIVE", "IN_PROGRESS", "QUEUED",
                                          "UNDER_REVIEW", "SUCCEEDED",   "CANCELLED",    "EXPIRED",     "ARCHIVED"};
  Issues issues;
  for (int i = 0; i < kCards; ++i) {
    auto issue = std::make_shared<LineItem>("t" + std::to_string(i));
    issue->lineItemType = i % 20 == 0 ? "EPIC" : "TASK";
    if (i % 11 != 0) issue->status = tessarel::ProcessingStatus::fromString(kStatuses[i % 10]);
    issues.push_back(issue);
  }
  return issues;
}

void BM_CopyIssues(benchmark::State& state) {
  const Issues issues = board();
  for (auto _ : state) {
    Issues copy = issues;
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyIssues)->Unit(benchmark::kMicrosecond);

void BM_BucketBoard(benchmark::State& state) {
  const Issues issues = board();
  const std::vector<cadix::BoardColumn> columns = cadix::buildBoardColumns(tessarel::AppSemanticColors::light());
  for (auto _ : state) {
    cadix::BoardBuckets buckets = cadix::bucketBoardIssues(columns, issues);
    benchmark::DoNotOptimize(buckets);
  }
}
BENCHMARK(BM_BucketBoard)->Unit(benchmark::kMicrosecond);

}  // namespace
