/*
 * Narrows and orders issue lists. Filtering leaves the list passed in alone: the result is a new
 * list sharing the same records, or the very same list object when the filter has nothing to do.
 * The option functions gather the statuses and users a filter bar can offer, and
 * IssueListFilter::matches judges one issue by itself. The tree function also keeps the ancestors
 * of a match, while the flat one keeps matches only and then sorts them.
 */
#include "hub/providers/issue_list_filter.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "hub/utils/user_display_name.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/trim_text.h"

namespace cadix {
namespace {

using tessarel::LineItem;
using tessarel::ProcessingStatus;
using tessarel::User;

// Calls `visit` on each issue and, with `nested`, on its nested children; an issue met again on its own path (a
// child list leading back to it) is not entered twice.
template <class Visit>
void walkIssues(const IssueList& issues, bool nested, Visit&& visit) {
  // Holds only the issues between the start and the current one, by address. An issue under two
  // parents is therefore visited twice, which the callers absorb by collecting into a set or by
  // id.
  std::unordered_set<const LineItem*> onPath;
  auto walk = [&](auto&& self, const LineItem& issue) -> void {
    if (!onPath.insert(&issue).second) return;
    visit(issue);
    if (nested) {
      for (const auto& child : issue.childLineItems) {
        if (child) self(self, *child);
      }
    }
    onPath.erase(&issue);
  };
  for (const auto& issue : issues) {
    if (issue) walk(walk, *issue);
  }
}

std::string lowerTrimmed(std::string_view text) { return tessarel::lowerCaseUnicode(tessarel::trimText(text)); }

}  // namespace

const std::vector<SortOrder>& sortOrders() {
  static const std::vector<SortOrder> orders{SortOrder::updatedAtNewest, SortOrder::defaultOrder, SortOrder::nameAZ,
                                             SortOrder::nameZA, SortOrder::starredFirst};
  return orders;
}

const char* sortOrderTitle(SortOrder order) {
  switch (order) {
    case SortOrder::updatedAtNewest:
      return "Updated (newest first)";
    case SortOrder::defaultOrder:
      return "Default order";
    case SortOrder::nameAZ:
      return "Name A\u2192Z";
    case SortOrder::nameZA:
      return "Name Z\u2192A";
    case SortOrder::starredFirst:
      break;
  }
  return "Starred first";
}

bool isClosedIssueStatus(ProcessingStatus status) {
  return status == ProcessingStatus::succeeded || status == ProcessingStatus::cancelled ||
         status == ProcessingStatus::rejected || status == ProcessingStatus::archived;
}

std::vector<ProcessingStatus> issueStatusOptions(const IssueList& issues, bool nested) {
  // The set both drops repeats and gives the order, as it iterates by enum value.
  std::set<ProcessingStatus::Value> present;
  walkIssues(issues, nested, [&](const LineItem& issue) {
    if (issue.status) present.insert(*issue.status);
  });
  return {present.begin(), present.end()};
}

std::vector<std::shared_ptr<User>> issueAssigneeOptions(const IssueList& issues, bool nested) {
  std::vector<std::string> order;
  std::unordered_map<std::string, std::shared_ptr<User>> byId;
  walkIssues(issues, nested, [&](const LineItem& issue) {
    for (const auto& user : issue.assignedUser) {
      if (!user || !user->id) continue;
      // `added` is true only for an id's first record, so a later record replaces the user without
      // moving its place in `order`.
      auto [at, added] = byId.insert_or_assign(*user->id, user);
      if (added) order.push_back(*user->id);
    }
  });
  std::vector<std::pair<std::string, std::shared_ptr<User>>> named;
  named.reserve(order.size());
  for (const std::string& id : order) {
    const auto& user = byId.at(id);
    named.emplace_back(tessarel::lowerCaseUnicode(userDisplayName(user.get(), "")), user);
  }
  // The names are computed once, before sorting. Users with equal names stay in the order they
  // were first met, as the sort is stable.
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::shared_ptr<User>> users;
  users.reserve(named.size());
  for (auto& [name, user] : named) users.push_back(std::move(user));
  return users;
}

// When all the options are closed statuses the result is empty, and an empty status filter shows
// every status.
std::vector<ProcessingStatus> defaultStatusFilter(const std::vector<ProcessingStatus>& options) {
  std::vector<ProcessingStatus> open;
  std::copy_if(options.begin(), options.end(), std::back_inserter(open),
               [](ProcessingStatus status) { return !isClosedIssueStatus(status); });
  return open;
}

bool IssueListFilter::narrows() const {
  return !tessarel::trimText(query).empty() || !statuses.empty() || !assigneeIds.empty() || includeUnassigned;
}

bool IssueListFilter::anyActive() const { return narrows() || sortOrder != SortOrder::defaultOrder; }

bool IssueListFilter::matches(const LineItem& issue) const {
  const std::string q = lowerTrimmed(query);
  if (!q.empty() && issueSortName(issue).find(q) == std::string::npos) return false;
  // An issue without a status fails as soon as any status is chosen.
  if (!statuses.empty() &&
      (!issue.status || std::find(statuses.begin(), statuses.end(), *issue.status) == statuses.end())) {
    return false;
  }
  // From here on at least one assignee choice is active. With only includeUnassigned set, an
  // assigned issue finds no id in the empty set and is dropped, so just the unassigned ones
  // remain.
  if (assigneeIds.empty() && !includeUnassigned) return true;
  if (issue.assignedUser.empty()) return includeUnassigned;
  return std::any_of(issue.assignedUser.begin(), issue.assignedUser.end(),
                     [&](const auto& user) { return user && user->id && assigneeIds.contains(*user->id); });
}

void IssueListFilter::applyDefaultStatuses(const std::vector<ProcessingStatus>& options) {
  if (!options.empty()) statuses = defaultStatusFilter(options);
}

// Statuses are only added, so one that has left the list stays in the filter. With {A} held and A
// and B now open, the filter becomes {A, B}.
void IssueListFilter::widenDefaultStatuses(const std::vector<ProcessingStatus>& options) {
  if (!defaultStatusActive || options.empty()) return;
  if (statuses.empty()) {
    statuses = defaultStatusFilter(options);
    return;
  }
  for (ProcessingStatus status : defaultStatusFilter(options)) {
    if (std::find(statuses.begin(), statuses.end(), status) == statuses.end()) statuses.push_back(status);
  }
}

void IssueListFilter::chooseStatuses(std::vector<ProcessingStatus> chosen) {
  statuses = std::move(chosen);
  defaultStatusActive = false;
}

SharedIssueList treeFilteredIssues(const SharedIssueList& issues, const IssueListFilter& filter) {
  if (!issues || !filter.narrows()) return issues;
  // One verdict per id, taken from the first record with that id, so a nested reference is judged
  // by the list's fuller record and not by the few members it may carry.
  std::unordered_map<std::string, bool> matched;
  for (const auto& issue : *issues) {
    if (issue && issue->id) matched.emplace(*issue->id, filter.matches(*issue));
  }
  // A nested child may come as a bare reference: its own children are those of the list's record with its id.
  std::unordered_map<std::string, const LineItem*> byId;
  for (const auto& issue : *issues) {
    if (issue && issue->id) byId.emplace(*issue->id, issue.get());
  }
  std::unordered_set<std::string> keep;
  std::unordered_set<const LineItem*> onPath;
  // Every child is visited, without stopping at the first that is kept, so each kept descendant is recorded.
  auto keepRecursive = [&](auto&& self, const LineItem& issue) -> bool {
    const std::string id = issue.id.value_or("");
    if (keep.contains(id)) return true;
    // An issue met again on its own path adds no match there; the outer call for the same issue
    // still decides whether it is kept.
    if (!onPath.insert(&issue).second) return false;
    const auto stored = matched.find(id);
    // A nested issue that the list does not hold has no stored verdict and is tested directly.
    const bool selfMatches = stored != matched.end() ? stored->second : filter.matches(issue);
    bool childKept = false;
    for (const auto& child : issue.childLineItems) {
      if (!child) continue;
      const auto held = child->id ? byId.find(*child->id) : byId.end();
      // Going on with the list's record lets a match deep down reach the top: if A refers to B,
      // and B's record has a matching child C, then C, B and A are all recorded.
      if (self(self, held != byId.end() ? *held->second : *child)) childKept = true;
    }
    onPath.erase(&issue);
    if (!selfMatches && !childKept) return false;
    keep.insert(id);
    return true;
  };
  auto result = std::make_shared<IssueList>();
  for (const auto& issue : *issues) {
    if (issue) keepRecursive(keepRecursive, *issue);
  }
  // A second pass over the list gives list order. A kept child that exists only inside its parent
  // is not added as an entry of its own.
  for (const auto& issue : *issues) {
    if (issue && keep.contains(issue->id.value_or(""))) result->push_back(issue);
  }
  return result;
}

SharedIssueList flatFilteredIssues(const SharedIssueList& issues, const IssueListFilter& filter) {
  if (!issues || !filter.anyActive()) return issues;
  auto result = std::make_shared<IssueList>();
  if (filter.narrows()) {
    std::copy_if(issues->begin(), issues->end(), std::back_inserter(*result),
                 [&](const auto& issue) { return issue && filter.matches(*issue); });
  } else {
    *result = *issues;
  }
  // The default order means the given order here; sortIssueSiblings would sort by order key
  // instead, so it is not called.
  if (filter.sortOrder == SortOrder::defaultOrder) return result;
  // The flat list has no date or star order: every order but A→Z sorts by name from Z to A.
  sortIssueSiblings(*result, filter.sortOrder == SortOrder::nameAZ ? SortOrder::nameAZ : SortOrder::nameZA);
  return result;
}

// Entries must not be null, as both the comparators and the name step read through them.
void sortIssueSiblings(IssueList& siblings, SortOrder order) {
  switch (order) {
    case SortOrder::updatedAtNewest:
      std::stable_sort(siblings.begin(), siblings.end(), [](const auto& a, const auto& b) {
        // True only when `a` has a date and `b` has none. Two undated issues count as equal, which
        // the sort needs for a consistent order and which leaves them as they were.
        if (!a->updatedAt || !b->updatedAt) return a->updatedAt.has_value() && !b->updatedAt;
        return a->updatedAt->microsecondsSinceEpoch() > b->updatedAt->microsecondsSinceEpoch();
      });
      return;
    case SortOrder::defaultOrder:
      std::stable_sort(siblings.begin(), siblings.end(), [](const auto& a, const auto& b) {
        if (!a->orderKey || !b->orderKey) return a->orderKey.has_value() && !b->orderKey;
        return *a->orderKey < *b->orderKey;
      });
      return;
    case SortOrder::nameAZ:
    case SortOrder::nameZA:
    case SortOrder::starredFirst:
      break;
  }
  // Each name is lower-cased once here and not again in every comparison.
  std::vector<std::pair<std::string, std::shared_ptr<LineItem>>> named;
  named.reserve(siblings.size());
  // std::move is only a cast at this point, so the name is read before the pair takes the pointer
  // over.
  for (auto& issue : siblings) named.emplace_back(issueSortName(*issue), std::move(issue));
  const bool ascending = order == SortOrder::nameAZ;
  // Descending swaps the operands and does not reverse the result, so issues with equal names keep
  // their order both ways.
  std::stable_sort(named.begin(), named.end(), [ascending](const auto& a, const auto& b) {
    return ascending ? a.first < b.first : b.first < a.first;
  });
  siblings.clear();
  for (auto& [name, issue] : named) siblings.push_back(std::move(issue));
}

std::string issueSortName(const LineItem& issue) { return tessarel::lowerCaseUnicode(issue.name.value_or("")); }

}  // namespace cadix
