#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/issue_list_filter.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/date_time.h"

// Issue lists for the list state tests: a flat list whose parents also hold their children, as the server sends it.
namespace cadix::test {

struct IssueSpec {
  std::string id;
  std::optional<std::string> name;
  std::optional<tessarel::ProcessingStatus> status = tessarel::ProcessingStatus::backlog;
  std::optional<std::string> parent;
  std::vector<std::string> assignees;  // user ids
  std::optional<int> updatedDay;       // day of January 2026
  std::optional<std::int64_t> orderKey;
};

inline std::shared_ptr<tessarel::User> userWith(const std::string& id) {
  return std::make_shared<tessarel::User>(id, id + "@example.com", "First " + id, "Last");
}

// The issues in order, each parent holding its children and each child naming its parent by a record of its id
// alone: a child holding its parent's record as well would make a cycle of owners that is never freed.
inline SharedIssueList issueList(const std::vector<IssueSpec>& specs) {
  auto list = std::make_shared<IssueList>();
  for (const IssueSpec& spec : specs) {
    auto issue = std::make_shared<tessarel::LineItem>(spec.id);
    issue->name = spec.name ? spec.name : std::optional<std::string>(spec.id);
    issue->status = spec.status;
    issue->orderKey = spec.orderKey;
    if (spec.updatedDay) issue->updatedAt = tessarel::DateTime::utc(2026, 1, *spec.updatedDay);
    for (const std::string& user : spec.assignees) issue->assignedUser.push_back(userWith(user));
    list->push_back(issue);
  }
  for (std::size_t i = 0; i < specs.size(); ++i) {
    if (!specs[i].parent) continue;
    for (const auto& parent : *list) {
      if (parent->id == specs[i].parent) parent->childLineItems.push_back((*list)[i]);
    }
    (*list)[i]->parentLineItem = std::make_shared<tessarel::LineItem>(*specs[i].parent);
  }
  return list;
}

inline std::vector<std::string> idsOf(const IssueList& issues) {
  std::vector<std::string> ids;
  for (const auto& issue : issues) ids.push_back(issue->id.value_or("?"));
  return ids;
}

}  // namespace cadix::test
