#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {
class Assessment;
class LineItem;
namespace platform {
class CancellationScope;
class ProviderContainer;
}  // namespace platform
}  // namespace tessarel

// The decisions of an issue's scoped tabbed page, apart from its widgets so that tables check them without a window.
namespace cadix {

// Every issue of `projectIssues` below `root` by the list's parent links (not the root's nested children), each
// once, level by level in list order, without the root. A parent cycle neither repeats an issue nor loops.
[[nodiscard]] std::vector<std::shared_ptr<tessarel::LineItem>> collectDescendants(
    const tessarel::LineItem& root, const std::vector<std::shared_ptr<tessarel::LineItem>>& projectIssues);

struct ScopedTab {
  const char* label;
  const char* icon;
  const char* key;
};
// Overview, List, Board, Flow, Gantt and Files, in that order; the page opens on the first.
[[nodiscard]] std::span<const ScopedTab> scopedTabs();
inline constexpr int kScopedListTab = 1;
inline constexpr int kScopedFilesTab = 5;
// From this width the tabs share the bar; below it the bar scrolls with its tabs from the leading edge.
inline constexpr int kScopedTabsFillFrom = 640;
[[nodiscard]] constexpr bool scopedTabBarScrolls(int width) { return width < kScopedTabsFillFrom; }
// "Add item" floats over the List tab only.
[[nodiscard]] constexpr bool scopedAddItemShown(int tab) { return tab == kScopedListTab; }

// The project a child is created in: the project list's entry with the id, or a record carrying only the id while
// the list is not loaded or lacks it.
[[nodiscard]] std::shared_ptr<tessarel::Assessment> scopedCreateProject(
    tessarel::platform::ProviderContainer& container, const std::string& projectId);
// Starts the issue's and the project list's fetches together as the work of `scope`, without waiting; neither
// fails.
void refreshScopedIssue(const tessarel::platform::CancellationScope& scope,
                        tessarel::platform::ProviderContainer& container, const std::string& issueId,
                        const std::string& projectId);
// After a child was created under `root`: the child joins the root's list, then the project's issues fetch again and
// after them the root, so the subtree tabs show it. Never fails.
[[nodiscard]] tessarel::platform::Future<void> refreshAfterScopedCreate(
    tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::LineItem> root,
    std::shared_ptr<tessarel::LineItem> created, std::string projectId);

}  // namespace cadix
