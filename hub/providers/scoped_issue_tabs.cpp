/*
 * Supplies what a view scoped to one issue needs: its tab table, the issues below it, the project
 * for a new issue, and the refreshes that bring the project's list and the issue's detail up to
 * date. After a creation the two refreshes run one after the other; an ordinary refresh starts
 * both independently.
 */
#include "hub/providers/scoped_issue_tabs.h"

#include <deque>
#include <map>
#include <set>
#include <utility>

#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/project_notifier.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using Issue = std::shared_ptr<tessarel::LineItem>;

// The table has static storage, so the span handed out by scopedTabs stays valid, and its order is
// the order callers get.
constexpr ScopedTab kScopedTabTable[] = {
    {"Overview", "info_outline", "tab_scoped_overview"}, {"List", "view_list", "tab_scoped_list"},
    {"Board", "view_column", "tab_scoped_board"},        {"Flow", "timeline", "tab_scoped_flow"},
    {"Gantt", "stacked_bar_chart", "tab_scoped_gantt"},  {"Files", "folder", "tab_scoped_files"},
};

platform::Future<void> refreshingAfterScopedCreate(platform::Ref ref, std::string rootId, std::string projectId) {
  platform::Future<void> listing = ref.container().notifier(issueProvider(projectId)).refresh();
  co_await listing;
  // The ref may have been unmounted while the list was loading; the container is then not touched
  // again and the detail is not refreshed. A failed list refresh ends the coroutine before this
  // point too.
  if (!ref.mounted()) co_return;
  platform::Future<void> detail = ref.container().notifier(issueDetailProvider(rootId)).refresh();
  co_await detail;
}

}  // namespace

std::vector<Issue> collectDescendants(const tessarel::LineItem& root, const std::vector<Issue>& projectIssues) {
  // Issues without a parent form a group of their own, under no id that an issue can have.
  std::map<std::optional<std::string>, std::vector<Issue>> byParent;
  for (const Issue& issue : projectIssues) {
    if (!issue) continue;
    std::optional<std::string> parentId;
    if (issue->parentLineItem) parentId = issue->parentLineItem->id;
    byParent[parentId].push_back(issue);
  }
  std::vector<Issue> result;
  // The root is marked at the outset, so it never appears among its own descendants, even when
  // parent links form a cycle.
  std::set<std::optional<std::string>> visited{root.id};
  // A queue makes the walk breadth first: for a root with children B and C, and D under B, the
  // result is B, C, D. Siblings keep the order of the project list.
  std::deque<std::optional<std::string>> queue{root.id};
  while (!queue.empty()) {
    const std::optional<std::string> id = std::move(queue.front());
    queue.pop_front();
    const auto group = byParent.find(id);
    if (group == byParent.end()) continue;
    for (const Issue& issue : group->second) {
      if (!visited.insert(issue->id).second) continue;
      result.push_back(issue);
      queue.push_back(issue->id);
    }
  }
  return result;
}

std::span<const ScopedTab> scopedTabs() { return kScopedTabTable; }

std::shared_ptr<tessarel::Assessment> scopedCreateProject(platform::ProviderContainer& container,
                                                          const std::string& projectId) {
  // While no project list is loaded, or when the id is not in it, the caller gets a new object
  // built from the id alone, never null.
  if (const auto* projects = container.read(projectProvider).value()) {
    for (const auto& project : *projects) {
      if (project && project->id == projectId) return project;
    }
  }
  return std::make_shared<tessarel::Assessment>(projectId);
}

void refreshScopedIssue(const platform::CancellationScope& scope, platform::ProviderContainer& container,
                        const std::string& issueId, const std::string& projectId) {
  // Neither refresh is awaited here; both are spawned under the caller's scope.
  platform::spawn(scope, container.notifier(issueDetailProvider(issueId)).refresh());
  platform::spawn(scope, container.notifier(issueProvider(projectId)).refresh());
}

platform::Future<void> refreshAfterScopedCreate(platform::ProviderContainer& container, Issue root, Issue created,
                                                std::string projectId) {
  if (!root || !created) return platform::Future<void>::ready();
  // The new issue is added to the shared root object before any request, so holders of that root
  // see it at once. Nothing checks for duplicates: call this once per created issue.
  root->childLineItems.push_back(created);
  // The coroutine gets a ref instead of the container reference, since it must be able to test
  // mounted() after its first await.
  return refreshingAfterScopedCreate(container.read(platform::containerRefProvider), root->id.value_or(""),
                                     std::move(projectId));
}

}  // namespace cadix
