#include "app/screens/assessments/widgets/todos/assessment_todo_labels.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <set>

#include "platform/json/json_reader.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// Works byte by byte. The unsigned char parameter matters because std::tolower is undefined for
// negative values, which a plain char can hold.
std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A missing value, a non-string and a blank string all come back empty, so callers need only one
// test.
std::string trimmedString(const Json* value) {
  if (value == nullptr || !value->is_string()) return {};
  return std::string(trimText(value->get_ref<const std::string&>()));
}

}  // namespace

// The description is the fallback action, and each early return hands it back with an empty `why`.
// With description "Upload plan" and fields {"assessmentTodo":{"why":"Gap","recommendedAction":"
// "}}, the result is why "Gap" and action "Upload plan".
AssessmentTodoGuidance AssessmentTodoGuidance::fromTask(const LineItem& todo) {
  const std::string fallback = todo.description ? std::string(trimText(*todo.description)) : std::string();
  AssessmentTodoGuidance guidance{.why = {}, .recommendedAction = fallback};
  const std::string fields = todo.customFieldValues ? std::string(trimText(*todo.customFieldValues)) : std::string();
  if (fields.empty()) return guidance;
  const std::optional<Json> parsed = parseJsonOrNone(fields);
  if (!parsed || !parsed->is_object()) return guidance;
  const Json* task = findValue(*parsed, "assessmentTodo");
  if (task == nullptr || !task->is_object()) return guidance;
  guidance.why = trimmedString(findValue(*task, "why"));
  const std::string action = trimmedString(findValue(*task, "recommendedAction"));
  if (!action.empty()) guidance.recommendedAction = action;
  return guidance;
}

bool isTodoDone(const LineItem& todo) {
  if (!todo.status) return false;
  return *todo.status == ProcessingStatus::succeeded || *todo.status == ProcessingStatus::approved ||
         *todo.status == ProcessingStatus::cancelled;
}

// Lower ranks sort first. Case is ignored, and a missing or unknown priority gets 4, behind "low".
int priorityRank(const std::optional<std::string>& priority) {
  const std::string key = lowerCased(priority.value_or(""));
  if (key == "blocker") return 0;
  if (key == "high") return 1;
  if (key == "medium") return 2;
  if (key == "low") return 3;
  return 4;
}

Color priorityColor(const ThemeData& theme, const std::optional<std::string>& priority) {
  const ColorScheme& colors = theme.colorScheme;
  switch (priorityRank(priority)) {
    case 0:
      return colors.error;
    case 1:
      return colors.tertiary;
    case 3:
      return colors.secondary;
    // Rank 2 (medium) and rank 4 (missing or unknown) share this colour.
    default:
      return colors.primary;
  }
}

std::string priorityLabel(const std::optional<std::string>& priority) {
  const std::string given = priority.value_or("medium");
  const std::string trimmed(trimText(given));
  if (trimmed.empty()) return "Medium";
  std::string label = lowerCased(trimmed);
  // Indexing is valid because blank text has already returned. "HIGH" becomes "High", and an
  // unknown word such as "urgent" is kept as "Urgent".
  label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
  return label;
}

std::string statusDisplayLabel(ProcessingStatus status) {
  using S = ProcessingStatus;
  switch (status) {
    case S::notStarted:
      return "Not Started";
    case S::itemExisted:
      return "Already Exists";
    case S::queued:
      return "Queued";
    case S::inPreProcessing:
      return "Pre-Processing";
    case S::inProgress:
      return "Processing";
    case S::indexing:
      return "Indexing";
    case S::summarizing:
      return "Summarizing";
    case S::preprocessed:
      return "Pre-Processed";
    case S::succeeded:
      return "Completed";
    case S::errored:
      return "Failed";
    case S::cancelled:
      return "Cancelled";
    case S::expired:
      return "Expired";
    case S::draft:
      return "Draft";
    case S::archived:
      return "Archived";
    case S::published:
      return "Published";
    case S::submitted:
      return "Submitted";
    case S::approved:
      return "Approved";
    case S::underReview:
      return "Under Review";
    case S::rejected:
      return "Rejected";
    case S::todayActive:
      return "Today";
    case S::backlog:
      return "Backlog";
  }
  // Reached only for a value that no case names. Leaving out a default lets compilers warn when a
  // new enumerator is not handled.
  return "Not Started";
}

std::string statusLabel(const LineItem& todo) {
  if (!todo.status) return "Not started";
  if (*todo.status == ProcessingStatus::queued) return "Pending";
  return statusDisplayLabel(*todo.status);
}

// Only the first assigned user counts. With nobody assigned the result is empty, which ownerLabel
// turns into "Unassigned".
std::string assigneeLabel(const LineItem& todo) {
  if (todo.assignedUser.empty()) return {};
  const std::shared_ptr<User>& user = todo.assignedUser.front();
  if (!user) return "Assigned";
  const std::string full = user->firstName.value_or("") + " " + user->lastName.value_or("");
  // Trimming removes the joining space when one name is missing: no first name plus "Lee" gives
  // "Lee", and two missing names give an empty string.
  const std::string name(trimText(full));
  if (!name.empty()) return name;
  if (user->email) return *user->email;
  return "Assigned";
}

std::string ownerLabel(const LineItem& todo) {
  std::string label = assigneeLabel(todo);
  return label.empty() ? "Unassigned" : label;
}

std::string todoCheckboxLabel(const LineItem& todo) {
  const std::string name = todo.name ? *todo.name : "todo";
  return "Mark " + name + (isTodoDone(todo) ? " open" : " complete");
}

std::string todoTitle(const LineItem& todo) { return todo.name ? *todo.name : "Untitled todo"; }

std::vector<std::shared_ptr<LineItem>> orderedTodos(std::vector<std::shared_ptr<LineItem>> todos) {
  // Must come before the sort, whose comparator dereferences every pointer.
  std::erase(todos, nullptr);
  const auto updated = [](const LineItem& todo) {
    return todo.updatedAt ? todo.updatedAt->microsecondsSinceEpoch() : std::int64_t{0};
  };
  std::stable_sort(todos.begin(), todos.end(), [&updated](const auto& left, const auto& right) {
    if (isTodoDone(*left) != isTodoDone(*right)) return !isTodoDone(*left);
    const int leftRank = priorityRank(left->priority);
    const int rightRank = priorityRank(right->priority);
    if (leftRank != rightRank) return leftRank < rightRank;
    return updated(*left) > updated(*right);
  });
  return todos;
}

// The set sorts the labels and merges equal ones, so two people with the same name share one
// entry.
std::vector<std::string> ownerLabels(const std::vector<std::shared_ptr<LineItem>>& todos) {
  std::set<std::string> labels;
  for (const auto& todo : todos) {
    if (todo) labels.insert(ownerLabel(*todo));
  }
  return {labels.begin(), labels.end()};
}

std::vector<std::shared_ptr<LineItem>> todosForOwner(const std::vector<std::shared_ptr<LineItem>>& ordered,
                                                     const std::optional<std::string>& owner) {
  if (!owner) return ordered;
  const std::vector<std::string> labels = ownerLabels(ordered);
  if (std::find(labels.begin(), labels.end(), *owner) == labels.end()) return ordered;
  std::vector<std::shared_ptr<LineItem>> shown;
  for (const auto& todo : ordered) {
    if (todo && ownerLabel(*todo) == *owner) shown.push_back(todo);
  }
  return shown;
}

double todoProgressFraction(std::int64_t completed, std::int64_t all) {
  // Avoids dividing by zero; the clamp below then turns 5 of 4 into 1.0.
  if (all <= 0) return 0.0;
  return std::clamp(static_cast<double>(completed) / static_cast<double>(all), 0.0, 1.0);
}

// Rounds to the nearest whole percent: 2 of 3 gives "67%", and 299 of 300 already gives "100%".
std::string todoProgressText(std::int64_t completed, std::int64_t all) {
  return std::to_string(static_cast<int>(std::lround(todoProgressFraction(completed, all) * 100.0))) + "%";
}

std::string emptyTodoListText(const std::optional<std::string>& owner, bool includeCompleted) {
  if (owner) return "No todos for " + *owner;
  return includeCompleted ? "No assessment todos" : "No open assessment todos";
}

std::string todoBannerText(std::int64_t open) {
  return std::to_string(open) + " assessment " + (open == 1 ? "todo needs" : "todos need") + " attention";
}

// Only succeeded closes a prerequisite; approved and cancelled, which isTodoDone accepts, still
// count as open here. Succeeded a, queued b, b again and one with neither id nor status give 2.
std::size_t openPrerequisiteCount(const LineItem& todo) {
  std::set<std::string> seen;
  std::size_t open = 0;
  for (const auto& prerequisite : todo.dependencyLineItems) {
    if (!prerequisite) continue;
    // A repeated id is skipped, so its first entry decides. Entries without an id cannot be
    // matched and are counted separately.
    if (prerequisite->id && !seen.insert(*prerequisite->id).second) continue;
    if (!prerequisite->status || *prerequisite->status != ProcessingStatus::succeeded) ++open;
  }
  return open;
}

// Empty when nothing is outstanding, so a caller can use the text itself as the test.
std::string openPrerequisitesText(const LineItem& todo) {
  const std::size_t open = openPrerequisiteCount(todo);
  if (open == 0) return {};
  return "Complete " + std::to_string(open) + " prerequisite" + (open == 1 ? "" : "s") + " first";
}

}  // namespace tessarel
