/*
 * Decodes the work items of an agent session from JSON and sorts their status words into groups.
 * Each fromJson fills a default record from its field table. The free status functions share one
 * normal form, and the completed, unsuccessful and terminal tests of both task and to-do items
 * rest on them, so a word added there changes both kinds of item. The goal stands apart, with its
 * status compared as it was sent.
 */
#include "shared/src/models/chat/go_agent_work_items.h"

#include "shared/src/models/chat/agent_field_rules.h"
#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr auto kTaskLineItemFields = recordFields(
    field("id", &GoAgentTaskLineItem::id, text), field("name", &GoAgentTaskLineItem::name, text),
    field("description", &GoAgentTaskLineItem::description, text),
    field("status", &GoAgentTaskLineItem::status, text.orElse("BACKLOG")),
    field("assignedAgent", &GoAgentTaskLineItem::assignedAgent, text),
    field("orderKey", &GoAgentTaskLineItem::orderKey, coercedInteger), checked("priority", text),
    checked("lineItemType", text), checked("parentId", text), checked("createdAt", text), checked("updatedAt", text),
    // Every element of these lists has a text form, so only the lists themselves can be of the wrong type.
    checked("assignedUsers", anyArray), checked("childIds", anyArray));

constexpr auto kTodoItemFields =
    recordFields(field("id", &GoAgentTodoItem::id, text), field("content", &GoAgentTodoItem::content, text),
                 field("status", &GoAgentTodoItem::status, text.orElse("pending")), checked("priority", text),
                 checked("assignee", text));

// The status has no fallback word here, unlike those of the task and to-do items. A goal sent
// without one keeps an empty status, and isActive, isPaused and the other status tests are all
// false.
constexpr auto kGoalSummaryFields = recordFields(
    field("objective", &GoAgentGoalSummary::objective, text), field("status", &GoAgentGoalSummary::status, text),
    field("completed", &GoAgentGoalSummary::completed, coercedInteger),
    field("total", &GoAgentGoalSummary::total, coercedInteger), field("blocker", &GoAgentGoalSummary::blocker, text));

constexpr auto kPlanSummaryFields =
    recordFields(field("id", &GoAgentPlanSummary::id, text), field("name", &GoAgentPlanSummary::name, text),
                 field("status", &GoAgentPlanSummary::status, text),
                 field("markdown", &GoAgentPlanSummary::markdown, text), checked("objective", text));

}  // namespace

std::string normalizedGoAgentTaskStatus(std::string_view status) { return upperText(trimText(status)); }

// Matches whole words after normalising, so " completed " counts while "COMPLETE" does not.
bool isCompletedGoAgentTaskStatus(std::string_view status) {
  const std::string normal = normalizedGoAgentTaskStatus(status);
  return normal == "SUCCEEDED" || normal == "COMPLETED";
}

// Both spellings of "cancelled" are listed because the comparison is exact. A word in neither this
// list nor the completed one, such as the default "BACKLOG" or an unknown status, leaves the item
// non-terminal.
bool isUnsuccessfulGoAgentTaskStatus(std::string_view status) {
  const std::string normal = normalizedGoAgentTaskStatus(status);
  return normal == "FAILED" || normal == "ERRORED" || normal == "CANCELLED" || normal == "CANCELED" ||
         normal == "ARCHIVED";
}

// Trimming only decides which text is used: a name of "  Build " comes back with its spaces. The
// result refers to a member, so it must not outlive the item.
const std::string& GoAgentTaskLineItem::displayName() const { return trimText(name).empty() ? description : name; }

// Not the opposite of terminal: a "BACKLOG" item is neither in progress nor terminal. To-do items
// have their own, narrower test.
bool GoAgentTaskLineItem::isInProgress() const {
  const std::string normal = normalizedGoAgentTaskStatus(status);
  return normal == "IN_PROGRESS" || normal == "TODAY_ACTIVE" || normal == "UNDER_REVIEW";
}

GoAgentTaskLineItem GoAgentTaskLineItem::fromJson(const Json& object) {
  GoAgentTaskLineItem item;
  readFields<kTaskLineItemFields>(item, object);
  return item;
}

GoAgentTodoItem GoAgentTodoItem::fromJson(const Json& object) {
  GoAgentTodoItem item;
  readFields<kTodoItemFields>(item, object);
  return item;
}

GoAgentGoalSummary GoAgentGoalSummary::fromJson(const Json& object) {
  GoAgentGoalSummary goal;
  readFields<kGoalSummaryFields>(goal, object);
  return goal;
}

GoAgentPlanSummary GoAgentPlanSummary::fromJson(const Json& object) {
  GoAgentPlanSummary plan;
  readFields<kPlanSummaryFields>(plan, object);
  return plan;
}

}  // namespace tessarel
