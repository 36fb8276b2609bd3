// The strip of open questions above the assessment chat and the full list it opens, in a real window over the
// clarifications provider on the fake backend.

#include "app/screens/assessments/widgets/chat/assessment_questions_strip.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/services/chat/clarification_list_rules.h"
#include "app/services/providers/clarifications_provider.h"
#include "app/services/providers/focused_clarification.h"
#include "shared/src/widgets/toast.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

using test::FakeRequest;
using test::FakeResponse;

// Each test fills `questions`, calls show() to put a strip into a window, then drives the widgets
// by name and checks labels, recorded POST bodies and request counts. The backend handlers read
// the fixture's fields when a request arrives, so a test changes what the next load returns by
// editing `questions` or `listFails`. An accepted answer marks its question as answered in that
// same vector, and the reload after it then yields fewer open ones. Loads and answers are
// asynchronous, so tests wait on a condition before they check a result.
constexpr const char* kListPath = "/go-api/assessment/a1/clarifications";

// All questions carry the same timestamps, so the dates give no order among them; the paging test
// expects the order of the vector.
Json question(const std::string& id, const std::string& kind, const std::string& severity,
              const std::string& status = "open") {
  return {{"id", id},
          {"kind", kind},
          {"severity", severity},
          {"status", status},
          {"title", "Question " + id},
          {"createdAt", "2025-05-13T01:10:00.000Z"},
          {"updatedAt", "2025-05-13T01:10:00.000Z"}};
}

class AssessmentQuestionsStripTest : public test::AssessmentBackendTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    backend_.on("GET", kListPath, [this](const FakeRequest&) {
      if (listFails) return FakeResponse{.status = 500, .body = R"({"error":"down"})"};
      return FakeResponse{.body = Json{{"clarifications", questions}}.dump()};
    });
    backend_.onPrefix("POST", std::string(kListPath) + "/", [this](const FakeRequest& request) {
      // The body is recorded before the refusal check, so `answers` also holds answers the backend
      // turned down.
      answers.push_back(Json::parse(request.body));
      if (answerFails) return FakeResponse{.status = 422, .body = R"({"error":"Answer refused"})", .hold = hold};
      // The id lies between the slash after the list path and a seven-character tail; the 8 taken
      // off is that slash plus the tail. If "/q1" and the tail follow the list path, that is 10
      // characters, and 10 - 8 leaves the 2 of "q1".
      const std::string id = request.path.substr(std::string(kListPath).size() + 1,
                                                 request.path.size() - std::string(kListPath).size() - 8);
      // The stored question has to change too, or the reload after the answer would bring it back
      // as open.
      for (Json& each : questions) {
        if (each["id"] == id) each["status"] = "answered";
      }
      Json answered = question(id, "info_request", "info", "answered");
      return FakeResponse{.body = Json{{"clarification", answered}}.dump(), .hold = hold};
    });
  }
  // strip_ is a managed child that goes with the window, so it must not be used after this.
  void TearDown() override { window_.reset(); }

  // The width decides the form of the full list: the tests get the fixed-size dialog at 1280 and
  // the full one at 767. The default of 420 is enough for tests that stay in the strip.
  void show(int width = 420, int height = 700) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, height);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    installToastHost(*overlay);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    strip_ = Gtk::make_managed<AssessmentQuestionsStrip>(container_, "a1");
    column->pack_end(*strip_, Gtk::PACK_SHRINK);
    overlay->add(*column);
    window_->add(*overlay);
    window_->show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    settle();
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  // A missing label gives "(none)" instead of a null dereference, so this can be polled while the
  // strip is still loading or being rebuilt.
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "(none)";
  }
  // Waits until the widget exists in the tree, which does not yet mean that it is visible.
  bool shows(const std::string& name) {
    return test::runLoopUntil([&] { return find(name) != nullptr; });
  }
  void click(const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(*window_, name);
    ASSERT_NE(button, nullptr) << name;
    // This emits the signal directly rather than sending a pointer event, so it does not prove
    // that the button is sensitive; tests check get_sensitive() separately.
    button->clicked();
  }
  // Clicks the option `label` of the answer control under `parent`.
  void choose(const std::string& parent, const std::string& label, const char* kind = "clarification_option") {
    Gtk::Widget* control = find(parent);
    ASSERT_NE(control, nullptr) << parent;
    std::vector<Gtk::Button*> buttons;
    collect(*control, kind, buttons);
    for (Gtk::Button* button : buttons) {
      if (button->get_label() == label) {
        // Choices of a multi-select question are toggles, and flipping one means that choosing the
        // same label twice would unpick it. Single options are plain buttons, where the click
        // itself sends the answer.
        if (auto* toggle = dynamic_cast<Gtk::ToggleButton*>(button)) {
          toggle->set_active(!toggle->get_active());
        } else {
          button->clicked();
        }
        // Stop at the first match: the click may have made the control rebuild itself, and the
        // remaining pointers in `buttons` could then be stale.
        return;
      }
    }
    ADD_FAILURE() << "no option " << label;
  }
  // Walks depth-first in child order, starting with the widget itself. A widget that has the name
  // but is not a button is passed over, though its children are still searched.
  static void collect(Gtk::Widget& widget, const std::string& name, std::vector<Gtk::Button*>& found) {
    if (widget.get_name() == name) {
      if (auto* button = dynamic_cast<Gtk::Button*>(&widget)) found.push_back(button);
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) collect(*child, name, found);
    }
  }
  std::vector<std::string> toasts() { return window_ ? test::toastTexts(*window_) : std::vector<std::string>{}; }
  bool toasted(const std::string& wanted) {
    return test::runLoopUntil([&] {
      const std::vector<std::string> shown = toasts();
      return std::any_of(shown.begin(), shown.end(), [&](const std::string& each) { return each == wanted; });
    });
  }

  std::vector<Json> questions;
  std::vector<Json> answers;
  bool listFails = false;
  bool answerFails = false;
  // Left empty, POST responses go out at once. When set, they wait for release(); the copy placed
  // in the response shares its state with this one, which is why held() here counts the waiting
  // requests.
  std::optional<test::FakeHold> hold;
  // As a member initialiser this runs while the fixture is constructed, before SetUp() and before
  // a widget is made.
  bool gtk_ = test::ensureGtk();
  std::unique_ptr<Gtk::Window> window_;
  AssessmentQuestionsStrip* strip_ = nullptr;
};

TEST_F(AssessmentQuestionsStripTest, TakesNoSpaceWithoutAnOpenQuestion) {
  questions = {question("done", "info_request", "info", "answered")};
  show();
  // Wait for the list to be requested first; otherwise the strip would be hidden merely because
  // nothing had loaded.
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", kListPath) == 1; }));
  settle();
  EXPECT_FALSE(strip_->get_visible());
  EXPECT_EQ(find("questions_strip_card"), nullptr);
}

TEST_F(AssessmentQuestionsStripTest, PagesThroughTheOpenOnesAndAnswersWithTheChosenOption) {
  Json first = question("q1", "info_request", "blocking");
  first["options"] = {"2.7 m", "3.0 m"};
  // The order here is the paging order: q3 on page 3 carries the assumption, and the critical q4
  // counts among the five.
  questions = {first, question("q2", "risk_flag", "important"), question("q3", "info_request", "info"),
               question("q4", "deal_breaker", "critical"), question("q5", "provisional_scope", "info")};
  questions[2]["interimAssumption"] = "Normal hours";
  show();
  ASSERT_TRUE(shows("questions_strip_card"));
  EXPECT_EQ(text("questions_strip_position"), "1 / 5");
  EXPECT_FALSE(test::findWidgetAs<Gtk::Button>(*window_, "questions_strip_previous")->get_sensitive());
  click("questions_strip_next");
  settle();
  EXPECT_EQ(text("questions_strip_position"), "2 / 5");
  EXPECT_EQ(find("strip_answer_q2"), nullptr) << "a risk flag gets no answer control";
  click("questions_strip_next");
  settle();
  EXPECT_EQ(text("questions_strip_assumption"), "Assumed: Normal hours");
  // Two steps back from page 3 lead to q1, the question with options.
  click("questions_strip_previous");
  click("questions_strip_previous");
  settle();

  choose("strip_answer_q1", "3.0 m");
  // The first GET is the initial load, so a count of 2 means that the answer triggered exactly one
  // reload so far.
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", kListPath) == 2; }))
      << "answered, then reloaded";
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (Json{{"answer", "3.0 m"}}));
  EXPECT_EQ(backend_.requests().back().path, kListPath);
  // The backend now reports q1 as answered, which leaves four open questions and moves q2 into
  // first place.
  ASSERT_TRUE(test::runLoopUntil([this] { return text("questions_strip_position") == "1 / 4"; }));
  EXPECT_EQ(text("questions_strip_title"), "Question q2");
}

TEST_F(AssessmentQuestionsStripTest, SeveralOptionsGoInTheOrderTheyWerePicked) {
  Json multi = question("m1", "provisional_scope", "important");
  multi["options"] = {"Supply", "Install", "Commission"};
  multi["multiSelect"] = true;
  questions = {multi};
  show();
  ASSERT_TRUE(shows("strip_answer_m1"));
  // Picked against the order of the options, so that sending them in list order would fail the
  // check below. A multi-select question sends an "answers" array, where a single option sends an
  // "answer" string.
  choose("strip_answer_m1", "Commission", "clarification_choice");
  choose("strip_answer_m1", "Supply", "clarification_choice");
  test::pumpEvents();
  click("clarification_submit");
  ASSERT_TRUE(test::runLoopUntil([this] { return answers.size() == 1; }));
  EXPECT_EQ(answers[0], (Json{{"answers", {"Commission", "Supply"}}}));
}

TEST_F(AssessmentQuestionsStripTest, ARefusedAnswerIsToastedAndTheQuestionStaysOpen) {
  // Without options the question gets a free-text field instead of buttons.
  questions = {question("q1", "info_request", "info")};
  answerFails = true;
  show();
  ASSERT_TRUE(shows("strip_answer_q1"));
  auto* field = test::findWidgetAs<Gtk::Entry>(*window_, "clarification_answer_field");
  ASSERT_NE(field, nullptr);
  field->set_text("Tenant supplies it");
  click("clarification_answer_send");
  ASSERT_TRUE(test::runLoopUntil([this] {
    const auto shown = toasts();
    return !shown.empty() && shown.back().starts_with(kAnswerFailedToastPrefix);
  }));
  EXPECT_EQ(answers[0], (Json{{"answer", "Tenant supplies it"}}));
  ASSERT_TRUE(shows("strip_answer_q1")) << "answerable again";
  // The single GET is the initial load; a refusal changes nothing on the backend.
  EXPECT_EQ(backend_.requestCount("GET", kListPath), 1u) << "nothing to reload";
}

TEST_F(AssessmentQuestionsStripTest, AFocusRequestMovesTheStripOnceAndIsCleared) {
  questions = {question("q1", "info_request", "info"), question("q2", "info_request", "info"),
               question("q3", "info_request", "info"), question("done", "info_request", "info", "answered")};
  // The request is made before the strip exists, so the strip has to pick it up once its questions
  // are loaded. The blanks around the id must not keep it from matching q3.
  container_.notifier(focusedClarificationProvider("a1")).focus(" q3 ");
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return text("questions_strip_position") == "3 / 3"; }));
  EXPECT_EQ(container_.read(focusedClarificationProvider("a1")), std::nullopt) << "cleared";
  click("questions_strip_previous");
  settle();
  EXPECT_EQ(text("questions_strip_position"), "2 / 3") << "the request moved it only once";

  // An answered question has no page in the strip, yet the request is still cleared and so cannot
  // move the strip later.
  container_.notifier(focusedClarificationProvider("a1")).focus("done");
  settle();
  EXPECT_EQ(container_.read(focusedClarificationProvider("a1")), std::nullopt);
  EXPECT_EQ(text("questions_strip_position"), "2 / 3") << "an answered one does not move it";
}

TEST_F(AssessmentQuestionsStripTest, TheFullListGroupsBySeverityAndContinuesOnceAnAnswerIsIn) {
  // Built here but kept out of the first list, so that the dialog opens with no answered question
  // and its Continue button insensitive.
  Json answered = question("a", "info_request", "blocking", "answered");
  answered["answer"] = "Tenant supplies it";
  questions = {question("b", "info_request", "blocking"), question("i", "risk_flag", "important"),
               question("n", "provisional_scope", "info"), question("x", "deal_breaker", "critical")};
  show(1280, 800);
  ASSERT_TRUE(shows("questions_strip_card"));
  click("questions_strip_view_all");
  ASSERT_TRUE(shows("clarifications_dialog"));
  EXPECT_EQ(find("clarifications_dialog_full"), nullptr);
  int width = 0, height = 0;
  find("clarifications_dialog")->get_size_request(width, height);
  EXPECT_EQ(width, 560);
  EXPECT_EQ(height, 680);
  for (const char* name : {"clarifications_section_Blocking", "clarifications_section_Important",
                           "clarifications_section_Info", "drawer_item_b", "drawer_answer_b", "drawer_kind_i"}) {
    EXPECT_NE(find(name), nullptr) << name;
  }
  EXPECT_EQ(find("drawer_item_x"), nullptr) << "critical: only in the strip";
  EXPECT_EQ(find("drawer_answer_i"), nullptr) << "a risk flag is shown, not answered";
  EXPECT_FALSE(test::findWidgetAs<Gtk::Button>(*window_, "clarifications_sheet_continue")->get_sensitive());
  (void)test::saveScreenshot(*window_, "clarifications_1280");

  questions.push_back(answered);
  // Changing the vector alone is not noticed; this makes the provider load again while the dialog
  // stays open.
  notifyClarificationsChanged(container_, "a1");
  ASSERT_TRUE(shows("drawer_item_a"));
  EXPECT_TRUE(test::findWidgetAs<Gtk::Button>(*window_, "clarifications_sheet_continue")->get_sensitive());
  EXPECT_EQ(text("drawer_answer"), "Tenant supplies it");
  click("clarifications_sheet_close");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("clarifications_dialog") == nullptr; }));
}

TEST_F(AssessmentQuestionsStripTest, TheFullListFillsANarrowWindowAndOffersARetry) {
  questions = {question("q1", "info_request", "info")};
  show(767, 800);
  ASSERT_TRUE(shows("questions_strip_card"));
  // The strip has to load before the failure is switched on, because its card holds the button
  // that opens the list. The reload requested below is then the one that fails.
  listFails = true;
  click("questions_strip_view_all");
  ASSERT_TRUE(shows("clarifications_dialog_full"));
  notifyClarificationsChanged(container_, "a1");
  // The client retries a 500 a few times first.
  ASSERT_TRUE(waitWithTimePassing([this] { return find("clarifications_sheet_retry") != nullptr; }));
  EXPECT_EQ(text("clarifications_sheet_error"), "Failed to load information requests.");
  EXPECT_FALSE(test::findWidgetAs<Gtk::Button>(*window_, "clarifications_sheet_continue")->get_sensitive());
  listFails = false;
  click("clarifications_sheet_retry");
  ASSERT_TRUE(shows("drawer_item_q1"));
  (void)test::saveScreenshot(*window_, "clarifications_767");

  // An empty list is a state of its own, with its own text, distinct from the failed load above.
  questions.clear();
  notifyClarificationsChanged(container_, "a1");
  ASSERT_TRUE(shows("clarifications_sheet_empty"));
  EXPECT_EQ(text("clarifications_sheet_empty"), "No open information requests.");
}

TEST_F(AssessmentQuestionsStripTest, AStripGoneWhileItsAnswerIsOnItsWayShowsAndSendsNothingMore) {
  questions = {question("q1", "info_request", "info")};
  answerFails = true;
  // Set before the click, since the handler reads it when the POST arrives.
  hold.emplace();
  show();
  ASSERT_TRUE(shows("strip_answer_q1"));
  test::findWidgetAs<Gtk::Entry>(*window_, "clarification_answer_field")->set_text("x");
  click("clarification_answer_send");
  ASSERT_TRUE(test::runLoopUntil([this] { return hold->held() == 1; }));
  // Both baselines are taken once the POST has arrived, so only what happens after the window is
  // gone gets compared.
  const std::size_t requests = backend_.requests().size();
  const std::size_t logged = loggedMessages().size();
  window_.reset();
  // The refusal gets through only now, with the strip destroyed; a live strip would have shown a
  // toast for it.
  hold->release();
  settle();
  EXPECT_EQ(backend_.requests().size(), requests);
  for (std::size_t index = logged; index < loggedMessages().size(); ++index) {
    EXPECT_EQ(loggedMessages()[index].find("AssessmentQuestionsStrip"), std::string::npos) << loggedMessages()[index];
  }
}

}  // namespace
}  // namespace tessarel
