// The todos tab, its banner and the todo dialog in a real window over the fake backend on loopback.

#include "app/screens/assessments/widgets/todos/assessment_todos_tab.h"

#include <gtest/gtest.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/switch.h>
#include <gtkmm/togglebutton.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/todos/assessment_todo_banner.h"
#include "app/screens/assessments/widgets/todos/assessment_todo_card.h"
#include "app/screens/assessments/widgets/todos/assessment_todo_dialog.h"
#include "app/services/providers/assessment_todos_notifier.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"
#include "tests/support/window_clicks.h"

namespace tessarel {
namespace {

// The list is answered at this path for "asm-1", the id that the banner and the tab are given in
// openTab(). The status and message paths in the tests extend it.
constexpr const char* kTodosPath = "/go-api/assessments/asm-1/todos";
using test::runUntilComplete;

Json user(const char* id, const char* first, const char* last) {
  return Json{{"id", id}, {"firstName", first}, {"lastName", last}};
}

// The dump makes the value a string that contains JSON, the form in which custom field values
// arrive, and not a nested object.
Json guidance(const char* why, const char* action) {
  return Json{{"assessmentTodo", {{"why", why}, {"recommendedAction", action}}}}.dump();
}

// Five todos of each kind the tab tells apart: a blocker of Priya's, a high one of Sam's waiting on the blocker, a
// medium one of nobody's, a started low one and an undated one of another priority.
Json seededTodos() {
  return Json::array({
      {{"id", "t-low"},
       {"name", "Record the downpipe colour"},
       {"priority", "low"},
       {"status", "IN_PROGRESS"},
       {"updatedAt", "2025-02-21T01:00:00Z"}},
      {{"id", "t-blocker"},
       {"name", "Confirm roof access"},
       {"priority", "blocker"},
       {"status", "QUEUED"},
       {"description", "Side gate"},
       {"customFieldValues", guidance("Nobody can reach the roof.", "Call the tenant.")},
       {"assignedUser", Json::array({user("u2", "Priya", "Nair")})},
       {"messages", Json::array({{{"id", "m1"}, {"sender", "priya"}, {"content", "After 10am."}}})},
       {"updatedAt", "2025-02-21T00:30:00Z"}},
      {{"id", "t-high"},
       {"name", "Request the ridge quote"},
       {"priority", "HIGH"},
       {"status", "QUEUED"},
       {"assignedUser", Json::array({user("u1", "Sam", "Whitfield")})},
       {"dependencyLineItems",
        Json::array({{{"id", "t-blocker"}, {"name", "Confirm roof access"}, {"status", "QUEUED"}}})},
       {"attachments", Json::array({{{"id", "f1"}, {"name", "Roof plan.pdf"}, {"status", "QUEUED"}}, {{"id", "f2"}}})},
       {"updatedAt", "2025-02-22T00:30:00Z"}},
      {{"id", "t-medium"},
       {"name", "Check the ceiling"},
       {"priority", "medium"},
       {"status", "QUEUED"},
       {"description", "Press-test the stain."},
       {"updatedAt", "2025-02-21T00:00:00Z"}},
      {{"id", "t-other"}, {"priority", "someday"}},
  });
}

class AssessmentTodosViewsTest : public test::QuoteDialogsTest {
 protected:
  AssessmentTodosViewsTest() {
    backend_.on("GET", kTodosPath, [this](const test::FakeRequest& request) {
      if (failing) return test::FakeResponse{.status = 500, .body = R"({"message":"down"})"};
      const bool completed =
          request.queryParams.count("includeCompleted") && request.queryParams.at("includeCompleted") == "true";
      Json page = pageFor(request.queryParams.count("page") ? request.queryParams.at("page") : "1", completed);
      return test::FakeResponse{.body = page.dump()};
    });
  }

  std::function<Json(const std::string& page, bool completed)> pageFor = [this](const std::string&, bool completed) {
    Json items = todos;
    if (completed) items.push_back({{"id", "t-done"}, {"name", "Upload the invoice"}, {"status", "SUCCEEDED"}});
    return Json{{"todos", items},        {"page", 1},          {"pageSize", 20},
                {"total", items.size()}, {"allTotal", 6},      {"completedTotal", 1},
                {"remainingTotal", 5},   {"hasMore", hasMore}, {"includeCompleted", completed}};
  };

  // Builds the page and returns once its layout has come to rest. It asserts inside, so it has to
  // return void, and the members a test wants in the first reply must be set before it is called.
  void openTab(int width, bool readOnly = false) {
    openWindow(width, 900);
    auto* column = static_cast<Gtk::Box*>(overlay_->get_child());
    column->set_orientation(Gtk::ORIENTATION_VERTICAL);
    column->pack_start(*makeAssessmentTodoBanner(container_, "asm-1", [this] { ++bannerOpens; }), false, false);
    tab_ = Gtk::make_managed<AssessmentTodosTab>(container_, "asm-1", readOnly);
    column->pack_start(*tab_, true, true);
    column->show_all();
    // Accepts the error view as well as the title, so that a test can open the tab on a backend
    // that fails.
    ASSERT_TRUE(
        test::runLoopUntil([this] { return find("assessment_todos_title") || find("assessment_todos_error"); }));
    settle();
    ASSERT_TRUE(test::waitForPaintedFrame(*overlay_));
    // The tab picks its layout from its width in a rebuild it schedules when allocated, which under load can come
    // after the first painted frame.
    ASSERT_TRUE(test::runLoopUntil([this] {
      // The done count exists only in the stacked layout, so the layout is right once its absence
      // agrees with the width: at 1280 it must be missing, at 600 present. A tab without a
      // progress value, as in the error view, has nothing to wait for and passes at once.
      const bool wide = tab_->get_allocated_width() >= AssessmentTodosTab::kOneRowPanelWidth;
      return !find("assessment_todos_complete_value") || wide == !find("assessment_todos_done_count");
    }));
    ASSERT_TRUE(test::waitForPaintedFrame(*overlay_));
  }
  // The names of the widgets under `root` that start with `prefix`, in the order they are laid out.
  std::vector<std::string> namesStartingWith(const std::string& prefix) {
    std::vector<std::string> names;
    // A std::function and not auto, because the lambda calls itself by name. It visits a widget
    // before its children and the children in container order, so the names come out in the order
    // of the list.
    std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& widget) {
      const std::string name = widget.get_name();
      if (name.starts_with(prefix)) names.push_back(name);
      if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        for (Gtk::Widget* child : container->get_children()) walk(*child);
      }
    };
    walk(*window_);
    return names;
  }
  // Runs the main loop until the widget exists, and gives false if it does not turn up in time.
  bool appears(const std::string& name) {
    return test::runLoopUntil([&] { return find(name) != nullptr; });
  }
  Gtk::Widget* dialog() { return find("assessment_todo_dialog"); }
  void openDialogOf(const std::string& id) {
    // Cards are built again on each change of the list: look the card up after the frame, then click it at once.
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    // Work that is still queued could replace the card between finding it and clicking it, so the
    // loop is emptied before the lookup and not after it.
    settle();
    auto* card = dynamic_cast<AssessmentTodoCard*>(find("todo_card_" + id));
    ASSERT_NE(card, nullptr) << id;
    // Goes through a real click at the card's place in the window and not through a direct call,
    // so the card must be laid out and reachable.
    ASSERT_TRUE(test::clickInWindow(*card));
    ASSERT_TRUE(appears("assessment_todo_dialog"));
    settle();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  }

  // A copy of the seeds for each test, since GoogleTest creates a new fixture for each one.
  // Changes to it do not carry over.
  Json todos = seededTodos();
  bool hasMore = false;
  bool failing = false;
  int bannerOpens = 0;
  // Owned by the window it is packed into. This pointer only lets tests reach the tab's own
  // methods.
  AssessmentTodosTab* tab_ = nullptr;
};

TEST_F(AssessmentTodosViewsTest, TheTabShowsItsProgressOwnersAndCardsOpenFirstByPriorityThenNewest) {
  openTab(1280);
  EXPECT_EQ(text("assessment_todos_title"), "Assessment follow-up");
  EXPECT_EQ(text("assessment_todos_subtitle"), "Open work, ordered by priority.");
  // One completed of six in total is 16.7 percent, rounded to 17. The value comes from the totals
  // in the reply and not from the five cards.
  EXPECT_EQ(text("assessment_todos_complete_value"), "17%");
  EXPECT_EQ(text("assessment_todos_open_value"), "5");
  EXPECT_EQ(find("assessment_todos_done_count"), nullptr) << "one row from 620 px";
  EXPECT_EQ(namesStartingWith("todo_card_"),
            (std::vector<std::string>{"todo_card_t-blocker", "todo_card_t-high", "todo_card_t-medium",
                                      "todo_card_t-low", "todo_card_t-other"}));
  EXPECT_EQ(text("todo_title_t-other"), "Untitled todo");
  EXPECT_EQ(text("todo_guidance_t-blocker"), "Call the tenant.");
  EXPECT_EQ(text("todo_guidance_t-medium"), "Press-test the stain.");
  EXPECT_EQ(text("todo_priority_t-high_text"), "High");
  EXPECT_EQ(text("todo_priority_t-other_text"), "Someday");
  EXPECT_EQ(text("todo_assignee_t-blocker_text"), "Priya Nair");
  EXPECT_EQ(text("todo_messages_t-blocker_text"), "1");
  EXPECT_EQ(text("todo_attachments_t-high_text"), "2");
  EXPECT_EQ(find("todo_open_t-high")->get_tooltip_text(), "Open todo");
  EXPECT_EQ(text("assessment_todo_banner_text"), "5 assessment todos need attention");
  EXPECT_EQ(text("assessment_todo_banner_hint"), "Review the reason and recommended next steps");
  EXPECT_EQ(namesStartingWith("todo_owner_chip_"),
            (std::vector<std::string>{"todo_owner_chip_everyone", "todo_owner_chip_0", "todo_owner_chip_1",
                                      "todo_owner_chip_2"}));
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_todos_tab_1280"));

  press("todo_owner_chip_0");
  settle();
  EXPECT_EQ(namesStartingWith("todo_card_"), std::vector<std::string>{"todo_card_t-blocker"}) << "Priya Nair's";
  EXPECT_TRUE(test::findWidgetAs<Gtk::ToggleButton>(*window_, "todo_owner_chip_0")->get_active());
  EXPECT_FALSE(test::findWidgetAs<Gtk::ToggleButton>(*window_, "todo_owner_chip_everyone")->get_active());
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_todos_owner_chips_1280"));
  // A toggle button would switch itself off on a second press. The chosen chip has to stay active,
  // as otherwise no chip would be active while the list is still filtered.
  press("todo_owner_chip_0");
  settle();
  EXPECT_TRUE(test::findWidgetAs<Gtk::ToggleButton>(*window_, "todo_owner_chip_0")->get_active()) << "stays chosen";
  press("todo_owner_chip_everyone");
  settle();
  EXPECT_EQ(namesStartingWith("todo_card_").size(), 5U);
}

TEST_F(AssessmentTodosViewsTest, ANarrowTabStacksItsProgressAndOneOwnerHidesTheChips) {
  todos = Json::array({{{"id", "a"}, {"name", "One"}}, {{"id", "b"}, {"name", "Two"}}});
  openTab(600);
  EXPECT_EQ(text("assessment_todos_done_count"), "1 done");
  EXPECT_EQ(find("todo_owner_chip_everyone"), nullptr) << "everyone is Unassigned";
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_todos_tab_600"));
  ASSERT_TRUE(test::saveScreenshot(*find("AssessmentTodoBanner"), "assessment_todo_banner_600"));
}

TEST_F(AssessmentTodosViewsTest, CheckboxesNameTheirTodoAndChangeItsStatusOnceAtATime) {
  todos.push_back({{"id", "t-cancelled"}, {"name", "Second visit"}, {"status", "CANCELLED"}});
  backend_.respond("PUT", "/go-api/assessments/asm-1/todos/t-medium/status", 200,
                   Json{{"id", "t-medium"}, {"name", "Check the ceiling"}, {"status", "SUCCEEDED"}}.dump());
  openTab(1280);
  auto* check = test::findWidgetAs<Gtk::CheckButton>(*window_, "todo_checkbox_t-medium");
  ASSERT_NE(check, nullptr);
  EXPECT_EQ(std::string(check->get_accessible()->get_name()), "Mark Check the ceiling complete");
  EXPECT_FALSE(test::findWidgetAs<Gtk::CheckButton>(*window_, "todo_checkbox_t-cancelled")->get_sensitive());
  check->set_active(true);
  // The id is marked as updating before the call returns, without the main loop having run. That
  // is what lets the second change be turned away.
  EXPECT_TRUE(tab_->updating().contains("t-medium"));
  // A second change while the first runs does nothing.
  auto todo = std::make_shared<LineItem>("t-medium");
  // A different object with the same id, so the guard must work by id. It asks for the opposite
  // state, which would show up as a second PUT.
  tab_->toggleStatus(todo, false);
  ASSERT_TRUE(test::runLoopUntil([this] { return tab_->updating().empty(); }));
  settle();
  // Read after the updating set has emptied, so a second request queued behind the first would be
  // counted as well.
  EXPECT_EQ(backend_.requestCount("PUT", "/go-api/assessments/asm-1/todos/t-medium/status"), 1U);
  for (const auto& request : backend_.requests()) {
    if (request.method == "PUT") {
      EXPECT_EQ(Json::parse(request.body), (Json{{"status", "SUCCEEDED"}}));
    }
  }

  test::ToastWatch toasts;
  // The reply explains itself with "locked", but the toast shows the list's own fixed sentence and
  // not the server's text.
  backend_.respond("PUT", "/go-api/assessments/asm-1/todos/t-low/status", 400, R"({"message":"locked"})");
  test::findWidgetAs<Gtk::CheckButton>(*window_, "todo_checkbox_t-low")->set_active(true);
  EXPECT_TRUE(toasts.saw("Could not update the Todo.", std::chrono::seconds(10)));
}

TEST_F(AssessmentTodosViewsTest, AReadOnlyTabDisablesEveryCheckboxButStillOpensTheDialog) {
  openTab(1280, true);
  for (const char* id : {"t-blocker", "t-high", "t-medium"}) {
    EXPECT_FALSE(test::findWidgetAs<Gtk::CheckButton>(*window_, std::string("todo_checkbox_") + id)->get_sensitive());
  }
  // A fatal assertion inside a helper only leaves the helper. The wrapper ends the test as well,
  // so the lines below do not run against a dialog that never opened.
  ASSERT_NO_FATAL_FAILURE(openDialogOf("t-blocker"));
  EXPECT_EQ(find("assessment_todo_done"), nullptr);
  EXPECT_EQ(find("assessment_todo_message_field"), nullptr);
  EXPECT_EQ(find("assessment_todo_attach"), nullptr);
  EXPECT_EQ(text("assessment_todo_why_text"), "Nobody can reach the roof.");
}

TEST_F(AssessmentTodosViewsTest, EmptyListsSayWhyAFailureOffersRetryAndMoreLoadsThenextPage) {
  // Set before opening, so the very first load fails. The flag is cleared before the retry is
  // pressed, as the handler reads it when the request comes in.
  failing = true;
  openTab(1280);
  EXPECT_EQ(text("assessment_todos_error_title"), "Failed to load todos");
  failing = false;
  todos = Json::array();
  // An empty page that still has more behind it: the empty text and the button for the next page
  // have to appear together.
  hasMore = true;
  press("assessment_todos_retry");
  ASSERT_TRUE(appears("assessment_todos_empty_text"));
  EXPECT_EQ(text("assessment_todos_empty_text"), "No open assessment todos");
  // The banner counts from remainingTotal, which the default reply keeps at 5, so it is there
  // although the list is empty.
  EXPECT_EQ(find("assessment_todo_banner_text")->get_parent() != nullptr, true);

  ASSERT_TRUE(appears("assessment_todos_load_more"));
  pageFor = [](const std::string& page, bool) {
    return Json{{"todos", Json::array({{{"id", "p" + page}, {"name", "Page " + page}}})},
                {"page", std::stoi(page)},
                {"allTotal", 2},
                {"remainingTotal", 2},
                {"hasMore", page == "1"}};
  };
  press("assessment_todos_load_more");
  ASSERT_TRUE(appears("todo_card_p2"));
  // Loading more asks for the page after the one already held and repeats the filter, so the pages
  // stay parts of the same list.
  EXPECT_EQ(backend_.requests().back().query, "page=2&includeCompleted=false");
}

TEST_F(AssessmentTodosViewsTest, TheBannerKeepsItsCountWhileTheFilterSwitchesAndTakesNoSpaceAtZero) {
  openTab(1280);
  EXPECT_EQ(text("assessment_todo_banner_text"), "5 assessment todos need attention");
  auto* banner = dynamic_cast<AssessmentTodoBanner*>(find("AssessmentTodoBanner"));
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(test::saveScreenshot(*banner, "assessment_todo_banner_1280"));
  ASSERT_TRUE(test::clickInWindow(*banner));
  settle();
  EXPECT_EQ(bannerOpens, 1);

  // Collects the count the banner shows at each change of the state, the loading in between
  // included. Checking only the end would miss a banner that drops to zero for a moment.
  std::vector<std::int64_t> counts;
  auto listening = container_.listen(
      assessmentTodosProvider("asm-1"),
      [&](const platform::AsyncValue<AssessmentTodosState>*, const platform::AsyncValue<AssessmentTodosState>&) {
        counts.push_back(banner->shownCount());
      });
  test::findWidgetAs<Gtk::Switch>(*window_, "assessment_todos_completed_switch")->set_active(true);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("todo_card_t-done") != nullptr; }));
  // Closed before the refreshes further down, which lower the count to 1 and then 0 and would
  // otherwise add those values to the ones checked here.
  listening.close();
  for (std::int64_t count : counts) EXPECT_EQ(count, 5) << "held through loading";
  EXPECT_TRUE(test::findWidgetAs<Gtk::Switch>(*window_, "assessment_todos_completed_switch")->get_active());
  EXPECT_EQ(namesStartingWith("todo_card_").back(), "todo_card_t-done") << "done last";
  auto* done = dynamic_cast<AssessmentTodoCard*>(find("todo_card_t-done"));
  EXPECT_DOUBLE_EQ(done->targetOpacity(), AssessmentTodoCard::kDoneOpacity);
  EXPECT_EQ(
      std::string(test::findWidgetAs<Gtk::CheckButton>(*window_, "todo_checkbox_t-done")->get_accessible()->get_name()),
      "Mark Upload the invoice open");

  pageFor = [](const std::string&, bool) { return Json{{"todos", Json::array()}, {"remainingTotal", 1}}; };
  runUntilComplete(container_.notifier(assessmentTodosProvider("asm-1")).refresh());
  settle();
  EXPECT_EQ(text("assessment_todo_banner_text"), "1 assessment todo needs attention");
  pageFor = [](const std::string&, bool) { return Json{{"todos", Json::array()}, {"remainingTotal", 0}}; };
  runUntilComplete(container_.notifier(assessmentTodosProvider("asm-1")).refresh());
  settle();
  EXPECT_EQ(find("assessment_todo_banner_text"), nullptr);
  // Hidden or at most one pixel high are both accepted, so the check does not depend on how the
  // banner gives up its space.
  EXPECT_TRUE(!banner->get_visible() || banner->get_allocated_height() <= 1) << "no space at 0";
}

TEST_F(AssessmentTodosViewsTest, TheBannerAndTheCardsFollowTheThemeAsItChanges) {
  openTab(1280);
  // Finds the strip again on each call, since a change of theme may rebuild widgets and leave an
  // older pointer dangling. A missing strip gives 0 both times, and the test for a changed colour
  // would then fail.
  const auto stripColour = [this] {
    auto* strip = dynamic_cast<DecoratedBox*>(find("assessment_todo_banner_strip"));
    return strip ? strip->decoration().color.argb : 0U;
  };
  const auto cardColour = [this] {
    auto* card = dynamic_cast<AssessmentTodoCard*>(find("todo_card_t-high"));
    auto* face = card ? dynamic_cast<DecoratedBox*>(card->get_child()) : nullptr;
    return face ? face->decoration().color.argb : 0U;
  };
  const auto lightStrip = stripColour();
  const auto lightCard = cardColour();
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  settle();
  EXPECT_NE(stripColour(), lightStrip);
  EXPECT_NE(cardColour(), lightCard);
  (void)ThemeStyleProvider::applyToScreen({});
  settle();
  // The default theme has to bring back the very colour from the start. Applying it also matters
  // beyond this test, because the theme is set for the whole screen and later tests would
  // otherwise open in the dark one.
  EXPECT_EQ(stripColour(), lightStrip);
}

TEST_F(AssessmentTodosViewsTest, TheDialogShowsTheTodoAndHoldsItsActionsBehindPrerequisites) {
  openTab(1280);
  ASSERT_NO_FATAL_FAILURE(openDialogOf("t-high"));
  EXPECT_EQ(text("assessment_todo_dialog_title"), "Request the ridge quote");
  EXPECT_EQ(text("assessment_todo_dialog_status_text"), "Pending");
  EXPECT_EQ(text("assessment_todo_dialog_priority_text"), "High");
  EXPECT_EQ(text("assessment_todo_dialog_assignee_text"), "Sam Whitfield");
  EXPECT_EQ(find("assessment_todo_why"), nullptr);
  EXPECT_EQ(text("assessment_todo_dependency_0_title"), "Confirm roof access");
  EXPECT_EQ(text("assessment_todo_dependency_0_detail"), "Pending");
  // A file that is queued reads "Queued", while the dependency above with the same status reads
  // "Pending". The second file has neither name nor status and falls back to "Unnamed file" and
  // "Attached".
  EXPECT_EQ(text("assessment_todo_file_0_detail"), "Queued");
  EXPECT_EQ(text("assessment_todo_file_1_title"), "Unnamed file");
  EXPECT_EQ(text("assessment_todo_file_1_detail"), "Attached");
  EXPECT_EQ(text("assessment_todo_no_messages"), "No messages yet");
  EXPECT_EQ(text("assessment_todo_prerequisites"), "Complete 1 prerequisite first");
  EXPECT_FALSE(find("assessment_todo_start")->get_sensitive());
  EXPECT_FALSE(find("assessment_todo_done")->get_sensitive());
  EXPECT_EQ(find("assessment_todo_send")->get_tooltip_text(), "Send message");
  EXPECT_EQ(find("assessment_todo_attach")->get_tooltip_text(), "Attach file");
  // The window is 1280 by 900, so there is room for more: the dialog is held by its own maximum
  // size and not by the window.
  EXPECT_LE(dialog()->get_allocated_width(), 760);
  EXPECT_LE(dialog()->get_allocated_height(), 780);
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_todo_dialog_1280"));
  press("assessment_todo_dialog_close");
  // Waits until the dialog is gone. Otherwise the next openDialogOf() could find this one and take
  // it for the new dialog.
  ASSERT_TRUE(test::runLoopUntil([this] { return dialog() == nullptr; }));

  ASSERT_NO_FATAL_FAILURE(openDialogOf("t-low"));
  // t-low is in progress, so there is nothing left to start. It has no prerequisites, so it can be
  // marked done.
  EXPECT_EQ(find("assessment_todo_start"), nullptr) << "started already";
  EXPECT_TRUE(find("assessment_todo_done")->get_sensitive());
}

TEST_F(AssessmentTodosViewsTest, TheDialogSendsMessagesNotBlanksAndKeepsATodoDoneWhileCompletedOnesAreHidden) {
  Json messaged = seededTodos()[1];
  messaged["messages"].push_back({{"id", "m2"}, {"sender", "Sam Whitfield"}, {"content", "Booked"}});
  backend_.respond("POST", "/go-api/assessments/asm-1/todos/t-blocker/messages", 200, messaged.dump());
  openTab(600);
  ASSERT_NO_FATAL_FAILURE(openDialogOf("t-blocker"));
  EXPECT_EQ(text("assessment_todo_message_0_title"), "priya");
  EXPECT_EQ(text("assessment_todo_why_text"), "Nobody can reach the roof.");
  EXPECT_EQ(text("assessment_todo_action_text"), "Call the tenant.");
  // In a window narrower than the dialog's maximum the width follows the window, with 24 px left
  // free: at most 576 here.
  EXPECT_LE(dialog()->get_allocated_width(), 600 - 24);
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_todo_dialog_600"));

  auto* dialogView = dynamic_cast<AssessmentTodoDialog*>(dialog());
  ASSERT_NE(dialogView, nullptr);
  // Three blanks trim to nothing, so no request may be sent, and the count is checked before a
  // real message goes out.
  dialogView->messageBuffer()->set_text("   ");
  press("assessment_todo_send");
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/assessments/asm-1/todos/t-blocker/messages"), 0U);
  test::ToastWatch toasts;
  dialogView->messageBuffer()->set_text(" Booked ");
  // Called directly and twice in a row, without the main loop running in between. The dialog has
  // to be busy as soon as the first call returns, or the second would send the same text again.
  dialogView->sendMessage();
  EXPECT_TRUE(dialogView->busy());
  dialogView->sendMessage();
  EXPECT_TRUE(toasts.saw("Message added", std::chrono::seconds(10)));
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/assessments/asm-1/todos/t-blocker/messages"), 1U) << "one at a time";
  // If the last request is not the POST, an empty object is compared and the check fails with a
  // readable difference. The content is " Booked " with its blanks removed.
  EXPECT_EQ(Json::parse(backend_.requests().back().method == "POST" ? backend_.requests().back().body : "{}"),
            (Json{{"content", "Booked"}}));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("assessment_todo_message_1_title") != nullptr; }));
  // The field is emptied once the message has been accepted, so the same text is not sent again by
  // mistake.
  EXPECT_EQ(dialogView->messageBuffer()->get_text(), "");

  // Done while completed todos are hidden: the refresh drops it from the list, the dialog keeps it, without actions.
  Json doneTodo = messaged;
  doneTodo["status"] = "SUCCEEDED";
  backend_.respond("PUT", "/go-api/assessments/asm-1/todos/t-blocker/status", 200, doneTodo.dump());
  todos.erase(1);
  press("assessment_todo_done");
  EXPECT_TRUE(toasts.saw("Todo completed", std::chrono::seconds(10)));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("assessment_todo_done") == nullptr; }));
  EXPECT_EQ(text("assessment_todo_dialog_status_text"), "Completed");
  EXPECT_EQ(find("assessment_todo_message_field"), nullptr);
  EXPECT_EQ(find("todo_card_t-blocker"), nullptr) << "left the list";

  backend_.respond("PUT", "/go-api/assessments/asm-1/todos/t-medium/status", 409, R"({"message":"Conflict"})");
  press("assessment_todo_dialog_close");
  ASSERT_NO_FATAL_FAILURE(openDialogOf("t-medium"));
  press("assessment_todo_start");
  EXPECT_TRUE(test::runLoopUntil([&] {
    // Looks through the toasts on screen, since the earlier ones may still be up. Only the
    // beginning is compared, because the rest depends on the error's own text.
    for (const std::string& shown : test::toastTexts(*window_)) {
      if (shown.starts_with("Action failed: ")) return true;
    }
    return false;
  }));
}

}  // namespace
}  // namespace tessarel
