/*
 * Decides what the issue page shows from a LineItem alone, keeping no state between calls. The
 * page kind comes first, and the titled overload of issuePageTitle takes that kind to pick its
 * fallback. Time tracking and progress both read the type through issueTypeText, so an absent type
 * counts as TASK there.
 */
#include "hub/screens/issue_detail/issue_detail_rules.h"

#include <set>

#include "shared/src/models/line_item.h"

namespace cadix {

IssuePageKind issuePageKindFor(const tessarel::LineItem& issue) {
  // Children are tested before the type, so a sprint with children gets the tabbed view and not
  // the sprint's own page.
  if (!issue.childLineItems.empty()) return IssuePageKind::tabbedView;
  // The type must also be present: an issue without one gets the body, whatever fromString makes
  // of an empty optional.
  if (tessarel::LineItemType::fromString(issue.lineItemType) == tessarel::LineItemType::SPRINT && issue.lineItemType)
    return IssuePageKind::sprintLeaf;
  return IssuePageKind::body;
}

std::vector<std::shared_ptr<tessarel::LineItem>> issueBreadcrumb(const tessarel::LineItem& issue) {
  std::vector<std::shared_ptr<tessarel::LineItem>> crumbs;
  std::set<const tessarel::LineItem*> seen{&issue};
  // Ids are kept beside pointers because one issue may be loaded as two objects. For issue A with
  // parent B whose parent is another object with id A, the walk stops at that second A.
  std::set<std::string> seenIds;
  if (issue.id) seenIds.insert(*issue.id);
  for (auto ancestor = issue.parentLineItem; ancestor; ancestor = ancestor->parentLineItem) {
    if (!seen.insert(ancestor.get()).second) break;
    if (ancestor->id && !seenIds.insert(*ancestor->id).second) break;
    // Inserting at the front turns the upward walk round: containers met as S, then E, come out as
    // E, S.
    if (ancestor->lineItemType && tessarel::LineItemType::fromString(ancestor->lineItemType).isAgileContainer())
      crumbs.insert(crumbs.begin(), ancestor);
  }
  return crumbs;
}

std::string issueTypeText(const tessarel::LineItem& issue) {
  return issue.lineItemType && !issue.lineItemType->empty() ? *issue.lineItemType : "TASK";
}

bool issueTracksTime(const tessarel::LineItem& issue) {
  const auto type = tessarel::LineItemType::fromString(issueTypeText(issue));
  return type == tessarel::LineItemType::TASK || type == tessarel::LineItemType::BUG;
}

bool issueShowsProgress(const tessarel::LineItem& issue) {
  return tessarel::LineItemType::fromString(issueTypeText(issue)).isAgileContainer();
}

ChildProgress childProgressOf(const tessarel::LineItem& issue) {
  ChildProgress progress;
  for (const auto& child : issue.childLineItems) {
    if (!child) continue;
    // Null children are skipped before the count, so one succeeded, one approved, one unfinished
    // and one null child give "2 / 3".
    ++progress.total;
    if (child->status == tessarel::ProcessingStatus::succeeded || child->status == tessarel::ProcessingStatus::approved)
      ++progress.done;
  }
  return progress;
}

std::string childProgressText(const ChildProgress& progress) {
  return std::to_string(progress.done) + " / " + std::to_string(progress.total);
}

std::string issueNameText(const tessarel::LineItem& issue) {
  return issue.name && !issue.name->empty() ? *issue.name : "Unnamed issue";
}

std::string issuePageTitle(const tessarel::LineItem& issue) {
  return issue.name && !issue.name->empty() ? *issue.name : "Issue";
}

std::string issuePageTitle(const tessarel::LineItem& issue, IssuePageKind kind) {
  if (issue.name && !issue.name->empty()) return *issue.name;
  switch (kind) {
    case IssuePageKind::tabbedView:
      return "Details";
    case IssuePageKind::sprintLeaf:
      return "Sprint";
    case IssuePageKind::body:
      break;
  }
  return "Issue";
}

std::string relatedIssueName(const tessarel::LineItem& issue) {
  return issue.name && !issue.name->empty() ? *issue.name : "Unnamed";
}

}  // namespace cadix
