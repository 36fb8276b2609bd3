#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tessarel {
class LineItem;
}

// The issue page's decisions, apart from its widgets so that tables check them without a window.
namespace cadix {

// What the page shows for an issue: the tabbed view of an issue with children (whatever its type), the page of a
// sprint without children, else the detail body.
enum class IssuePageKind { tabbedView, sprintLeaf, body };
[[nodiscard]] IssuePageKind issuePageKindFor(const tessarel::LineItem& issue);

// From this width on the body has the 320 wide sidebar; below it the inline meta and the date footer.
inline constexpr int kIssueSidebarFromWidth = 960;
inline constexpr int kIssueSidebarWidth = 320;
[[nodiscard]] constexpr bool issueDetailIsWide(int width) { return width >= kIssueSidebarFromWidth; }

// The container ancestors (agile containers) from the topmost down to the nearest; other ancestors are skipped and
// the walk goes on above them. An ancestor met again (a cycle) ends the walk.
[[nodiscard]] std::vector<std::shared_ptr<tessarel::LineItem>> issueBreadcrumb(const tessarel::LineItem& issue);

// The type's wire text, "TASK" for none.
[[nodiscard]] std::string issueTypeText(const tessarel::LineItem& issue);
// TASK and BUG track time; agile containers show progress; the estimating types neither.
[[nodiscard]] bool issueTracksTime(const tessarel::LineItem& issue);
[[nodiscard]] bool issueShowsProgress(const tessarel::LineItem& issue);

// The direct children, and how many of them are SUCCEEDED or APPROVED (grandchildren do not count).
struct ChildProgress {
  int done = 0;
  int total = 0;
  friend bool operator==(const ChildProgress&, const ChildProgress&) = default;
};
[[nodiscard]] ChildProgress childProgressOf(const tessarel::LineItem& issue);
// "1 / 2".
[[nodiscard]] std::string childProgressText(const ChildProgress& progress);

// "Unnamed issue" for an issue without a name; the page's title falls back to "Issue".
[[nodiscard]] std::string issueNameText(const tessarel::LineItem& issue);
[[nodiscard]] std::string issuePageTitle(const tessarel::LineItem& issue);
// The title of the page that shows the issue as `kind`: the name, else "Details" for the tabbed view, "Sprint" for a
// sprint's page and "Issue" for the body.
[[nodiscard]] std::string issuePageTitle(const tessarel::LineItem& issue, IssuePageKind kind);
// A related issue's row text: its name or "Unnamed".
[[nodiscard]] std::string relatedIssueName(const tessarel::LineItem& issue);

}  // namespace cadix
