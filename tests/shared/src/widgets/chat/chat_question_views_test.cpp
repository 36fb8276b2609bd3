/*
 * Puts the question card, the goal chip and the auto-answer toggle by themselves in a small
 * window, without the chat panel, and checks what taps and typed text do. A test sets the session
 * state, packs its widget into column_ and calls show() before it looks anything up. Answers
 * travel through the session to the fake agent service, and posts() reads back the bodies that
 * arrived for session s1. Network replies and redraws run in the event loop, so effects are
 * checked after frames(), settle() or runLoopUntil().
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/widgets/chat/chat_goal_chip.h"
#include "shared/src/widgets/chat/chat_question_card.h"
#include "shared/src/widgets/clarification_answer_widget.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/shared/src/widgets/chat/chat_notice_adapter.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::chat_question_views_test {
namespace {

class ChatQuestionViewsTest : protected test::GtkFirst, public test::GoAgentSessionTest {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
    // Registered under the key the widgets are later built with, and before init(), so the session
    // and the widgets share one adapter.
    registry().registerAdapter(test::kChatKey, adapter_);
    init();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(420, 260);
    column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    column_->set_margin_top(12);
    column_->set_margin_start(12);
    column_->set_margin_end(12);
    window_->add(*column_);
  }
  // column_ and the managed widgets in it go with the window. After a skipped SetUp window_ is
  // empty and the reset does nothing.
  void TearDown() override { window_.reset(); }
  void show() {
    window_->show_all();
    frames();
  }
  // One frame may not be enough: settle() can let work finish that changes the widgets again, and
  // the next round paints that. A frame that never comes is not reported here, so the checks after
  // it must catch it.
  void frames() {
    for (int frame = 0; frame < 3; ++frame) {
      (void)test::waitForPaintedFrame(*window_);
      settle();
    }
  }
  // The tail is the path after the session's own, as in "/answer".
  std::vector<nlohmann::ordered_json> posts(const std::string& tail) { return agent_.bodies("POST", "s1", tail); }

  // Hides the inherited adapter_ of the same name, so the tests here hand out this one, whose
  // notices the last test reads.
  std::shared_ptr<test::NoticeAdapter> adapter_ = std::make_shared<test::NoticeAdapter>();
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Box* column_ = nullptr;
};

TEST_F(ChatQuestionViewsTest, TheQuestionCardAnswersWithTheTappedOption) {
  PendingQuestion question;
  question.id = "q1";
  question.header = "Roof area";
  question.question = "Which roof area should I price?";
  question.options = std::vector<std::string>{"Kitchen", "Garage", "Both"};
  // The session must hold the same question as the card, since the answer goes out through the
  // session and not from the card alone.
  setState({.pendingQuestion = std::make_shared<PendingQuestion>(question)});
  column_->pack_start(*Gtk::make_managed<ChatQuestionCard>(container_, test::kChatKey, adapter_, question), false,
                      false);
  show();
  ASSERT_NE(test::findWidgetByName(*window_, "pending_question"), nullptr);
  (void)test::saveScreenshot(*window_, "chat_question_card");
  // Of the three options the lookup gives the first, "Kitchen", which is the answer expected
  // below.
  auto* kitchen = dynamic_cast<Gtk::Button*>(test::findWidgetByName(*window_, "clarification_option"));
  ASSERT_NE(kitchen, nullptr);
  kitchen->clicked();
  // The second tap comes before the event loop runs, so no reply can have disabled the button; the
  // first tap alone has to block it.
  kitchen->clicked();
  frames();
  ASSERT_EQ(posts("/answer").size(), 1U) << "two quick taps answer once";
  EXPECT_EQ(posts("/answer")[0]["answer"], "Kitchen");
}

TEST_F(ChatQuestionViewsTest, AFreeTextQuestionSendsTheTrimmedAnswer) {
  PendingQuestion question;
  question.id = "q2";
  // With no options set, the card offers a text field in place of buttons.
  question.question = "What is the roof pitch?";
  setState({.pendingQuestion = std::make_shared<PendingQuestion>(question)});
  column_->pack_start(*Gtk::make_managed<ChatQuestionCard>(container_, test::kChatKey, adapter_, question), false,
                      false);
  show();
  auto* field = dynamic_cast<Gtk::Entry*>(test::findWidgetByName(*window_, "clarification_answer_field"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->get_placeholder_text(), "Type your answer...");
  ASSERT_NE(test::findWidgetByName(*window_, "clarification_caption"), nullptr);
  // Two blanks in front and one behind are cut, while the blank inside "22 degrees" stays.
  field->set_text("  22 degrees ");
  field->activate();
  frames();
  ASSERT_EQ(posts("/answer").size(), 1U);
  EXPECT_EQ(posts("/answer")[0]["answer"], "22 degrees");
  // The field is emptied once the answer has gone out.
  EXPECT_EQ(field->get_text(), "");
}

TEST_F(ChatQuestionViewsTest, TheGoalChipShowsProgressAndItsMenuOffersPauseAndClear) {
  auto* chip = Gtk::make_managed<ChatGoalChip>(container_, test::kChatKey);
  GoAgentGoalSummary goal;
  goal.objective = "Price the roof replacement";
  goal.status = "active";
  // Two of five steps give "2/5" on the chip and "active · 2/5" in the menu.
  goal.completed = 2;
  goal.total = 5;
  chip->setGoal(goal);
  chip->set_halign(Gtk::ALIGN_START);
  column_->pack_start(*chip, false, false);
  column_->pack_start(*Gtk::make_managed<ChatAutoAnswerToggle>(container_, test::kChatKey), false, false);
  show();
  auto* progress = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*window_, "chat_goal_progress"));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->get_text(), "2/5");
  chip->openMenu();
  frames();
  // The menu is searched through chip->menu(), as it is not a child of window_. An active goal can
  // be paused but not resumed, so Resume must be absent.
  EXPECT_NE(test::findWidgetByName(chip->menu(), "chat_goal_Pause"), nullptr);
  EXPECT_NE(test::findWidgetByName(chip->menu(), "chat_goal_Clear"), nullptr);
  EXPECT_EQ(test::findWidgetByName(chip->menu(), "chat_goal_Resume"), nullptr);
  auto* line = dynamic_cast<Gtk::Label*>(test::findWidgetByName(chip->menu(), "chat_goal_status_line"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->get_text(), "active · 2/5");
  (void)test::saveScreenshot(chip->menu(), "chat_goal_menu");
  (void)test::saveScreenshot(*window_, "chat_goal_chip");
}

TEST_F(ChatQuestionViewsTest, TheAutoAnswerToggleIgnoresTapsWithoutAWorker) {
  setState({.workerConnected = false});
  auto* toggle = Gtk::make_managed<ChatAutoAnswerToggle>(container_, test::kChatKey);
  column_->pack_start(*toggle, false, false);
  show();
  EXPECT_EQ(toggle->get_tooltip_text(), "Auto-answer OFF: questions require manual response");
  toggle->clicked();
  frames();
  // The tap must leave the state itself off, not just the tooltip.
  EXPECT_FALSE(state().autoAnswer);
  setState({.workerConnected = true});
  // No frames() after the worker connects: the connection has to count for the very next tap, on
  // the same toggle.
  toggle->clicked();
  frames();
  EXPECT_EQ(toggle->get_tooltip_text(), "Auto-answer ON: questions answered automatically");
}

TEST_F(ChatQuestionViewsTest, ACardGoneWhileItsAnswerFailsShowsNothing) {
  // Holds the 500 reply back until release(), so the test decides when the failure arrives.
  test::FakeHold hold;
  backend_.script("POST", test::FakeAgentService::sessionPath("s1", "/answer"),
                  {test::FakeResponse{.status = 500, .body = R"({"error":"late"})", .hold = hold}});
  PendingQuestion question;
  question.id = "q3";
  question.question = "Which roof area should I price?";
  question.options = std::vector<std::string>{"Kitchen", "Garage"};
  setState({.pendingQuestion = std::make_shared<PendingQuestion>(question)});
  // Created without make_managed because the test deletes the card itself while the window lives
  // on.
  auto* card = new ChatQuestionCard(container_, test::kChatKey, adapter_, question);
  column_->pack_start(*card, false, false);
  show();
  auto* kitchen = dynamic_cast<Gtk::Button*>(test::findWidgetByName(*window_, "clarification_option"));
  ASSERT_NE(kitchen, nullptr);
  kitchen->clicked();
  // Waits until the request has reached the service; otherwise the card could go before an answer
  // was ever under way.
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  column_->remove(*card);
  delete card;
  // Released only after the delete, so the failure is handled when no card is left to receive it.
  hold.release();
  settle();
  // An empty list means the late failure raised no notice for a card the user can no longer see.
  EXPECT_TRUE(adapter_->notices->empty());
}

}  // namespace
}  // namespace tessarel::chat_question_views_test
