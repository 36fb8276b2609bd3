// A todo of the seeded workspace against the development backend, as a user works it in a real window: a click on a
// card's check box completes the todo and opens nothing, and a message sent from the todo's dialog is listed there at
// once.

#include <gtest/gtest.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>

#include <string>

#include "app/screens/assessments/widgets/todos/assessment_todo_dialog.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_todos_notifier.h"
#include "shared/src/models/line_item.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/screen_pointer.h"

namespace tessarel::todo_dialog_route_test {
namespace {

using test::kBound;
using test::runLoopUntil;

class TodoDialogRouteTest : public test::SignedInWindowTest {
 protected:
  // The workspace's Todos tab with its cards.
  void openTodos() {
    show(test::kWorkspace, true, 1280);
    ASSERT_TRUE(runLoopUntil(
        [&] { return container_.read(assessmentDetailControllerProvider("asm-1001")).assessment != nullptr; }, kBound));
    press("assessment_header_tab_todos");
    ASSERT_TRUE(runLoopUntil([&] { return laidOut("todo_card_todo-1001-1"); }, kBound));
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  AssessmentTodoDialog* dialog() { return findAs<AssessmentTodoDialog>("assessment_todo_dialog"); }
  std::string storedStatus(const std::string& id) {
    const Json* todo = backend_.store().find("todos", id);
    return todo ? todo->value("status", "") : std::string();
  }
};

TEST_F(TodoDialogRouteTest, AClickOnACardsCheckBoxCompletesTheTodoAndOpensNoDialog) {
  ASSERT_NO_FATAL_FAILURE(openTodos());
  ASSERT_TRUE(test::clickOnScreen(shown("todo_checkbox_todo-1001-3")));
  ASSERT_TRUE(runLoopUntil([&] { return storedStatus("todo-1001-3") == "SUCCEEDED"; }, kBound));
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(dialog(), nullptr) << "the check box is no tap on the card";
}

TEST_F(TodoDialogRouteTest, AMessageSentFromTheDialogIsListedThereAtOnceAlsoForATodoTheListNoLongerHolds) {
  ASSERT_NO_FATAL_FAILURE(openTodos());
  ASSERT_TRUE(clickOnScreenUntil("todo_card_todo-1001-3", [&] { return dialog() != nullptr; }));
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("assessment_todo_no_messages"); }, kBound));
  // Completed elsewhere meanwhile: the list of open todos drops it, the dialog keeps it.
  (void)backend_.store().update("todos", "todo-1001-3", Json{{"status", "SUCCEEDED"}});
  auto& todos = container_.notifier(assessmentTodosProvider("asm-1001"));
  const auto listed = [&] {
    const AssessmentTodosState* data = container_.read(assessmentTodosProvider("asm-1001")).value();
    if (data == nullptr) return true;
    for (const auto& item : data->items) {
      if (item && item->id == "todo-1001-3") return true;
    }
    return false;
  };
  platform::Future<void> refreshing = todos.refresh();
  ASSERT_TRUE(runLoopUntil([&] { return !listed(); }, kBound));
  dialog()->messageBuffer()->set_text("Roofer booked for Tuesday");
  ASSERT_TRUE(clickOnScreenUntil("assessment_todo_send", [&] { return toasted("Message added"); }));
  ASSERT_TRUE(runLoopUntil([&] { return find("assessment_todo_message_0_title") != nullptr; }, kBound))
      << "the sent message is listed";
  EXPECT_EQ(find("assessment_todo_no_messages"), nullptr);
}

}  // namespace
}  // namespace tessarel::todo_dialog_route_test
