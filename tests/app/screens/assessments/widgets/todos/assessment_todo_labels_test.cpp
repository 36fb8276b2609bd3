#include "app/screens/assessments/widgets/todos/assessment_todo_labels.h"

#include <gtest/gtest.h>

#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {
namespace {

std::shared_ptr<LineItem> todo(Json fields) {
  if (!fields.contains("id")) fields["id"] = "t";
  return std::make_shared<LineItem>(LineItem::fromJson(fields));
}

std::vector<std::string> idsOf(const std::vector<std::shared_ptr<LineItem>>& todos) {
  std::vector<std::string> ids;
  for (const auto& item : todos) ids.push_back(item->id.value_or("-"));
  return ids;
}

// Rank and colour compare the lower-cased text without trimming it, while the label is trimmed. So
// " high " is labelled "High" but ranks 4 with the primary colour, like an unknown word. A missing
// or blank priority reads "Medium" and still ranks 4, behind a real medium at 2.
TEST(AssessmentTodoLabelsTest, PrioritiesRankAndColourByTheirLowerCasedTextAndLabelTrimmed) {
  const ThemeData theme = AppTheme::build(std::nullopt, Brightness::light, AppStyle::material, 1.0);
  const ColorScheme& c = theme.colorScheme;
  const struct {
    std::optional<std::string> priority;
    int rank;
    Color color;
    const char* label;
  } cases[] = {
      {"blocker", 0, c.error, "Blocker"}, {"BLOCKER", 0, c.error, "Blocker"}, {"HIGH", 1, c.tertiary, "High"},
      {"high", 1, c.tertiary, "High"},    {" high ", 4, c.primary, "High"},   {"Medium", 2, c.primary, "Medium"},
      {"low", 3, c.secondary, "Low"},     {"later", 4, c.primary, "Later"},   {std::nullopt, 4, c.primary, "Medium"},
      {"   ", 4, c.primary, "Medium"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.priority.value_or("<none>"));
    EXPECT_EQ(priorityRank(row.priority), row.rank);
    EXPECT_EQ(priorityColor(theme, row.priority), row.color);
    EXPECT_EQ(priorityLabel(row.priority), row.label);
  }
}

TEST(AssessmentTodoLabelsTest, StatusesReadAsTheListShowsThem) {
  const struct {
    Json status;
    const char* label;
    bool done;
  } cases[] = {{"QUEUED", "Pending", false},
               {nullptr, "Not started", false},
               {"IN_PROGRESS", "Processing", false},
               {"SUCCEEDED", "Completed", true},
               {"APPROVED", "Approved", true},
               {"CANCELLED", "Cancelled", true},
               {"UNDER_REVIEW", "Under Review", false},
               {"TODAY_ACTIVE", "Today", false}};
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    const auto item = todo({{"status", row.status}});
    EXPECT_EQ(statusLabel(*item), row.label);
    EXPECT_EQ(isTodoDone(*item), row.done);
  }
  EXPECT_EQ(statusDisplayLabel(ProcessingStatus::queued), "Queued");
}

// Only the first user counts, so Sam is left out. A first name of blanks falls through to the mail
// address, and a user with neither reads "Assigned". The two labels differ only when nobody is
// assigned: the assignee is then empty, the owner "Unassigned".
TEST(AssessmentTodoLabelsTest, TheAssigneeIsTheFirstUsersNameElseMailElseAssigned) {
  const struct {
    Json users;
    const char* assignee;
    const char* owner;
  } cases[] = {
      {Json::array(), "", "Unassigned"},
      {Json::array(
           {{{"id", "u1"}, {"firstName", "Priya"}, {"lastName", "Nair"}}, {{"id", "u2"}, {"firstName", "Sam"}}}),
       "Priya Nair", "Priya Nair"},
      {Json::array({{{"id", "u1"}, {"firstName", " "}, {"email", "p@example.com"}}}), "p@example.com", "p@example.com"},
      {Json::array({{{"id", "u1"}}}), "Assigned", "Assigned"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.users.dump());
    const auto item = todo({{"assignedUser", row.users}});
    EXPECT_EQ(assigneeLabel(*item), row.assignee);
    EXPECT_EQ(ownerLabel(*item), row.owner);
  }
}

// The custom fields arrive as a string that holds JSON, and text that does not parse is treated as
// having no guidance. Each part falls back by itself: a numeric "why" becomes empty while the
// action beside it is still used, and a blank action gives way to the trimmed description.
TEST(AssessmentTodoLabelsTest, GuidanceComesFromTheTodoFieldsElseTheDescription) {
  const struct {
    Json fields;
    AssessmentTodoGuidance guidance;
  } cases[] = {
      {nullptr, {"", "Call the tenant"}},
      {"not json", {"", "Call the tenant"}},
      {R"({"other":{}})", {"", "Call the tenant"}},
      {R"({"assessmentTodo":"text"})", {"", "Call the tenant"}},
      {R"({"assessmentTodo":{"why":" Access ","recommendedAction":"  "}})", {"Access", "Call the tenant"}},
      {R"({"assessmentTodo":{"why":3,"recommendedAction":" Book a visit "}})", {"", "Book a visit"}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.fields.dump());
    const auto item = todo({{"description", " Call the tenant "}, {"customFieldValues", row.fields}});
    EXPECT_EQ(AssessmentTodoGuidance::fromTask(*item), row.guidance);
  }
}

// Done is compared first, so done-blocker comes last despite rank 0. Among the three of high
// priority the February one precedes the January one, and the undated one follows both. The
// unknown priority ranks 4 and so comes after low at 3.
TEST(AssessmentTodoLabelsTest, TheListPutsOpenBeforeDoneThenPriorityThenNewestFirst) {
  const std::vector<std::shared_ptr<LineItem>> todos = {
      todo({{"id", "done-blocker"}, {"priority", "blocker"}, {"status", "SUCCEEDED"}}),
      todo({{"id", "low"}, {"priority", "low"}}),
      todo({{"id", "other"}, {"priority", "someday"}}),
      todo({{"id", "high-old"}, {"priority", "high"}, {"updatedAt", "2025-01-01T00:00:00Z"}}),
      todo({{"id", "high-new"}, {"priority", "HIGH"}, {"updatedAt", "2025-02-01T00:00:00Z"}}),
      todo({{"id", "high-undated"}, {"priority", "high"}}),
      todo({{"id", "blocker"}, {"priority", "blocker"}}),
      todo({{"id", "medium"}, {"priority", "medium"}}),
  };
  EXPECT_EQ(idsOf(orderedTodos(todos)), (std::vector<std::string>{"blocker", "high-new", "high-old", "high-undated",
                                                                  "medium", "low", "other", "done-blocker"}));
}

TEST(AssessmentTodoLabelsTest, OwnersFilterOnlyWhileTheSelectedOneOccurs) {
  const Json priya = Json::array({{{"id", "u1"}, {"firstName", "Priya"}}});
  const std::vector<std::shared_ptr<LineItem>> todos = {todo({{"id", "a"}, {"assignedUser", priya}}),
                                                        todo({{"id", "b"}})};
  EXPECT_EQ(ownerLabels(todos), (std::vector<std::string>{"Priya", "Unassigned"}));
  EXPECT_EQ(idsOf(todosForOwner(todos, "Priya")), std::vector<std::string>{"a"});
  EXPECT_EQ(idsOf(todosForOwner(todos, "Unassigned")), std::vector<std::string>{"b"});
  // An owner who no longer occurs gives the whole list, so a selection left over from before a
  // reload does not empty the page.
  EXPECT_EQ(idsOf(todosForOwner(todos, "Gone")), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ownerLabels({todo({{"id", "c"}})}).size(), 1U) << "everyone unassigned is one label";
}

TEST(AssessmentTodoLabelsTest, TextsOfTheListBannerAndDialog) {
  EXPECT_EQ(todoProgressText(0, 0), "0%");
  EXPECT_EQ(todoProgressText(1, 3), "33%");
  EXPECT_EQ(todoProgressText(2, 3), "67%");
  EXPECT_EQ(todoProgressText(3, 3), "100%");
  EXPECT_EQ(emptyTodoListText(std::nullopt, true), "No assessment todos");
  EXPECT_EQ(emptyTodoListText(std::nullopt, false), "No open assessment todos");
  EXPECT_EQ(emptyTodoListText("Priya Nair", false), "No todos for Priya Nair");
  EXPECT_EQ(todoBannerText(1), "1 assessment todo needs attention");
  EXPECT_EQ(todoBannerText(2), "2 assessment todos need attention");
  EXPECT_EQ(todoTitle(*todo({})), "Untitled todo");
  EXPECT_EQ(todoCheckboxLabel(*todo({{"name", "Roof"}})), "Mark Roof complete");
  EXPECT_EQ(todoCheckboxLabel(*todo({{"status", "APPROVED"}})), "Mark todo open");
}

// Only success clears a prerequisite: an approved one still counts here, although isTodoDone
// treats it as done. In the second case p1 is listed twice and counts once, p2 is queued and p3
// has succeeded, which leaves two.
TEST(AssessmentTodoLabelsTest, PrerequisitesCountUntilTheySucceedOnceEach) {
  const auto one = todo({{"dependencyLineItems", Json::array({{{"id", "p1"}, {"status", "APPROVED"}}})}});
  EXPECT_EQ(openPrerequisitesText(*one), "Complete 1 prerequisite first");
  const auto two = todo({{"dependencyLineItems", Json::array({{{"id", "p1"}},
                                                              {{"id", "p2"}, {"status", "QUEUED"}},
                                                              {{"id", "p1"}},
                                                              {{"id", "p3"}, {"status", "SUCCEEDED"}}})}});
  EXPECT_EQ(openPrerequisitesText(*two), "Complete 2 prerequisites first");
  EXPECT_EQ(openPrerequisitesText(*todo({})), "");
}

}  // namespace
}  // namespace tessarel
