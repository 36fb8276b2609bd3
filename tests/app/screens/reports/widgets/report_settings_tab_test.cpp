// The report workspace's Settings tab in a real window against the fake backend: the logo chips and the placeholder
// hint, the style and template pickers, the apply bar at both widths and while the assistant streams, and the
// assessment link with its search and its confirmation.

#include "app/screens/reports/widgets/report_settings_tab.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/container.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/all_assessments_provider.h"
#include "app/services/providers/report_library_providers.h"
#include "app/services/providers/reports_version_provider.h"
#include "shared/src/models/report.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/widgets/listing_brand_logo_service.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

// Two HTML templates and one MARKDOWN one, each in a different scope. Only t-md lacks a title and
// carries a renderTemplate, so it is the one that shows the fallback to the name "plain" and the
// lookup of the label behind rt-1.
constexpr const char* kTemplates =
    R"({"templates":[{"id":"t-classic","name":"classic","title":"Classic","contentFormat":"HTML","scope":"system",)"
    R"("description":"Serif headings"},{"id":"t-modern","name":"modern","title":"Modern","contentFormat":"HTML",)"
    R"("scope":"company"},{"id":"t-md","name":"plain","contentFormat":"MARKDOWN","scope":"partner",)"
    R"("renderTemplate":"rt-1","renderTheme":"{\"primary\":\"#abc\"}"}]})";
// reportStyle holds a template's name, not its id: "classic" is what ties this report to
// t-classic. The report has no logo, so None is its present choice, and a1 is the assessment
// already attached.
constexpr const char* kHtmlReport =
    R"({"id":"r1","contentFormat":"HTML","reportStyle":"classic","reportContent":"<p>Body</p>",)"
    R"("assessment":{"id":"a1","name":"12 Harbour St"}})";
constexpr const char* kMarkdownReport = R"({"id":"r1","contentFormat":"MARKDOWN","reportContent":"x"})";

// Walks the tree depth first and appends to texts without clearing it. Only mapped labels count,
// so text that exists but is hidden is left out. The label inside a button is reached as well,
// because a button is a container.
void collectLabels(Gtk::Widget& widget, std::vector<std::string>& texts) {
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_mapped())
    texts.push_back(label->get_text());
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectLabels(*child, texts);
  }
}

class ReportSettingsTabTest : public test::ProvidersTest {
 protected:
  // The display check stands before anything is set up. The answers have to be in place before a
  // test calls show, which waits for the templates and assessments to finish loading.
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // The second logo has no name on purpose; its chip must fall back to "Untitled logo".
    logos_->logos = {BrandLogo{.id = "logo-1", .name = "Acme"}, BrandLogo{.id = "logo-2"}};
    container_.notifier(brandLogoServiceProvider).set(logos_);
    backend_.respond("GET", "/go-api/report-templates", 200, kTemplates);
    backend_.respond("GET", "/go-api/reports/render-templates", 200,
                     R"({"renderTemplates":[{"id":"rt-1","label":"Two column"}]})");
    // The assessments are listed through a POST. a1 is the one kHtmlReport is attached to, a2 is
    // the one the search for "roof" must keep, and a3 has no name to match.
    backend_.respond("POST", "/go-api/assessments", 200,
                     R"([{"id":"a1","name":"12 Harbour St"},{"id":"a2","name":"Roof Leak"},{"id":"a3"}])");
    backend_.respond("GET", "/go-api/reports", 200, R"({"userRoles":[]})");
  }
  // Destroying the window takes the managed tab with it. The pump afterwards runs what that left
  // in the queue while the container and the backend of the base fixture still exist.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // May be called more than once in a test: the new window replaces the old one, and tab_ then
  // points at the new tab. The container is shared between the calls, so provider state carries
  // over.
  ReportSettingsTab& show(const char* report, int width = 1280) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 900);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    tab_ = Gtk::make_managed<ReportSettingsTab>(container_,
                                                std::make_shared<const Report>(Report::fromJson(Json::parse(report))));
    overlay->add(*tab_);
    window_->add(*overlay);
    window_->show_all();
    // The None chip has to be mapped as well as both loading marks gone. The marks alone would not
    // do, since they also count as gone before they have been built.
    EXPECT_TRUE(test::runLoopUntil([this] {
      return found("report_settings_logo_none") && !found("report_settings_templates_loading") &&
             !found("report_settings_assessments_loading");
    }));
    settle();
    return *tab_;
  }
  // One painted frame can queue further work, so events and frames alternate for five turns.
  // Whether a frame was really painted is ignored here; the checks that follow decide. Needs tab_,
  // so it can only run after show.
  void settle() {
    for (int turn = 0; turn < 5; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*tab_);
    }
  }
  // Mapped means shown together with its parents. A widget that is in the tree but hidden
  // therefore counts as not found.
  [[nodiscard]] bool found(const std::string& name) const {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    return widget && widget->get_mapped();
  }
  // is_sensitive also takes the parents into account, so a button in a disabled box reads as
  // disabled. A missing widget gives false too, which is why a negative check needs another one
  // showing that the widget is there.
  [[nodiscard]] bool enabled(const std::string& name) const {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    return widget && widget->is_sensitive();
  }
  // Emits the signal directly, without a pointer and without asking whether the button is
  // sensitive. The ASSERT leaves only this helper, so the test itself goes on after a missing
  // button.
  void click(const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(*window_, name);
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    settle();
  }
  // A missing widget gives an empty list, so a comparison with the expected texts fails plainly
  // instead of crashing.
  [[nodiscard]] std::vector<std::string> textsOf(const std::string& name) const {
    std::vector<std::string> texts;
    if (Gtk::Widget* widget = test::findWidgetByName(*window_, name)) collectLabels(*widget, texts);
    return texts;
  }
  [[nodiscard]] std::string summary() const {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, "report_settings_pending_summary");
    return label && label->get_mapped() ? std::string(label->get_text()) : std::string("<none>");
  }

  // SetUp hands this same object to the container, so the logos set on it are the ones the tab
  // lists.
  std::shared_ptr<test::ListingBrandLogoService> logos_ = std::make_shared<test::ListingBrandLogoService>();
  std::unique_ptr<Gtk::Window> window_;
  // Owned by window_, as a managed widget; valid from show until that window is replaced or reset.
  ReportSettingsTab* tab_ = nullptr;
};

TEST_F(ReportSettingsTabTest, AnHtmlReportShowsLogoChipsTheHintAndOnlyHtmlStyles) {
  show(kHtmlReport);
  EXPECT_EQ(textsOf("report_settings_logo_none"), std::vector<std::string>{"None"});
  EXPECT_EQ(textsOf("report_settings_logo_logo-2"), std::vector<std::string>{"Untitled logo"});
  EXPECT_TRUE(found("report_settings_logo_placeholder_hint"));
  EXPECT_TRUE(found("report_settings_style_t-classic"));
  EXPECT_TRUE(found("report_settings_style_t-modern"));
  // t-md is MARKDOWN, so an HTML report must offer it neither as a style nor as a template.
  EXPECT_FALSE(found("report_settings_style_t-md"));
  EXPECT_FALSE(found("report_settings_template_t-md"));
  EXPECT_EQ(textsOf("report_settings_style_mark_t-classic"), std::vector<std::string>{"Current"});
  EXPECT_FALSE(enabled("report_settings_style_t-classic")) << "the effective style cannot be tapped";
  EXPECT_FALSE(found("report_settings_apply_bar"));
}

TEST_F(ReportSettingsTabTest, StagingShowsTheBarAtBothWidthsAndDiscardClearsIt) {
  for (const int width : {1280, 599}) {
    SCOPED_TRACE(width);
    show(kHtmlReport, width);
    click("report_settings_style_t-modern");
    click("report_settings_logo_logo-1");
    EXPECT_TRUE(found("report_settings_apply_bar"));
    // Both staged changes share one label, joined by a middle dot with two spaces on each side.
    EXPECT_EQ(summary(),
              "Restyle to \"Modern\" \u2014 the assistant rewrites the presentation; your content stays  \u00b7  "
              "Change brand logo");
    EXPECT_EQ(textsOf("report_settings_style_mark_t-modern"), std::vector<std::string>{"Pending apply"});
    EXPECT_TRUE(enabled("report_settings_apply"));
    EXPECT_TRUE(test::saveScreenshot(*window_, "report_settings_tab_pending_" + std::to_string(width) + ".png"));
    // None equals what the report already has, so the logo change drops out while the restyle
    // stays staged and the bar stays up.
    click("report_settings_logo_none");
    EXPECT_EQ(summary(), "Restyle to \"Modern\" \u2014 the assistant rewrites the presentation; your content stays")
        << "None on a report without a logo stages nothing";
    click("report_settings_discard");
    EXPECT_FALSE(found("report_settings_apply_bar"));
  }
}

TEST_F(ReportSettingsTabTest, WhileTheAssistantEditsAnHtmlReportApplyWaits) {
  show(kHtmlReport);
  // Something must be staged first: Apply then has a reason to be enabled, and the streaming state
  // is what holds it back.
  click("report_settings_logo_logo-1");
  auto& session = container_.notifier(goAgentSessionControllerProvider("report:r1"));
  session.setState(container_.read(goAgentSessionControllerProvider("report:r1")).copyWith({.isStreaming = true}));
  settle();
  EXPECT_TRUE(found("report_settings_agent_busy"));
  EXPECT_FALSE(enabled("report_settings_apply"));
  // Starts from the state read now, not from the earlier copy, so only isStreaming changes. Apply
  // coming back also shows that the staged logo outlived the wait.
  session.setState(container_.read(goAgentSessionControllerProvider("report:r1")).copyWith({.isStreaming = false}));
  settle();
  EXPECT_FALSE(found("report_settings_agent_busy"));
  EXPECT_TRUE(enabled("report_settings_apply"));
}

TEST_F(ReportSettingsTabTest, AMarkdownReportListsEveryTemplateWithItsRenderLabel) {
  show(kMarkdownReport);
  EXPECT_FALSE(found("report_settings_logo_placeholder_hint"));
  EXPECT_TRUE(found("report_settings_template_t-classic"));
  EXPECT_TRUE(found("report_settings_template_t-md"));
  // The row shows "Two column" because its renderTemplate rt-1 is looked up in the render template
  // list served by SetUp.
  const std::vector<std::string> texts = textsOf("report_settings_template_t-md");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Two column"), texts.end());
  click("report_settings_template_t-md");
  EXPECT_EQ(summary(), "Report template \u2192 \"plain\"");
  // The scan starts at the window because the scope label need not sit inside the row of t-md.
  std::vector<std::string> all;
  collectLabels(*window_, all);
  EXPECT_NE(std::find(all.begin(), all.end(), "Partner"), all.end());
}

TEST_F(ReportSettingsTabTest, TheAssessmentListSearchesAndAttachesWithoutADetach) {
  backend_.respond("POST", "/go-api/reports/r1/assessment", 200, R"({"id":"r1"})");
  show(kHtmlReport);
  EXPECT_FALSE(found("report_settings_assessment_a1")) << "the attached one is left out";
  EXPECT_TRUE(found("report_settings_assessment_a2"));
  EXPECT_TRUE(found("report_settings_assessment_a3"));
  // Covers trimming and letter case in one go: " roof " has to match "Roof Leak". The nameless a3
  // cannot match and disappears.
  test::findWidgetAs<Gtk::Entry>(*window_, "report_settings_assessment_search")->set_text(" roof ");
  settle();
  EXPECT_TRUE(found("report_settings_assessment_a2"));
  EXPECT_FALSE(found("report_settings_assessment_a3"));
  click("report_settings_assessment_a2");
  // The request leaves on a later turn of the loop, hence the wait; settle then gives its answer
  // time to be handled before the version is read. The report moves from a1 to a2 with this one
  // POST and no DELETE before it.
  EXPECT_TRUE(
      test::runLoopUntil([this] { return backend_.requestCount("POST", "/go-api/reports/r1/assessment") == 1; }));
  settle();
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/reports/r1/assessment"), 0U);
  EXPECT_EQ(container_.read(reportsVersionProvider), 1);
}

TEST_F(ReportSettingsTabTest, DetachAsksFirstAndCancellingSendsNothing) {
  show(kHtmlReport);
  click("report_settings_detach");
  // The message is looked up inside window_, so the confirmation has to live in this window and
  // not in a dialog window of its own.
  EXPECT_EQ(textsOf("report_settings_detach_confirmation_message"),
            std::vector<std::string>{"Remove the link to \"12 Harbour St\"? The report will become standalone."});
  click("report_settings_detach_confirmation_cancel");
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/reports/r1/assessment"), 0U);
}

}  // namespace
}  // namespace tessarel
