/*
 * Drives ProgrammeContextPaneBody, the form that sets a project's commencement and contract
 * completion dates, against a small backend that keeps state. The project list is built from the
 * stored record on each request, and a successful PUT writes its dates back there, so a later load
 * sees them. Tests choose the stored dates and the PUT's answer, open the pane, wait for the form,
 * then pick dates and save. The answer can be held back, which makes the time during a save
 * observable. What remains after the pane has closed is read from the container.
 */
#include "hub/features/project_hub/overview/programme_context_pane_body.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/panel_request.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "platform/async/clock.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/window_clicks.h"

namespace cadix::programme_context_pane_body_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;

// Base names of the two fields. Their label, error and calendar button add _label, _error and
// _pick to them, so a rename must cover those widgets too.
constexpr const char* kStart = "programme_commencement_date";
constexpr const char* kEnd = "programme_contract_completion_date";

// Auckland on 12 March 2026; the pane of prj-3001 over an overlay, as the panel host shows it.
class ProgrammeContextPaneBodyTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    setenv("TZ", "Pacific/Auckland", 1);
    backend_.on("GET", "/go-api/pm/projects", [this](const test::FakeRequest&) {
      if (listFails) return test::FakeResponse{.status = 404, .body = R"({"message": "no projects here"})"};
      return test::FakeResponse{.status = 200, .body = listed().dump()};
    });
    backend_.on("GET", "/go-api/pm/attention", [](const test::FakeRequest&) {
      return test::FakeResponse{.status = 200, .body = R"({"contractVersion": 1, "items": []})"};
    });
    backend_.on("PUT", "/go-api/pm/projects/prj-3001/programme-baseline", [this](const test::FakeRequest& request) {
      // Recorded before the status is decided, so refused saves count as well.
      sent.push_back(Json::parse(request.body));
      if (answer != 200) {
        // A conflict also replaces the stored record, as if someone else had saved meanwhile; the
        // next load then brings 4 March and 20 April. Other failures leave the record as it was.
        if (answer == 409) stored = {"2026-03-04", "2026-04-20", "2026-03-11T05:00:00.000Z"};
        return test::FakeResponse{.status = answer, .body = R"({"message": "The record changed"})", .hold = hold};
      }
      // Has to come before listed() below, so that the answer carries the new dates and the new
      // updatedAt.
      stored = {sent.back()["commencementDate"], sent.back()["contractCompletionDate"], "2026-03-12T00:00:00.000Z"};
      return test::FakeResponse{.status = 200, .body = listed()[0].dump(), .hold = hold};
    });
  }
  // Destroys the pane while the container it reads still exists, and takes back the dark theme
  // that a test may have set on the screen.
  void TearDown() override {
    window_.reset();
    tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
    test::pumpEvents();
  }

  // An unset value leaves its key out instead of sending null. With present off, the list still
  // loads but holds another id, so the pane's project is missing from a successful answer.
  Json listed() const {
    Json project = {{"id", present ? "prj-3001" : "prj-9"}};
    if (named) project["name"] = "Storm repairs — 14 Kurrajong St";
    if (stored.updatedAt) project["updatedAt"] = *stored.updatedAt;
    if (stored.commencement) project["commencementDate"] = *stored.commencement;
    if (stored.completion) project["contractCompletionDate"] = *stored.completion;
    return Json::array({project});
  }
  // Does not wait for the list, so a test can still see the spinner. The panel is opened in the
  // controller first, which gives a finished save something to close; paneOpen() reads that same
  // state.
  void show() {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(420, 560);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    container_.notifier(panelControllerProvider).open(request_);
    body_ = Gtk::make_managed<ProgrammeContextPaneBody>(container_, request_);
    overlay->add(*body_);
    window_->add(*overlay);
    window_->show_all();
  }
  void settle() {
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
    test::pumpEvents();
  }
  // is_visible() looks at the parents too, so a title inside a hidden form does not count.
  bool formShown() { return find("programme_title") && find("programme_title")->is_visible(); }
  // Needs a window, so it must not be called after window_.reset().
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  std::string text(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    return label ? std::string(label->get_text()) : std::string("<none>");
  }
  // For a field that is known to exist: before the form is there, find() gives null and this would
  // dereference it. Waits use fieldText() instead.
  Gtk::Entry& entry(const std::string& name) { return dynamic_cast<Gtk::Entry&>(*find(name)); }
  // The field's text, "<none>" before the form is there.
  std::string fieldText(const std::string& name) {
    auto* field = dynamic_cast<Gtk::Entry*>(find(name));
    return field ? std::string(field->get_text()) : std::string("<none>");
  }
  // The window's focus is in the field.
  bool focused(const std::string& name) {
    auto* field = find(name);
    return field && field->is_focus();
  }
  // Opens the calendar of `field` and takes `day` of `month` 2026 from it.
  void pick(const std::string& field, int month, int day) {
    ASSERT_TRUE(test::clickInWindow(*find(field + "_pick")));
    ASSERT_TRUE(test::runLoopUntil([this] { return find("programme_calendar") != nullptr; }));
    auto& calendar = dynamic_cast<Gtk::Calendar&>(*find("programme_calendar"));
    // GTK counts months from 0, so March (3) is passed as 2. The month is chosen first because the
    // day is then selected within the month shown.
    calendar.select_month(static_cast<guint>(month - 1), 2026);
    calendar.select_day(static_cast<guint>(day));
    // Emits the button's signal directly, so it does not depend on where the dialog is drawn.
    dynamic_cast<Gtk::Button&>(*find("programme_date_ok")).clicked();
    ASSERT_TRUE(test::runLoopUntil([this] { return find("programme_calendar") == nullptr; }));
    test::pumpEvents();
  }
  // The label of a CadixButton: its first label child.
  std::string buttonText(const std::string& name) {
    Gtk::Label* label = nullptr;
    auto& button = dynamic_cast<Gtk::Container&>(*find(name));
    // Goes through the children level by level, taking from the front and adding at the back, so a
    // label nearer the button itself is found before a deeper one.
    std::vector<Gtk::Widget*> pending = button.get_children();
    while (!pending.empty() && !label) {
      Gtk::Widget* next = pending.front();
      pending.erase(pending.begin());
      if ((label = dynamic_cast<Gtk::Label*>(next))) break;
      if (auto* inner = dynamic_cast<Gtk::Container*>(next)) {
        for (Gtk::Widget* child : inner->get_children()) pending.push_back(child);
      }
    }
    return label ? std::string(label->get_text()) : std::string("<none>");
  }
  // The pane's snack bar shows `message` (the virtual clock keeps it on screen).
  bool snackSays(const std::string& message) {
    return test::runLoopUntil([&] { return text("cadix_toast_text") == message; }, std::chrono::seconds(5));
  }
  void pressSave() { dynamic_cast<Gtk::Button&>(*find("programme_save")).clicked(); }
  // Asks the controller and not the widgets, since nothing in this fixture removes the body when
  // the controller closes the pane.
  bool paneOpen() { return container_.read(panelControllerProvider).context != nullptr; }

  // A null date means that it is not set yet. As updatedAt has a default, stored = {"2026-03-02",
  // "2026-03-31"} keeps 2026-03-10T01:00:00.000Z.
  struct Stored {
    std::optional<std::string> commencement;
    std::optional<std::string> completion;
    std::optional<std::string> updatedAt = "2026-03-10T01:00:00.000Z";
  } stored;
  tessarel::platform::VirtualClock today_{tessarel::DateTime::local(2026, 3, 12, 9).microsecondsSinceEpoch() / 1000};
  // Comes after today_ so that it is destroyed before the clock it refers to.
  tessarel::platform::ScopedClock onToday_{today_};
  bool present = true;
  bool named = true;
  bool listFails = false;
  // Status of the next PUT. 200 stores the dates, 409 stores other ones, and the rest change
  // nothing.
  int answer = 200;
  // While empty, the PUT is answered at once. It must be set before the save, because the handler
  // puts it into the response when the request arrives.
  std::optional<test::FakeHold> hold;
  std::vector<Json> sent;
  std::unique_ptr<Gtk::Window> window_;
  // One object for the panel controller, the body and the PanelKey, so all of them mean the same
  // pane.
  const std::shared_ptr<const ProgrammeContextPane> request_ = std::make_shared<const ProgrammeContextPane>("prj-3001");
  ProgrammeContextPaneBody* body_ = nullptr;
};

TEST_F(ProgrammeContextPaneBodyTest, ASpinnerThenEmptyFieldsWithTheFocusInCommencementAndSavingAsksForBoth) {
  show();
  EXPECT_NE(find("programme_loading"), nullptr) << "while the list loads";
  ASSERT_TRUE(test::runLoopUntil([this] { return formShown(); }));
  // The focus goes to the first empty field, which is commencement while no dates are stored.
  ASSERT_TRUE(test::runLoopUntil([this] { return focused(kStart); }));
  settle();
  EXPECT_EQ(find("programme_loading"), nullptr);
  EXPECT_EQ(text("programme_title"), "Storm repairs — 14 Kurrajong St");
  EXPECT_EQ(text("programme_help"), "These contractual dates establish the programme datum.");
  EXPECT_EQ(text(std::string(kStart) + "_label"), "Commencement date");
  EXPECT_EQ(text(std::string(kEnd) + "_label"), "Contract completion date");
  EXPECT_EQ(entry(kStart).get_text(), "");
  EXPECT_EQ(entry(kStart).get_placeholder_text(), "YYYY-MM-DD");
  // The text cannot be typed, so the user enters a date through the calendar.
  EXPECT_FALSE(entry(kStart).get_editable());
  EXPECT_EQ(find(std::string(kStart) + "_pick")->get_tooltip_text(), "Choose Commencement date");
  EXPECT_EQ(find(std::string(kEnd) + "_pick")->get_tooltip_text(), "Choose Contract completion date");
  EXPECT_EQ(buttonText("programme_cancel"), "Cancel");
  EXPECT_EQ(buttonText("programme_save"), "Set programme dates");
  test::saveScreenshot(*window_, "programme_pane_empty.png");

  pressSave();
  // One press shows both messages, not just the first. The check runs before any request, hence
  // the empty list of sent bodies.
  ASSERT_TRUE(test::runLoopUntil([this] { return find(std::string(kStart) + "_error")->is_visible(); }));
  settle();
  EXPECT_EQ(text(std::string(kStart) + "_error"), "Commencement date is required");
  EXPECT_EQ(text(std::string(kEnd) + "_error"), "Contract completion date is required");
  EXPECT_TRUE(sent.empty());
  test::saveScreenshot(*window_, "programme_pane_required.png");
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  settle();
  test::saveScreenshot(*window_, "programme_pane_required_dark.png");
}

TEST_F(ProgrammeContextPaneBodyTest, PickedEqualDatesSaveWhileEverythingIsDisabledThenThePaneClosesWithAToast) {
  stored.commencement = "2026-03-02";
  // Keeps the PUT's answer back. Once held() is 1 the request has arrived but is unanswered, so
  // the disabled state below can be checked without a race.
  hold.emplace();
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return fieldText(kStart) == "2026-03-02"; }));
  ASSERT_TRUE(test::runLoopUntil([this] { return focused(kEnd); })) << "the first empty field";
  // A press on the field itself opens the calendar too; cancelled, it changes nothing.
  ASSERT_TRUE(test::clickInWindow(*find(kStart)));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("programme_calendar") != nullptr; }));
  dynamic_cast<Gtk::Button&>(*find("programme_date_cancel")).clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("programme_calendar") == nullptr; }));
  EXPECT_FALSE(body_->controller().edited());
  EXPECT_EQ(fieldText(kStart), "2026-03-02");
  // Takes the same day as the commencement. Equal dates are valid; only an end before the start is
  // refused.
  pick(kEnd, 3, 2);
  EXPECT_EQ(entry(kEnd).get_text(), "2026-03-02");
  EXPECT_TRUE(body_->controller().edited());
  pressSave();
  ASSERT_TRUE(test::runLoopUntil([this] { return hold->held() == 1; }));
  settle();
  EXPECT_EQ(buttonText("programme_save"), "Saving\u2026");
  EXPECT_FALSE(find("programme_save")->is_sensitive());
  EXPECT_FALSE(find("programme_cancel")->is_sensitive());
  EXPECT_FALSE(entry(kStart).is_sensitive());
  EXPECT_FALSE(entry(kEnd).is_sensitive());
  EXPECT_FALSE(find(std::string(kEnd) + "_pick")->is_sensitive());
  test::saveScreenshot(*window_, "programme_pane_saving.png");
  hold->release();
  ASSERT_TRUE(test::runLoopUntil([this] { return !paneOpen(); }));
  ASSERT_EQ(sent.size(), 1u);
  // expectedUpdatedAt repeats the updatedAt that the list gave, which lets a backend notice that
  // the record has changed since. The whole text is compared, so an extra field would fail as
  // well.
  EXPECT_EQ(sent[0].dump(), R"({"commencementDate":"2026-03-02","contractCompletionDate":"2026-03-02",)"
                            R"("expectedUpdatedAt":"2026-03-10T01:00:00.000Z"})");
  const auto& toast = container_.read(cadixToastProvider);
  ASSERT_TRUE(toast.has_value());
  EXPECT_EQ(toast->title, "Programme baseline set");
}

TEST_F(ProgrammeContextPaneBodyTest, InvertedDatesAndFailuresShowTheirSnackBarAndAConflictBringsTheStoredDates) {
  stored = {"2026-03-02", "2026-03-31"};
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return fieldText(kEnd) == "2026-03-31"; }));
  // 1 March is one day before the stored commencement. The pane checks the order itself and sends
  // nothing.
  pick(kEnd, 3, 1);
  pressSave();
  EXPECT_TRUE(snackSays("Contract completion must not be before commencement."));
  EXPECT_TRUE(sent.empty());

  pick(kEnd, 4, 10);
  answer = 400;
  pressSave();
  // Both parts are needed: saving() is also false before a save has begun, so by itself it could
  // not show that the request was made and answered.
  ASSERT_TRUE(test::runLoopUntil([this] { return sent.size() == 1 && !body_->controller().saving(); }));
  settle();
  ASSERT_TRUE(test::runLoopUntil([this] {
    return text("cadix_toast_text").starts_with("Failed to set programme dates: ");
  })) << text("cadix_toast_text");
  EXPECT_NE(text("cadix_toast_text").find("The record changed"), std::string::npos) << text("cadix_toast_text");
  EXPECT_EQ(entry(kEnd).get_text(), "2026-04-10") << "the user's dates stay";
  EXPECT_TRUE(paneOpen());

  // The pane has to load the list again to get the dates awaited below. They replace the user's 10
  // April, whereas after the 400 that date stayed.
  answer = 409;
  pressSave();
  EXPECT_TRUE(snackSays("The project changed elsewhere. Dates were refreshed; review them and try again."));
  ASSERT_TRUE(test::runLoopUntil([this] { return fieldText(kEnd) == "2026-04-20"; }));
  EXPECT_EQ(entry(kStart).get_text(), "2026-03-04");
  // One PUT was answered with 400 and one with 409. The pane must leave trying again to the user.
  EXPECT_EQ(sent.size(), 2u) << "no second PUT after the conflict";
  settle();
  test::saveScreenshot(*window_, "programme_pane_conflict.png");
}

// Goes through three answers in one pane: a failed list, a list without the project, and the
// project without a name. The pane must recover from each when the list loads again.
TEST_F(ProgrammeContextPaneBodyTest, WithoutTheProjectThePaneSaysItIsUnavailableAndWithoutANameItIsUntitled) {
  listFails = true;
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return text("programme_unavailable").starts_with("Project unavailable: "); }))
      << text("programme_unavailable");
  settle();
  test::saveScreenshot(*window_, "programme_pane_list_failed.png");

  listFails = false;
  present = false;
  // Changing the flags does nothing by itself; invalidate() makes the provider load the list
  // again.
  container_.invalidate(projectProvider);
  // Here the list did load, so there is no error to add and the text ends after the first words.
  ASSERT_TRUE(test::runLoopUntil([this] { return text("programme_unavailable") == "Project unavailable."; }));
  settle();
  test::saveScreenshot(*window_, "programme_pane_unavailable.png");

  present = true;
  named = false;
  container_.invalidate(projectProvider);
  ASSERT_TRUE(test::runLoopUntil([this] { return formShown(); }));
  EXPECT_EQ(text("programme_title"), "Untitled project");
  EXPECT_EQ(find("programme_unavailable"), nullptr);
}

TEST_F(ProgrammeContextPaneBodyTest, APaneClosedDuringTheSaveShowsNothingMoreAndTheSaveLands) {
  stored = {"2026-03-02", "2026-03-31"};
  hold.emplace();
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return fieldText(kEnd) == "2026-03-31"; }));
  pressSave();
  ASSERT_TRUE(test::runLoopUntil([this] { return hold->held() == 1; }));
  // The pane closes and its window is destroyed while the PUT is still held, so the answer finds
  // no body to update.
  container_.notifier(panelControllerProvider).closeContext();
  window_.reset();
  test::pumpEvents();
  hold->release();
  ASSERT_TRUE(test::runLoopUntil([this] { return stored.updatedAt == "2026-03-12T00:00:00.000Z"; }));
  test::pumpEvents();
  EXPECT_EQ(sent.size(), 1u);
  // The toast of a normal save must not appear once the user has closed the pane.
  EXPECT_FALSE(container_.read(cadixToastProvider).has_value());
}

TEST_F(ProgrammeContextPaneBodyTest, APaneGoneWhileItsCalendarIsOpenTakesNoPick) {
  stored = {"2026-03-02", "2026-03-31"};
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return fieldText(kEnd) == "2026-03-31"; }));
  ASSERT_TRUE(test::clickInWindow(*find(std::string(kEnd) + "_pick")));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("programme_calendar") != nullptr; }));
  // The panel host drops the body; the calendar stays on the overlay above it.
  tessarel::discardChild(dynamic_cast<Gtk::Container&>(*body_->get_parent()), *body_);
  // Waited for before OK is pressed, so that the press below meets neither body nor controller.
  ASSERT_TRUE(test::runLoopUntil([this] {
    return !container_.exists(programmeBaselineControllerProvider(PanelKey{request_}));
  })) << "a controller that nothing binds and that saves nothing goes with its last body";
  // The calendar has outlived its body. OK must still close it, while the picked date goes nowhere
  // and no PUT follows.
  dynamic_cast<Gtk::Button&>(*find("programme_date_ok")).clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("programme_calendar") == nullptr; }));
  test::pumpEvents();
  EXPECT_EQ(find("ProgrammeContextPaneBody"), nullptr);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace cadix::programme_context_pane_body_test
