#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/processing_status.h"
#include "shared/src/theme/color.h"

namespace tessarel {

class LineItem;
struct ThemeData;

// Why a todo matters and what to do about it, as the backend wrote it into the todo's custom fields
// ({"assessmentTodo": {"why", "recommendedAction"}}); the description stands in for a missing action.
struct AssessmentTodoGuidance {
  std::string why;
  std::string recommendedAction;

  [[nodiscard]] static AssessmentTodoGuidance fromTask(const LineItem& todo);
  bool operator==(const AssessmentTodoGuidance&) const = default;
};

// The labels, colours and list rules the todos tab and the todo dialog share. Toolkit-free.

// SUCCEEDED, APPROVED and CANCELLED are done; any other status, or none, is open.
[[nodiscard]] bool isTodoDone(const LineItem& todo);
// Blockers 0, high 1, medium 2, low 3, anything else 4; case-blind, blanks count.
[[nodiscard]] int priorityRank(const std::optional<std::string>& priority);
[[nodiscard]] Color priorityColor(const ThemeData& theme, const std::optional<std::string>& priority);
// Trimmed and capitalised; missing or blank reads "Medium".
[[nodiscard]] std::string priorityLabel(const std::optional<std::string>& priority);
// "Completed", "Processing", ... as a status reads anywhere.
[[nodiscard]] std::string statusDisplayLabel(ProcessingStatus status);
// As the todo lists read it: QUEUED is "Pending", none "Not started".
[[nodiscard]] std::string statusLabel(const LineItem& todo);
// The first assignee's name, else e-mail, else "Assigned"; empty without an assignee.
[[nodiscard]] std::string assigneeLabel(const LineItem& todo);
// "Unassigned" for a todo without an assignee.
[[nodiscard]] std::string ownerLabel(const LineItem& todo);
// "Mark <name> complete" for an open todo, "Mark <name> open" for a done one; "todo" stands in for no name.
[[nodiscard]] std::string todoCheckboxLabel(const LineItem& todo);
// The todo's name, or "Untitled todo".
[[nodiscard]] std::string todoTitle(const LineItem& todo);

// A copy ordered for the list: open before done, then by priority rank, then newest updatedAt first.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> orderedTodos(std::vector<std::shared_ptr<LineItem>> todos);
// The distinct owner labels, ascending.
[[nodiscard]] std::vector<std::string> ownerLabels(const std::vector<std::shared_ptr<LineItem>>& todos);
// The todos shown for the selected owner; a selection that names no owner shows everyone.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> todosForOwner(
    const std::vector<std::shared_ptr<LineItem>>& ordered, const std::optional<std::string>& owner);
// "42%": completed over all, rounded; "0%" without todos.
[[nodiscard]] std::string todoProgressText(std::int64_t completed, std::int64_t all);
[[nodiscard]] double todoProgressFraction(std::int64_t completed, std::int64_t all);
// What an empty list says: "No assessment todos", "No open assessment todos" or "No todos for <owner>".
[[nodiscard]] std::string emptyTodoListText(const std::optional<std::string>& owner, bool includeCompleted);
// "1 assessment todo needs attention", "2 assessment todos need attention".
[[nodiscard]] std::string todoBannerText(std::int64_t open);
// "Complete 1 prerequisite first", "Complete 2 prerequisites first"; empty with none open. Prerequisites are
// counted once each, however they are linked.
[[nodiscard]] std::string openPrerequisitesText(const LineItem& todo);
[[nodiscard]] std::size_t openPrerequisiteCount(const LineItem& todo);

}  // namespace tessarel
