// The List tab's state at 10,000 issues five levels deep (10 roots, then 50, 500, 2,500 and 6,940 issues a level).
// - BM_IssueListKeystroke: one search keystroke as the view handles it: the filter over the flat list (a match keeps
//   its ancestors), the children map, the sibling order and the rows; must stay within 25 ms.
// - BM_IssueListSortChange: the same list re-ordered by name, as a sort chip change does.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/providers/issue_list_view_state.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/date_time.h"

namespace {

using tessarel::LineItem;

constexpr int kIssues = 10'000;

cadix::SharedIssueList deepIssues() {
  auto list = std::make_shared<cadix::IssueList>();
  std::vector<std::shared_ptr<LineItem>> level;
  const char* words[] = {"roof", "drain", "frame", "slab", "paint", "tile", "gutter", "fence", "deck", "wiring"};
  for (int i = 0; i < kIssues; ++i) {
    auto issue = std::make_shared<LineItem>("i" + std::to_string(i));
    issue->name = std::string(words[i % 10]) + " work " + std::to_string(i);
    issue->status = i % 7 == 0 ? tessarel::ProcessingStatus::succeeded : tessarel::ProcessingStatus::inProgress;
    issue->updatedAt = tessarel::DateTime::utc(2026, 1, 1, 0, 0, i);
    if (i % 5 != 0) issue->orderKey = (i * 37) % 10'000;
    // Parents by index: 0-9 roots, then each issue under one of the issues of the level above.
    if (i >= 10) {
      const int parent = i < 60 ? i % 10 : i < 560 ? 10 + i % 50 : i < 3'060 ? 60 + i % 500 : 560 + i % 2'500;
      auto& owner = (*list)[parent];
      issue->parentLineItem = owner;
      owner->childLineItems.push_back(std::make_shared<LineItem>(*issue->id));
    }
    list->push_back(issue);
  }
  return list;
}

void BM_IssueListKeystroke(benchmark::State& state) {
  cadix::IssueListViewState view(cadix::SortOrder::updatedAtNewest);
  view.setIssues(deepIssues());
  const std::vector<std::string> typed{"g", "gu", "gut", "gutt", "gutte", "gutter", ""};
  std::size_t step = 0;
  for (auto _ : state) {
    view.setQuery(typed[step++ % typed.size()]);
    benchmark::DoNotOptimize(view.tree().rows().data());
  }
  state.counters["rows"] = static_cast<double>(view.tree().rows().size());
}

void BM_IssueListSortChange(benchmark::State& state) {
  cadix::IssueListViewState view(cadix::SortOrder::updatedAtNewest);
  view.setIssues(deepIssues());
  bool byName = false;
  for (auto _ : state) {
    view.setSortOrder((byName = !byName) ? cadix::SortOrder::nameAZ : cadix::SortOrder::updatedAtNewest);
    benchmark::DoNotOptimize(view.tree().rows().data());
  }
}

}  // namespace

BENCHMARK(BM_IssueListKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IssueListSortChange)->Unit(benchmark::kMillisecond);
