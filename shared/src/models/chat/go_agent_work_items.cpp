#include "shared/src/models/chat/go_agent_work_items.h"

#include "shared/src/models/chat/agent_json_coercion.h"

namespace tessarel {

namespace {

void validateTexts(const Json& object, std::initializer_list<const char*> keys) {
  for (const char* key : keys) (void)readString(object, key);
}

}  // namespace

GoAgentTaskLineItem GoAgentTaskLineItem::fromJson(const Json& object) {
  GoAgentTaskLineItem item;
  item.id = readTextOr(object, "id");
  item.name = readTextOr(object, "name");
  item.description = readTextOr(object, "description");
  item.status = readTextOr(object, "status", "BACKLOG");
  item.assignedAgent = readTextOr(object, "assignedAgent");
  item.orderKey = nullableIntFromJson(findValue(object, "orderKey"));
  validateTexts(object, {"priority", "lineItemType", "parentId", "createdAt", "updatedAt"});
  // Every element of these lists has a text form, so only the lists themselves can be of the wrong type.
  (void)readArray(object, "assignedUsers");
  (void)readArray(object, "childIds");
  return item;
}

GoAgentTodoItem GoAgentTodoItem::fromJson(const Json& object) {
  GoAgentTodoItem item;
  item.id = readTextOr(object, "id");
  item.content = readTextOr(object, "content");
  item.status = readTextOr(object, "status", "pending");
  validateTexts(object, {"priority", "assignee"});
  return item;
}

GoAgentGoalSummary GoAgentGoalSummary::fromJson(const Json& object) {
  GoAgentGoalSummary goal;
  goal.objective = readTextOr(object, "objective");
  goal.status = readTextOr(object, "status");
  goal.completed = intFromJson(findValue(object, "completed"));
  goal.total = intFromJson(findValue(object, "total"));
  goal.blocker = readString(object, "blocker");
  return goal;
}

GoAgentPlanSummary GoAgentPlanSummary::fromJson(const Json& object) {
  GoAgentPlanSummary plan;
  plan.id = readTextOr(object, "id");
  plan.name = readTextOr(object, "name");
  plan.status = readTextOr(object, "status");
  plan.markdown = readTextOr(object, "markdown");
  (void)readString(object, "objective");
  return plan;
}

}  // namespace tessarel
