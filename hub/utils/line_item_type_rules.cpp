/*
 * Holds the nesting rules for issue types as ordered lists, from which canHaveChildren is derived,
 * so changing a list changes both answers. The headings come from a separate switch and do not
 * follow the lists: SPRINT can hold children yet gets the general heading.
 */
#include "hub/utils/line_item_type_rules.h"

namespace cadix {

using tessarel::LineItemType;

std::vector<LineItemType> LineItemTypeRules::childrenFor(std::optional<LineItemType> parent) {
  if (!parent) {
    return {LineItemType::SPRINT, LineItemType::EPIC, LineItemType::FEATURE,
            LineItemType::STORY,  LineItemType::TASK, LineItemType::BUG};
  }
  switch (*parent) {
    case LineItemType::SPRINT:
      return {LineItemType::EPIC, LineItemType::STORY, LineItemType::FEATURE, LineItemType::TASK, LineItemType::BUG};
    case LineItemType::EPIC:
      return {LineItemType::STORY, LineItemType::FEATURE, LineItemType::TASK, LineItemType::BUG};
    case LineItemType::FEATURE:
      return {LineItemType::STORY, LineItemType::TASK, LineItemType::BUG};
    // A TASK may hold a TASK, and a TASK and a BUG may hold each other, so these rules set no
    // limit on depth.
    case LineItemType::STORY:
    case LineItemType::TASK:
      return {LineItemType::TASK, LineItemType::BUG};
    case LineItemType::BUG:
      return {LineItemType::TASK};
    // A type without a case of its own holds nothing until one is added.
    default:
      return {};
  }
}

bool LineItemTypeRules::canHaveChildren(LineItemType type) { return !childrenFor(type).empty(); }

std::string LineItemTypeRules::childrenLabel(LineItemType type) {
  switch (type) {
    case LineItemType::EPIC:
      return "Stories & features";
    case LineItemType::FEATURE:
      return "Stories & tasks";
    case LineItemType::STORY:
      return "Tasks";
    case LineItemType::TASK:
      return "Sub-tasks";
    case LineItemType::BUG:
      return "Investigation tasks";
    default:
      return "Items";
  }
}

}  // namespace cadix
