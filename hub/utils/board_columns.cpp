/*
 * Defines the board's columns and sorts issues into them by status. The column list drives both
 * steps: bucketBoardIssues fills one bucket per column at the same index, and lists() decides
 * membership there as well as in accepts().
 */
#include "hub/utils/board_columns.h"

#include <algorithm>

#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/theme/app_semantic_colors.h"

namespace cadix {

using tessarel::ProcessingStatus;

bool BoardColumn::lists(std::optional<ProcessingStatus> status) const {
  return status && std::ranges::find(statuses, *status) != statuses.end();
}

// An issue without a status is accepted by each column, even the first, where bucketBoardIssues
// puts it.
bool BoardColumn::accepts(const tessarel::LineItem& issue) const { return !lists(issue.status); }

// The first status of each list is what target() returns, so reordering a list changes what a drop
// writes: "Done" writes succeeded, not approved.
std::vector<BoardColumn> buildBoardColumns(const tessarel::AppSemanticColors& palette) {
  return {
      {"Backlog", palette.gray, {ProcessingStatus::backlog, ProcessingStatus::notStarted, ProcessingStatus::draft}},
      {"Today", palette.orange, {ProcessingStatus::todayActive}},
      {"In Progress", palette.blue, {ProcessingStatus::inProgress, ProcessingStatus::queued}},
      {"Review", palette.amber, {ProcessingStatus::underReview, ProcessingStatus::submitted}},
      {"Done", palette.emerald, {ProcessingStatus::succeeded, ProcessingStatus::approved}},
      {"Closed",
       palette.gray,
       {ProcessingStatus::cancelled, ProcessingStatus::errored, ProcessingStatus::rejected,
        ProcessingStatus::archived}},
  };
}

BoardBuckets bucketBoardIssues(const std::vector<BoardColumn>& columns,
                               const std::vector<std::shared_ptr<tessarel::LineItem>>& issues) {
  BoardBuckets buckets;
  buckets.columns.resize(columns.size());
  // Without columns the fallback to index 0 below would be out of range.
  if (columns.empty()) return buckets;
  for (const std::shared_ptr<tessarel::LineItem>& issue : issues) {
    if (!issue || tessarel::LineItemType::fromString(issue->lineItemType).isAgileContainer()) continue;
    const auto home = std::ranges::find_if(columns, [&](const BoardColumn& c) { return c.lists(issue->status); });
    // With the columns of buildBoardColumns, underReview is found at index 3; a status listed
    // nowhere, or none, goes to index 0.
    const auto index = home == columns.end() ? 0 : static_cast<std::size_t>(home - columns.begin());
    buckets.columns[index].push_back(issue);
    ++buckets.count;
  }
  return buckets;
}

std::string boardCaption(std::size_t count) { return std::to_string(count) + " items"; }

}  // namespace cadix
