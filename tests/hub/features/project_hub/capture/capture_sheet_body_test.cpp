/*
 * Drives the task capture sheet in a real window against a fake backend, from typed text through
 * the parsed draft to the created task. The fixture loads the projects and issues first, then
 * opens the sheet and registers it with the panel controller, so a successful commit can be seen
 * as the controller's sheet going away. Widgets are found by name and judged by whether they are
 * mapped. The clock is fixed because words such as "tomorrow" and dates without a year depend on
 * today.
 */
#include "hub/features/project_hub/capture/capture_sheet_body.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/project_notifier.h"
#include "platform/async/clock.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/window_clicks.h"

namespace cadix::capture_sheet_body_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using test::FakeRequest;
using test::FakeResponse;

// The sheet over project prj-3001 in Auckland on Monday 1 June 2026, as the day rail or the flow section opens it.
class CaptureSheetBodyTest : public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  // The routes have to be in place before the two futures run, since loading the projects and
  // issues sends requests to them.
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    setenv("TZ", "Pacific/Auckland", 1);
    backend_.on("GET", "/go-api/pm/projects", [](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = R"([{"id": "prj-3001", "name": "Harbour Lofts"}, {"id": "prj-7"}])"};
    });
    backend_.on("GET", "/go-api/pm/projects/prj-3001/issues",
                [](const FakeRequest&) { return FakeResponse{.status = 200, .body = "[]"}; });
    // Keeps each request body for the tests and answers with the same body plus an id, as if the
    // task had been stored.
    backend_.on("POST", "/go-api/pm/projects/prj-3001/issues", [this](const FakeRequest& request) {
      posted.push_back(Json::parse(request.body));
      Json created = posted.back();
      created["id"] = "new-1";
      return FakeResponse{.status = 200, .body = created.dump()};
    });
    (void)test::runUntilComplete(container_.future(projectProvider));
    (void)test::runUntilComplete(container_.future(issueProvider("prj-3001")));
  }

  // Destroys the window first and then lets the pending events run, while the fixture's container
  // still exists.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // The controller and the body share one request object.
  void open(CaptureSheet request, int width = 1280) {
    auto opened = std::make_shared<const CaptureSheet>(std::move(request));
    container_.notifier(panelControllerProvider).open(opened);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 700);
    body_ = Gtk::make_managed<CaptureSheetBody>(container_, opened);
    body_->set_margin_start(16);
    body_->set_margin_end(16);
    body_->set_margin_top(16);
    // The day picker opens over the window's overlay, as over the application's.
    auto* host = Gtk::make_managed<Gtk::Overlay>();
    host->add(*body_);
    window_->add(*host);
    window_->show_all();
    settle();
  }
  // Lets queued work run and waits up to two seconds for a frame. The result is ignored, so a
  // missing frame does not fail the test here; the checks that follow decide.
  void settle() {
    test::pumpEvents();
    if (window_) (void)test::waitForPaintedFrame(*window_, std::chrono::seconds(2));
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  // A widget that exists but is hidden, or sits inside a hidden parent, counts as not shown.
  bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_mapped();
  }
  std::string text(const std::string& name) { return dynamic_cast<Gtk::Label&>(*find(name)).get_text(); }
  // Replaces the whole text, so each call starts a new sentence.
  void type(const std::string& sentence) {
    dynamic_cast<Gtk::TextView&>(*find("capture_field")).get_buffer()->set_text(sentence);
    settle();
  }
  // The draft's chips, in order.
  std::vector<std::string> chips() {
    std::vector<std::string> texts;
    collectChips(find("capture_draft")->gobj(), texts);
    return texts;
  }
  // Walks the widget tree depth first, which gives the chips in the order of the containers'
  // children. The callback has to be a lambda without captures to fit the C function type, so the
  // vector travels through the data pointer.
  static void collectChips(GtkWidget* widget, std::vector<std::string>& texts) {
    if (GTK_IS_LABEL(widget) && std::string(gtk_widget_get_name(widget)) == "cadix_chip_label")
      texts.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
    if (GTK_IS_CONTAINER(widget)) {
      gtk_container_forall(
          GTK_CONTAINER(widget),
          [](GtkWidget* child, gpointer into) { collectChips(child, *static_cast<std::vector<std::string>*>(into)); },
          &texts);
    }
  }
  // A failed click is recorded and leaves only this helper; the calling test carries on.
  void press(const std::string& name) {
    ASSERT_TRUE(test::clickInWindow(*find(name))) << name;
    settle();
  }
  void screenshot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    test::saveScreenshot(*window_, name);
  }

  // Declared before the scoped clock, which takes it when constructed. The division turns
  // microseconds into the milliseconds the clock is given.
  tessarel::platform::VirtualClock today_{tessarel::DateTime::local(2026, 6, 1, 10).microsecondsSinceEpoch() / 1000};
  tessarel::platform::ScopedClock onToday_{today_};
  std::unique_ptr<Gtk::Window> window_;
  CaptureSheetBody* body_ = nullptr;
  std::vector<Json> posted;
};

TEST_F(CaptureSheetBodyTest, EveryKeyReadsTheSentenceIntoTheDraftAndTheCommitCreatesTheTask) {
  open(CaptureSheet("prj-3001"));
  EXPECT_EQ(text("cadix_view_frame_eyebrow"), "ADD A TASK");
  EXPECT_EQ(text("cadix_view_frame_title"), "Capture, not form");
  EXPECT_EQ(dynamic_cast<Gtk::ComboBoxText&>(*find("capture_project")).get_active_text(), "Harbour Lofts");
  // Focus may arrive a little after the window is shown, so the test waits for it.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("capture_field")->is_focus(); }))
      << "the sentence takes the keys";
  EXPECT_TRUE(shown("capture_field_hint"));
  EXPECT_FALSE(shown("capture_draft")) << "nothing parsed, nothing drawn";

  // "Fri 31 Jul" becomes the day, with the year taken from the clock, and "3 days" becomes the
  // duration. What remains, "Pour L2 slab — after tanking", is the title.
  type("Pour L2 slab Fri 31 Jul — 3 days after tanking");
  EXPECT_FALSE(shown("capture_field_hint"));
  EXPECT_TRUE(shown("capture_draft_title"));
  EXPECT_EQ(text("capture_draft_title"), "Pour L2 slab — after tanking");
  EXPECT_EQ(text("capture_draft_day"), "31/7/2026");
  EXPECT_EQ(text("capture_draft_duration"), "3d");
  EXPECT_TRUE(chips().empty());
  screenshot("capture_sheet_1280_draft");

  // A missing day only sends the task to the backlog. The next sentence is nothing but a date and
  // leaves no title, which makes the commit show an error and send no request.
  type("Scaffold up 2d");
  EXPECT_EQ(text("capture_draft_day"), "—");
  EXPECT_EQ(chips(), std::vector<std::string>{"NO DATE — LANDS IN BACKLOG"});
  type("tomorrow");
  EXPECT_EQ(chips(), std::vector<std::string>{"NO TITLE — BLOCKS"});
  press("capture_commit");
  EXPECT_TRUE(shown("capture_error"));
  EXPECT_EQ(text("capture_error"), "Nothing to add — say what the task is.");
  screenshot("capture_sheet_1280_refusal");
  EXPECT_TRUE(posted.empty());

  // The sheet must still be usable after a refusal: a full sentence can be committed without
  // reopening it.
  type("Pour L2 slab Fri 31 Jul — 3 days after tanking");
  EXPECT_EQ(dynamic_cast<Gtk::Button&>(*find("capture_commit")).get_sensitive(), true);
  press("capture_commit");
  // The request finishes later, so the test waits for the sheet to close before it looks at what
  // was posted.
  ASSERT_TRUE(test::runLoopUntil([this] { return !container_.read(panelControllerProvider).sheet; }));
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0]["name"], "Pour L2 slab — after tanking");
  // The typed day is the last day of the task. Three days ending on 31 July are 29, 30 and 31, and
  // Auckland is 12 hours ahead in July, so midnight on the 29th is 12:00 UTC on the 28th and
  // midnight on the 31st is 12:00 UTC on the 30th.
  EXPECT_EQ(posted[0]["timeStart"], "2026-07-28T12:00:00.000Z");
  EXPECT_EQ(posted[0]["timeEnd"], "2026-07-30T12:00:00.000Z");
  EXPECT_EQ(container_.read(cadixToastProvider)->title, "Added to the day rail");
}

TEST_F(CaptureSheetBodyTest, TheManualFallbackKeepsBothTextsAndPicksADay) {
  open(CaptureSheet("prj-3001"), 700);
  type("Order windows tomorrow");
  // Manual mode does not take over the parsed sentence: "tomorrow" leaves the day button at "Pick
  // a day", and the title is still empty when committed.
  press("capture_flip_mode");
  EXPECT_FALSE(shown("capture_field"));
  EXPECT_TRUE(shown("capture_manual_title"));
  EXPECT_EQ(dynamic_cast<Gtk::Button&>(*find("capture_manual_day")).get_label(), "Pick a day");
  press("capture_commit");
  EXPECT_EQ(text("capture_error"), "A task needs a title.");
  dynamic_cast<Gtk::Entry&>(*find("capture_manual_title")).set_text("Set out grid lines");
  press("capture_manual_day");
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("capture_date_ok"); }));
  screenshot("capture_sheet_700_manual_picker");
  // Accepting the picker without choosing a day gives today, 1 June.
  press("capture_date_ok");
  settle();
  EXPECT_EQ(dynamic_cast<Gtk::Button&>(*find("capture_manual_day")).get_label(), "1/6/2026");
  EXPECT_TRUE(shown("capture_error")) << "the error stays until the next commit";
  // Flips there and back to show that each mode keeps its own text.
  press("capture_flip_mode");
  EXPECT_EQ(dynamic_cast<Gtk::TextView&>(*find("capture_field")).get_buffer()->get_text(), "Order windows tomorrow");
  press("capture_flip_mode");
  EXPECT_EQ(dynamic_cast<Gtk::Entry&>(*find("capture_manual_title")).get_text(), "Set out grid lines");
  screenshot("capture_sheet_700_manual");
}

TEST_F(CaptureSheetBodyTest, ADayRailRequestStartsInManualModeWithoutAProjectAndRefusesToGuessOne) {
  // The given day opens the sheet in manual mode with that day filled in. Without a project id the
  // box stays on its "Project" prompt even though projects are loaded.
  open(CaptureSheet("", "", "2026-06-05"));
  EXPECT_TRUE(shown("capture_manual_title"));
  EXPECT_EQ(dynamic_cast<Gtk::Button&>(*find("capture_manual_day")).get_label(), "5/6/2026");
  EXPECT_EQ(dynamic_cast<Gtk::ComboBoxText&>(*find("capture_project")).get_active_text(), "Project");
  dynamic_cast<Gtk::Entry&>(*find("capture_manual_title")).set_text("Set out");
  // Title and day are both present, so the missing project is the only reason left to refuse.
  press("capture_commit");
  EXPECT_EQ(text("capture_error"), "Pick the project this task lands in.");
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  settle();
  screenshot("capture_sheet_1280_manual_dark");
  // The theme applies to the whole screen, so it is set back for the tests that run afterwards.
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{});
  settle();
}

}  // namespace
}  // namespace cadix::capture_sheet_body_test
