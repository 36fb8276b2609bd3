// The List tab's state at 10,000 issues five levels deep (10 roots, then 50, 500, 2,500 and 6,940 issues a level).
// - BM_IssueListKeystroke: one search keystroke as the view handles it: the filter over the flat list (a match keeps
//   its ancestors), the children map, the sibling order and the rows; must stay within 25 ms.
// - BM_IssueListSortChange: the same list re-ordered by name, as a sort chip change does.
// - BM_ListTabResident: the List tab over the same list in a 1280 × 900 window, laid out and painted: how far the
//   process's resident size lies above the same window painted empty (resident_above_empty_MiB; at most 150 MB), and
//   how many rows have widgets (bound_rows). GTK's fonts, icon font and theme are warmed by a small list first, so the
//   figure is the tab's own. Needs a display.

#include <benchmark/benchmark.h>
#include <gtkmm/window.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/painted_window.h"
#include "hub/features/project_hub/list/hierarchical_issue_view.h"
#include "hub/features/project_hub/list/issue_tree_view.h"
#include "hub/features/project_hub/list/list_tab.h"
#include "hub/providers/issue_list_view_state.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/date_time.h"

namespace {

using tessarel::LineItem;

constexpr int kIssues = 10'000;

cadix::SharedIssueList deepIssues(int count = kIssues) {
  auto list = std::make_shared<cadix::IssueList>();
  std::vector<std::shared_ptr<LineItem>> level;
  const char* words[] = {"roof", "drain", "frame", "slab", "paint", "tile", "gutter", "fence", "deck", "wiring"};
  for (int i = 0; i < count; ++i) {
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

// The process's resident size now, in KiB ("VmRSS").
long residentKib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return 0;
}

// The tab over `issues` in `window`, laid out and painted; the rows that got widgets.
std::size_t showListTab(tessarel::bench::PaintedWindow& window, tessarel::platform::ProviderContainer& container,
                        cadix::SharedIssueList issues) {
  auto* tab = Gtk::make_managed<cadix::ListTab>(container, "p1", std::move(issues));
  window.window.add(*tab);
  tab->show();
  for (int i = 0; i < 3; ++i) window.frame();
  std::size_t bound = 0;
  if (cadix::HierarchicalIssueView* view = tab->issueView()) {
    tessarel::RecyclingRowList& rows = view->treeView().rows();
    for (std::size_t row = 0; row < rows.rowCount(); ++row) bound += rows.boundWidget(row) != nullptr ? 1 : 0;
  }
  return bound;
}

void BM_ListTabResident(benchmark::State& state) {
  if (!tessarel::bench::gtkReady()) {
    state.SkipWithError("no display");
    return;
  }
  for (auto _ : state) {
    tessarel::platform::ProviderContainer container;
    tessarel::bench::PaintedWindow window(1280, 900);
    window.window.show();
    (void)showListTab(window, container, deepIssues(200));
    window.window.remove();
    window.frame();
    const long empty = residentKib();
    const std::size_t bound = showListTab(window, container, deepIssues());
    const long shown = residentKib();
    state.counters["resident_above_empty_MiB"] = static_cast<double>(shown - empty) / 1024.0;
    state.counters["bound_rows"] = static_cast<double>(bound);
    window.window.remove();
    window.frame();
  }
}

}  // namespace

BENCHMARK(BM_ListTabResident)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IssueListKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IssueListSortChange)->Unit(benchmark::kMillisecond);
