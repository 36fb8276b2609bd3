#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shared/src/models/processing_status.h"

namespace tessarel {
class LineItem;
class User;
}  // namespace tessarel

// What the module's issue lists filter and order by, and the options their filter bars offer. Toolkit-free; each
// list view owns one `IssueListFilter` and applies it to the flat issue list it was given. Main loop only.
namespace cadix {

using IssueList = std::vector<std::shared_ptr<tessarel::LineItem>>;
// A list handed to a view: the same object again means the same list.
using SharedIssueList = std::shared_ptr<const IssueList>;

enum class SortOrder { updatedAtNewest, defaultOrder, nameAZ, nameZA, starredFirst };

// Every member, in declaration order.
[[nodiscard]] const std::vector<SortOrder>& sortOrders();
// The sort list's row: "Updated (newest first)", "Default order", "Name A→Z", "Name Z→A", "Starred first".
[[nodiscard]] const char* sortOrderTitle(SortOrder order);

// "SUCCEEDED", "CANCELLED", "REJECTED" and "ARCHIVED".
[[nodiscard]] bool isClosedIssueStatus(tessarel::ProcessingStatus status);

// The distinct statuses of the issues (none skipped) in declaration order. `nested` walks `childLineItems` too, as
// the tree list does; the flat list looks at its own issues only.
[[nodiscard]] std::vector<tessarel::ProcessingStatus> issueStatusOptions(const IssueList& issues, bool nested);
// The distinct assigned users by id (a repeated id keeps its first place and takes the later record), ordered by
// their lower-cased display name in code-unit order; `nested` as above.
[[nodiscard]] std::vector<std::shared_ptr<tessarel::User>> issueAssigneeOptions(const IssueList& issues, bool nested);

// The options without the closed statuses.
[[nodiscard]] std::vector<tessarel::ProcessingStatus> defaultStatusFilter(
    const std::vector<tessarel::ProcessingStatus>& options);

struct IssueListFilter {
  std::string query;
  // Insertion-ordered; empty shows every status.
  std::vector<tessarel::ProcessingStatus> statuses;
  std::set<std::string> assigneeIds;
  bool includeUnassigned = false;
  SortOrder sortOrder = SortOrder::defaultOrder;
  // The status filter is still the default one and widens to statuses that appear later.
  bool defaultStatusActive = true;

  // The search, status or assignee part narrows the list (the sort order aside).
  [[nodiscard]] bool narrows() const;
  // The flat list's test: anything narrows, or the order is not `defaultOrder`.
  [[nodiscard]] bool anyActive() const;
  [[nodiscard]] bool matches(const tessarel::LineItem& issue) const;

  // At a view's start: the default status filter over the options, when there are any.
  void applyDefaultStatuses(const std::vector<tessarel::ProcessingStatus>& options);
  // A new list while the default is active: an empty filter becomes the open options; otherwise the open options
  // not yet in it are appended.
  void widenDefaultStatuses(const std::vector<tessarel::ProcessingStatus>& options);
  // The user chose a status set: the default no longer follows new statuses, for good.
  void chooseStatuses(std::vector<tessarel::ProcessingStatus> chosen);
};

// The tree's filtered list: the issues that match or have a matching descendant (walking `childLineItems`, each child
// as the list's record of its id when there is one, guarded against cycles), in list order. Nothing narrowing gives
// `issues` itself.
[[nodiscard]] SharedIssueList treeFilteredIssues(const SharedIssueList& issues, const IssueListFilter& filter);
// The flat list's filtered and ordered list: with no active filter `issues` itself; `defaultOrder` keeps the list's
// order, `nameAZ` sorts by lower-cased name ascending and every other order descending.
[[nodiscard]] SharedIssueList flatFilteredIssues(const SharedIssueList& issues, const IssueListFilter& filter);

// Sorts siblings: newest update first, order key ascending, or name A→Z; Z→A for nameZA and starredFirst (the tree
// has no star order). What lacks the date or key goes last; the sort is stable.
void sortIssueSiblings(IssueList& siblings, SortOrder order);

// The name lower-cased, a missing name counting as empty; names compare by their UTF-8 bytes.
[[nodiscard]] std::string issueSortName(const tessarel::LineItem& issue);

}  // namespace cadix
