// The start page of a report without content in a real window against the fake backend and the fake agent service:
// the steps' texts and the create button's states, the blank, template and style starts with the description handed
// to the assistant, a failed start that keeps the choices, the upload states and the view without file access.

#include "app/screens/reports/report_empty_start_view.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/services/report_controllers/report_detail_controller.h"
#include "app/services/report_controllers/report_empty_start_rules.h"
#include "shared/src/models/report.h"
#include "shared/src/widgets/files/files_glyphs.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::report_empty_start_view_test {
namespace {

// The first template has a title that differs from its name, so a test can tell which of the two
// is used; the second has only a name.
constexpr const char* kTemplates =
    R"({"templates":[{"id":"t-1","name":"roof","title":"Roof survey"},{"id":"t-2","name":"b"}]})";
constexpr const char* kStyles = R"({"styles":[{"name":"s-1","title":"Insurance","source":"system"}]})";

std::shared_ptr<const Report> reportOf(const std::string& json) {
  return std::make_shared<const Report>(Report::fromJson(Json::parse(json)));
}

class ReportEmptyStartViewTest : public test::GoAgentSessionTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    backend_.respond("GET", "/go-api/report-templates", 200, kTemplates);
    backend_.respond("GET", "/go-api/reports/report-styles", 200, kStyles);
    backend_.respond("GET", "/go-api/reports", 200, R"({"userRoles":[]})");
    // Both ways of starting answer with this record: the PATCH serves a blank start, the POST a
    // template or a style.
    const std::string started = R"({"id":"r1","contentFormat":"HTML","reportContent":"<h1>R</h1>"})";
    backend_.respond("PATCH", "/go-api/reports/r1", 200, started);
    backend_.respond("POST", "/go-api/reports/r1/starting-point", 200, started);
  }
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // Without upload rights the callbacks and source actions stay empty, and the view takes that as
  // having no access to files.
  ReportEmptyStartInputs inputs(const std::string& json, bool canUpload = true) {
    ReportEmptyStartInputs made{.report = reportOf(json)};
    if (canUpload) {
      made.onPickFiles = [this] { ++picks_; };
      made.onDropFiles = [](std::vector<std::string>) {};
      made.sourceActions = {
          {.label = "From Assessments", .glyph = kFilesFolderOpenGlyph, .onSelected = [](Gtk::Widget&) {}}};
    }
    return made;
  }
  ReportEmptyStartView& show(ReportEmptyStartInputs given) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 1000);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    view_ = Gtk::make_managed<ReportEmptyStartView>(container_, std::move(given));
    overlay->add(*view_);
    window_->add(*overlay);
    window_->show_all();
    // Waits until the templates have arrived and their cards are mapped, since choose() would
    // otherwise find no card to click. The template list of each test must therefore offer t-1.
    EXPECT_TRUE(test::runLoopUntil([this] { return found("report_starter_option_t-1"); }));
    pump();
    return *view_;
  }
  // The workspace builds its lane again, as it does across its files lane's width: a new view of the same report.
  void rebuildView() {
    auto* overlay = dynamic_cast<Gtk::Overlay*>(window_->get_child());
    // The old view leaves the overlay before it is deleted, so the overlay is free to take the new
    // one. The two views share only the container, so whatever the new view still knows was kept
    // outside the old one.
    overlay->remove();
    delete view_;
    view_ = Gtk::make_managed<ReportEmptyStartView>(container_, inputs(R"({"id":"r1"})"));
    overlay->add(*view_);
    overlay->show_all();
    pump();
  }
  void pump() {
    // Takes several turns because one layout pass can lead to another. It needs a living view_, so
    // tests that have closed the window call test::pumpEvents() directly.
    for (int turn = 0; turn < 4; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*view_);
    }
  }
  // Mapped means really on screen, so cards folded away behind the "show all" button count as not
  // found.
  [[nodiscard]] bool found(const std::string& name) const {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    return widget && widget->get_mapped();
  }
  [[nodiscard]] std::string label(const std::string& name) const {
    auto* shown = test::findWidgetAs<Gtk::Label>(*window_, name);
    return shown ? std::string(shown->get_text()) : std::string("<none>");
  }
  [[nodiscard]] bool createEnabled() const {
    // Asks for the effective state, which is also false when a parent is insensitive.
    return test::findWidgetByName(*window_, "report_empty_start_create")->is_sensitive();
  }
  void choose(const std::string& id) {
    Gtk::Widget* card = test::findWidgetByName(*window_, "report_starter_option_" + id);
    ASSERT_NE(card, nullptr) << id;
    // Clicks inside the card as a pointer would, so the card must be on screen; "blank" needs the
    // full list opened first.
    test::clickAt(*card, 20, 20);
    pump();
  }
  void describe(const std::string& text) {
    test::findWidgetAs<Gtk::TextView>(*window_, "report_empty_start_prompt")->get_buffer()->set_text(text);
    pump();
  }
  void create() {
    test::findWidgetAs<Gtk::Button>(*window_, "report_empty_start_create")->clicked();
    // A start ends either with a report in the workspace's controller or with a toast that tells
    // of the failure, so one helper serves both outcomes.
    ASSERT_TRUE(test::runLoopUntil([this] { return started() || found("toast_text"); }));
    settle();
  }
  [[nodiscard]] std::vector<Json> messages() const { return agent_.bodies("POST", "s1", "/messages"); }
  // Returns the body of the first request with that method, or a null value if there was none, so
  // it suits tests that send one such request.
  [[nodiscard]] Json sentBody(const std::string& method) const {
    for (const auto& request : backend_.requests()) {
      if (request.method == method) return Json::parse(request.body);
    }
    return nullptr;
  }

  std::unique_ptr<Gtk::Window> window_;
  ReportEmptyStartView* view_ = nullptr;
  // The workspace's controller of the report, which the view starts it through; its report is the started one.
  platform::ProviderSubscription watchingWorkspace_ =
      container_.listen(reportDetailControllerProvider("r1"), [](const std::uint64_t*, const std::uint64_t&) {});
  [[nodiscard]] bool started() {
    // No workspace screen loads the report here, so it stays null until a successful start hands
    // its answer to the controller.
    return container_.notifier(reportDetailControllerProvider("r1")).state().report != nullptr;
  }
  int picks_ = 0;
};

TEST_F(ReportEmptyStartViewTest, NothingChosenKeepsCreateDisabledAndTheStepsCountTheFiles) {
  show(inputs(R"({"id":"r1","files":[{"id":"f1","name":"roof.jpg"}]})"));
  EXPECT_FALSE(createEnabled());
  describe("Cover the roof");
  // The starting point is the one thing required; a description alone does not enable the button.
  EXPECT_FALSE(createEnabled()) << "whatever else is filled in";
  EXPECT_EQ(label("report_empty_start_step_2_description"), "1 file attached.");
  EXPECT_EQ(label("report_empty_start_upload_label"), "Add more files");
  EXPECT_TRUE(found("report_empty_start_or"));
  EXPECT_TRUE(found("report_starter_show_all")) << "three starting points and the rest behind the button";
  // One style and two templates fill the three places, which leaves the blank start behind the
  // button.
  EXPECT_FALSE(found("report_starter_option_blank"));
  // The singular was checked on the view above with one file; the function itself is asked for the
  // plural and for none, where the hint replaces the count.
  EXPECT_EQ(attachedFilesLine(2), "2 files attached.");
  EXPECT_EQ(attachedFilesLine(0), "Optional. Photos, plans, quotes — anything the report should draw on.");
  EXPECT_TRUE(test::saveScreenshot(*window_, "report_empty_start_view.png"));
}

TEST_F(ReportEmptyStartViewTest, ABlankStartEscapesTheNameAndSendsTheDescriptionAsTyped) {
  show(inputs(R"({"id":"r1","name":" A & <B> ","assessment":{"id":"a9"}})"));
  // The blank start is not among the first three cards, so the list is opened in full before
  // choosing it.
  test::findWidgetAs<Gtk::Button>(*window_, "report_starter_show_all")->clicked();
  pump();
  choose("blank");
  describe("  Cover the roof  ");
  EXPECT_EQ(label("report_empty_start_create_label"), "Create and draft with the assistant");
  create();
  // A blank start writes its content straight into the report by PATCH. The name loses its outer
  // spaces and then has its markup escaped: " A & <B> " becomes "A &amp; &lt;B&gt;".
  EXPECT_EQ(sentBody("PATCH"), (Json{{"reportContent", "<h1>A &amp; &lt;B&gt;</h1>\n<p></p>"}}));
  ASSERT_TRUE(started());
  ASSERT_EQ(messages().size(), 1U);
  // The spaces around the description are cut, and no sentence about a starting point goes before
  // it, as one does for a template.
  EXPECT_EQ(messages()[0]["content"], "Cover the roof");
  EXPECT_EQ(messages()[0]["metadata"]["report_id"], "r1");
  // A name made only of spaces counts as no name, so the heading falls back to "Report".
  EXPECT_EQ(blankStartBody(reportStartTitle(*reportOf(R"({"id":"r1","name":"  "})"))), "<h1>Report</h1>\n<p></p>");
}

TEST_F(ReportEmptyStartViewTest, ATemplateStartNamesItsTitleInTheDescription) {
  show(inputs(R"({"id":"r1"})"));
  choose("t-1");
  describe("Cover the roof");
  create();
  EXPECT_EQ(sentBody("POST"), (Json{{"templateId", "t-1"}}));
  ASSERT_EQ(messages().size(), 1U);
  // The message uses the template's title "Roof survey" and not its name "roof", and a blank line
  // parts the instruction from the user's own text.
  EXPECT_EQ(messages()[0]["content"],
            "This report starts from the \"Roof survey\" starting point. Keep its sections as the structure and draft "
            "each one.\n\nCover the roof");
}

TEST_F(ReportEmptyStartViewTest, AStyleStartWithoutADescriptionSendsNothingToTheAssistant) {
  show(inputs(R"({"id":"r1"})"));
  choose("s-1");
  // With no description there is nothing to draft from, so the button promises only the report.
  EXPECT_EQ(label("report_empty_start_create_label"), "Create the report");
  EXPECT_TRUE(createEnabled());
  create();
  EXPECT_EQ(sentBody("POST"), (Json{{"reportStyle", "s-1"}}));
  EXPECT_TRUE(started());
  // The report has started, yet the assistant is left alone.
  EXPECT_TRUE(messages().empty());
}

TEST_F(ReportEmptyStartViewTest, AFailedStartKeepsTheChoicesAndSaysWhy) {
  // Replaces the successful answer from SetUp, which must happen before the button is pressed.
  backend_.respond("POST", "/go-api/reports/r1/starting-point", 422, R"({"message":"No such template"})");
  show(inputs(R"({"id":"r1"})"));
  choose("t-1");
  describe("Cover the roof");
  create();
  EXPECT_FALSE(started());
  // Only the beginning is compared, as the reason for the failure follows it.
  EXPECT_TRUE(label("toast_text").starts_with("Could not start this report: ")) << label("toast_text");
  EXPECT_TRUE(createEnabled()) << "the choice survives";
  EXPECT_EQ(label("report_empty_start_create_label"), "Create and draft with the assistant");
  // The description goes to the assistant after a successful start only, so a failure leaves no
  // message about a report that was not created.
  EXPECT_TRUE(messages().empty());
}

TEST_F(ReportEmptyStartViewTest, TypingKeepsTheFieldFocusedAndAViewClosedDuringItsStartStillFinishesIt) {
  test::FakeHold hold;
  backend_.script(
      "POST", "/go-api/reports/r1/starting-point",
      {test::FakeResponse{.status = 200, .body = R"({"id":"r1","reportContent":"<h1>R</h1>"})", .hold = hold}});
  show(inputs(R"({"id":"r1"})"));
  choose("t-1");
  auto* prompt = test::findWidgetAs<Gtk::TextView>(*window_, "report_empty_start_prompt");
  // The focus is set before the text changes, because the check is that refreshing the button's
  // label does not rebuild the field or take the focus from it.
  prompt->grab_focus();
  describe("Cover the roof");
  EXPECT_TRUE(prompt->is_focus()) << "the field stays where it is while the button follows the text";
  EXPECT_EQ(label("report_empty_start_create_label"), "Create and draft with the assistant");
  // Pressed directly and not through create(), which would wait for an outcome that the hold is
  // keeping back.
  test::findWidgetAs<Gtk::Button>(*window_, "report_empty_start_create")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  window_.reset();
  // With the window and the fixture's own subscription both gone, nothing but the running start
  // can still keep the controller alive.
  watchingWorkspace_ = {};
  test::pumpEvents();
  EXPECT_TRUE(container_.exists(reportDetailControllerProvider("r1"))) << "the start holds the workspace's controller";
  hold.release();
  // The message goes out although no view is left, so the start must carry the description and the
  // chosen template with it.
  ASSERT_TRUE(test::runLoopUntil([this] { return messages().size() == 1U; }));
  EXPECT_EQ(messages()[0]["content"],
            "This report starts from the \"Roof survey\" starting point. Keep its sections as the structure and draft "
            "each one.\n\nCover the roof");
  // Once the start is done it lets go of the controller, which then disappears instead of
  // lingering for good.
  EXPECT_TRUE(test::runLoopUntil([this] { return !container_.exists(reportDetailControllerProvider("r1")); }));
}

TEST_F(ReportEmptyStartViewTest, AViewBuiltAgainFindsThePointPickedTheTextTypedAndTheStartRunning) {
  test::FakeHold hold;
  backend_.script(
      "POST", "/go-api/reports/r1/starting-point",
      {test::FakeResponse{.status = 200, .body = R"({"id":"r1","reportContent":"<h1>R</h1>"})", .hold = hold}});
  show(inputs(R"({"id":"r1"})"));
  choose("t-1");
  describe("Cover the roof");
  // The first rebuild happens with nothing running, and the second, further down, in the middle of
  // a start; choice, text and running state must each outlive their view.
  rebuildView();
  EXPECT_EQ(test::findWidgetAs<Gtk::TextView>(*window_, "report_empty_start_prompt")->get_buffer()->get_text(),
            "Cover the roof");
  EXPECT_TRUE(createEnabled()) << "the point picked survives";
  test::findWidgetAs<Gtk::Button>(*window_, "report_empty_start_create")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  rebuildView();
  EXPECT_FALSE(createEnabled()) << "the start runs";
  // clicked() emits the signal on an insensitive button too, so this press reaches the handler,
  // which has to refuse it. The single POST counted at the end shows that it did.
  test::findWidgetAs<Gtk::Button>(*window_, "report_empty_start_create")->clicked();
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([this] { return started(); }));
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/reports/r1/starting-point"), 1U);
}

TEST_F(ReportEmptyStartViewTest, WhileUploadingNothingCanBeStartedOrTyped) {
  ReportEmptyStartInputs uploading = inputs(R"({"id":"r1"})");
  show(inputs(R"({"id":"r1"})"));
  // A point is chosen first, so that the disabled button below can only be due to the upload and
  // not to a missing choice.
  choose("t-1");
  uploading.isUploading = true;
  // Hands the new inputs to the existing view, as opposed to rebuilding it.
  view_->update(std::move(uploading));
  pump();
  EXPECT_EQ(label("report_empty_start_upload_label"), "Uploading…");
  EXPECT_FALSE(createEnabled());
  EXPECT_FALSE(test::findWidgetByName(*window_, "report_empty_start_prompt")->is_sensitive());
  EXPECT_FALSE(test::findWidgetByName(*window_, "report_empty_start_upload")->is_sensitive());
}

TEST_F(ReportEmptyStartViewTest, WithoutFileAccessTheAccessLineTakesTheSurfacesPlace) {
  show(inputs(R"({"id":"r1"})", false));
  EXPECT_TRUE(found("report_empty_start_no_access"));
  EXPECT_FALSE(found("report_empty_start_upload"));
  EXPECT_FALSE(found("report_empty_start_or"));
  // No files are attached, so the second step shows the same hint as it does for someone who may
  // upload.
  EXPECT_EQ(label("report_empty_start_step_2_description"),
            "Optional. Photos, plans, quotes — anything the report should draw on.");
}

}  // namespace
}  // namespace tessarel::report_empty_start_view_test
