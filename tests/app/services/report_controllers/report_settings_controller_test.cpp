// The settings tab's rules without a window: staging, the apply bar's summary, the update that apply sends to the
// fake backend with the agent hand-over to the fake agent service, the template groups and swatches, and the
// assessment link.

#include "app/services/report_controllers/report_settings_controller.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/report_document_task_provider.h"
#include "app/services/providers/reports_version_provider.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"

namespace tessarel {
namespace {

// Has a logo in two places: the stored `brandLogo` and the reference inside the body. The agent is
// needed when the body has to change, not when the stored value alone does.
constexpr const char* kHtmlWithLogo =
    R"({"id":"r1","contentFormat":"HTML","reportStyle":"classic","brandLogo":{"id":"logo-1"},)"
    R"("reportContent":"<img src=\"brand-logo:logo-1\">"})";
constexpr const char* kHtmlPlain = R"({"id":"r1","contentFormat":"HTML","reportContent":"<p>Body</p>"})";
// The metadata values cover one case each: text with spaces around it, a number, and a blank.
constexpr const char* kMarkdown =
    R"({"id":"r1","contentFormat":"MARKDOWN","metadata":{"A":" mine ","C":3,"D":"  "},"reportContent":"x"})";

std::shared_ptr<const Report> reportOf(const char* json) {
  return std::make_shared<const Report>(Report::fromJson(Json::parse(json)));
}
std::shared_ptr<ReportTemplate> templateOf(const std::string& json) {
  return std::make_shared<ReportTemplate>(ReportTemplate::fromJson(Json::parse(json)));
}

// Binds the settings controller of report r1 as an open tab would and collects its notices. The
// PATCH succeeds unless a test replaces the reply.
class ReportSettingsControllerTest : public test::GoAgentSessionTest {
 protected:
  ReportSettingsControllerTest() {
    backend_.respond("PATCH", "/go-api/reports/r1", 200, R"({"id":"r1"})");
    backend_.respond("GET", "/go-api/reports", 200, R"({"userRoles":[]})");
  }
  void open(const char* json) {
    // Unbinds the previous tab and waits until its controller is gone, so changes staged for one
    // report do not carry over when a test opens another.
    watching_ = {};
    EXPECT_TRUE(test::runLoopUntil([this] { return !container_.exists(reportSettingsControllerProvider("r1")); }));
    watching_ =
        container_.listen(reportSettingsControllerProvider("r1"), [this](const std::uint64_t*, const std::uint64_t&) {
          // Notices are taken when the controller changes and while a tab is bound. Those raised
          // after the tab has closed do not reach toasts_.
          std::vector<ScreenNotice> shown = container_.notifier(reportSettingsControllerProvider("r1")).takeNotices();
          toasts_.insert(toasts_.end(), shown.begin(), shown.end());
        });
    controller_ = &container_.notifier(reportSettingsControllerProvider("r1"));
    controller_->setReport(reportOf(json));
  }
  // Waits for the apply itself and then settles, because the checks that follow also look at the
  // messages sent to the agent and at the toasts.
  void apply() {
    test::runUntilComplete(controller_->applyChanges(), std::chrono::seconds(20));
    settle();
  }
  // Returns the body of the first PATCH, or a null value if there was none, so a missing request
  // shows up as a failed comparison.
  [[nodiscard]] Json patchBody() const {
    for (const auto& request : backend_.requests()) {
      if (request.method == "PATCH") return Json::parse(request.body);
    }
    return nullptr;
  }
  // The counter starts at 0 in each test and goes up by one after a successful write, so it also
  // tells whether a failed write was wrongly announced.
  [[nodiscard]] int version() { return container_.read(reportsVersionProvider); }

  ReportSettingsController* controller_ = nullptr;
  platform::ProviderSubscription watching_;
  std::vector<ScreenNotice> toasts_;
  // Bound apart from the tab, so the counter can still be read after a test has closed the tab.
  platform::ProviderSubscription keepVersion_ =
      container_.listen(reportsVersionProvider, [](const int*, const int&) {});
};

// Staging is measured against the report's own values. Choosing what the report already has clears
// that part, whether or not another value was staged before.
TEST_F(ReportSettingsControllerTest, StagingTheCurrentValueAgainLeavesNothingPending) {
  open(kHtmlWithLogo);
  controller_->stageLogo("logo-1");
  EXPECT_FALSE(controller_->hasPendingChanges());
  controller_->stageLogo("logo-2");
  EXPECT_EQ(controller_->pendingSummary(), "Change brand logo");
  controller_->stageLogo("logo-1");
  EXPECT_FALSE(controller_->hasPendingChanges()) << "staging the current logo again drops the logo part";
  // The report holds its style as the name "classic" and no template id, so the id "t1" plays no
  // part in the comparison.
  controller_->stageTemplate(templateOf(R"({"id":"t1","name":"classic"})"));
  EXPECT_FALSE(controller_->hasPendingChanges()) << "templates compare by name with the report's style";
  open(kHtmlPlain);
  // An empty choice equals the absence of a logo, so there is nothing to remove.
  controller_->stageLogo(std::nullopt);
  EXPECT_FALSE(controller_->hasPendingChanges()) << "None on a report without a logo";
}

// The template part comes first, then the logo part, with a dot between them. An HTML report is
// told that the assistant will rewrite its presentation, while a Markdown report just names the
// new template.
TEST_F(ReportSettingsControllerTest, TheSummaryJoinsTheTemplateAndTheLogoParts) {
  open(kHtmlWithLogo);
  controller_->stageTemplate(templateOf(R"({"id":"t2","name":"modern","title":"Modern"})"));
  controller_->stageLogo(std::nullopt);
  EXPECT_EQ(controller_->pendingSummary(),
            "Restyle to \"Modern\" \u2014 the assistant rewrites the presentation; your content stays  \u00b7  "
            "Remove the brand logo");
  open(kMarkdown);
  // This template has no title, so the summary falls back to its name in lower case.
  controller_->stageTemplate(templateOf(R"({"id":"t2","name":"modern"})"));
  controller_->stageLogo("logo-3");
  EXPECT_EQ(controller_->pendingSummary(), "Report template \u2192 \"modern\"  \u00b7  Change brand logo");
  controller_->discardChanges();
  EXPECT_FALSE(controller_->hasPendingChanges());
}

// Both reports share the session of r1, which is streaming throughout. An HTML apply may hand work
// to that agent and has to wait; a Markdown apply sends it no message and can go ahead.
TEST_F(ReportSettingsControllerTest, AnHtmlReportWaitsForItsStreamingAgentAndMarkdownDoesNot) {
  container_.notifier(goAgentSessionControllerProvider("report:r1"))
      .setState(container_.read(goAgentSessionControllerProvider("report:r1")).copyWith({.isStreaming = true}));
  open(kHtmlPlain);
  controller_->stageLogo("logo-2");
  EXPECT_TRUE(controller_->isAgentBusy());
  EXPECT_FALSE(controller_->canApply());
  // Calls apply although canApply() is false, to show that the controller itself refuses and does
  // not depend on a disabled button.
  apply();
  EXPECT_EQ(backend_.requestCount("PATCH", "/go-api/reports/r1"), 0U);
  open(kMarkdown);
  controller_->stageLogo("logo-2");
  EXPECT_FALSE(controller_->isAgentBusy());
  EXPECT_TRUE(controller_->canApply());
}

TEST_F(ReportSettingsControllerTest, RemovingTheLogoOfAnHtmlReportClearsItAndAsksTheAgentToRemoveIt) {
  open(kHtmlWithLogo);
  controller_->stageLogo(std::nullopt);
  apply();
  // Removal is sent as an empty string. Leaving the key out would not tell the server to change
  // anything.
  EXPECT_EQ(patchBody(), (Json{{"brandLogoId", ""}}));
  EXPECT_EQ(version(), 1);
  // Removing the stored logo leaves its image reference in the body, so exactly one message asks
  // the agent to take it out.
  const std::vector<Json> sent = agent_.bodies("POST", "s1", "/messages");
  ASSERT_EQ(sent.size(), 1U);
  EXPECT_EQ(sent[0]["metadata"]["message_subtype"], "hidden_continue");
  EXPECT_EQ(container_.read(reportDocumentTaskProvider("r1")), ReportDocumentTask{"Removing brand logo"});
  EXPECT_EQ(
      toasts_,
      (std::vector<ScreenNotice>{{UserNotificationSeverity::success, "Asking the assistant to update the report."}}));
  EXPECT_FALSE(controller_->hasPendingChanges());
}

// The template also has a render template and metadata, but neither is in the expected PATCH: for
// an HTML report the agent restyles the body instead. No logo was staged, so the template's own
// one, logo-9, is used.
TEST_F(ReportSettingsControllerTest, AStyleForAnHtmlReportSendsTheStyleOnlyAndBringsTheTemplateLogo) {
  open(kHtmlPlain);
  controller_->stageTemplate(templateOf(R"({"id":"t2","name":"modern","title":"Modern","renderTemplate":"x",)"
                                        R"("brandLogo":{"id":"logo-9"},"metadata":{"B":"b"}})"));
  apply();
  EXPECT_EQ(patchBody(), (Json{{"reportStyle", "modern"}, {"brandLogoId", "logo-9"}}));
  // The task label uses the template's title, not its name. It says "Adding" because the report
  // had no logo before.
  EXPECT_EQ(container_.read(reportDocumentTaskProvider("r1")),
            ReportDocumentTask{"Applying style: Modern \u00b7 Adding brand logo"});
}

// The body names logo-1, yet changing to logo-2 needs no rewrite: any logo reference in the body
// is enough. So no message goes to the agent, and the toast reports a finished update instead of a
// request.
TEST_F(ReportSettingsControllerTest, AnHtmlReportThatAlreadyReferencesTheLogoOnlyChangesTheServerValue) {
  open(kHtmlWithLogo);
  controller_->stageLogo("logo-2");
  apply();
  EXPECT_EQ(patchBody(), (Json{{"brandLogoId", "logo-2"}}));
  EXPECT_TRUE(agent_.bodies("POST", "s1", "/messages").empty());
  EXPECT_EQ(toasts_, (std::vector<ScreenNotice>{{UserNotificationSeverity::success, "Report appearance updated."}}));
}

// A Markdown report is drawn from its stored fields, so the template's render fields go into the
// PATCH and the agent is not asked.
TEST_F(ReportSettingsControllerTest, AMarkdownReportGetsTheRenderFieldsAndTheMergedMetadata) {
  open(kMarkdown);
  controller_->stageTemplate(templateOf(R"({"id":"t2","name":"modern","renderTemplate":"rt","renderTheme":"{}",)"
                                        R"("metadata":{"A":"theirs","B":" added "}})"));
  apply();
  // The template has no layout, and that is sent as an empty string, not left out. In the metadata
  // the report's own A wins over "theirs" and is trimmed to "mine", B is added trimmed, and the
  // number C and the blank D are dropped.
  const Json expected = {{"reportStyle", "modern"},
                         {"renderTemplate", "rt"},
                         {"renderTheme", "{}"},
                         {"renderLayout", ""},
                         {"metadata", {{"A", "mine"}, {"B", "added"}}}};
  EXPECT_EQ(patchBody(), expected);
  EXPECT_TRUE(agent_.bodies("POST", "s1", "/messages").empty());
  EXPECT_EQ(toasts_, (std::vector<ScreenNotice>{{UserNotificationSeverity::success, "Report appearance updated."}}));
}

TEST_F(ReportSettingsControllerTest, ATemplateThatAddsNoKeySendsNoMetadata) {
  const Report report = Report::fromJson(Json::parse(kMarkdown));
  // A is already in the report, E is blank and F is a number, so the template adds nothing and
  // there is no metadata to send.
  EXPECT_EQ(mergedTemplateMetadata(report, *templateOf(R"({"metadata":{"A":"x","E":" ","F":1}})")), std::nullopt);
  // D exists in the report but is blank, so the template may fill it. The result carries the
  // report's usable keys as well, because it is the complete metadata and not just the additions.
  EXPECT_EQ(mergedTemplateMetadata(report, *templateOf(R"({"metadata":{"D":"filled"}})")),
            (Json{{"A", "mine"}, {"D", "filled"}}))
      << "a blank value of the report counts as missing";
}

// After a refusal the logo is still staged and applying is off again, so the user can try once
// more. The counter stays at 0 and the agent hears nothing, which shows that both steps wait for
// the PATCH to succeed.
TEST_F(ReportSettingsControllerTest, AFailedApplyKeepsTheStagingAndToastsTheError) {
  backend_.respond("PATCH", "/go-api/reports/r1", 422, R"({"message":"Bad style"})");
  open(kHtmlPlain);
  controller_->stageLogo("logo-2");
  apply();
  EXPECT_TRUE(controller_->hasPendingChanges());
  EXPECT_FALSE(controller_->state().applying);
  ASSERT_EQ(toasts_.size(), 1U);
  EXPECT_EQ(toasts_[0].severity, UserNotificationSeverity::error);
  EXPECT_TRUE(toasts_[0].text.starts_with("Failed to apply changes: ")) << toasts_[0].text;
  EXPECT_EQ(version(), 0);
  EXPECT_TRUE(agent_.bodies("POST", "s1", "/messages").empty());
}

TEST_F(ReportSettingsControllerTest, ATabClosedDuringApplyStillFinishesTheApply) {
  test::FakeHold hold;
  backend_.script("PATCH", "/go-api/reports/r1",
                  {test::FakeResponse{.status = 200, .body = R"({"id":"r1"})", .hold = hold}});
  open(kHtmlPlain);
  controller_->stageLogo("logo-2");
  platform::Future<void> applying = controller_->applyChanges();
  // Waits until the PATCH is in flight, so that the tab closes in the middle of the apply and not
  // before it has begun.
  test::runLoopUntil([&hold] { return hold.held() == 1; });
  // Closes the tab: the binding goes, and the borrowed pointer is cleared with it.
  watching_ = {};
  controller_ = nullptr;
  test::runPendingEvents();
  EXPECT_TRUE(container_.exists(reportSettingsControllerProvider("r1"))) << "the apply holds the tab's controller";
  hold.release();
  // The steps after the reply still run without a tab, which the raised counter below confirms.
  test::runUntilComplete(std::move(applying), std::chrono::seconds(20));
  settle();
  EXPECT_EQ(backend_.requestCount("PATCH", "/go-api/reports/r1"), 1U);
  EXPECT_EQ(version(), 1);
  EXPECT_TRUE(toasts_.empty()) << "its outcome goes with the controller, unseen, when no tab is bound";
  // Once the apply has ended nothing holds the controller any more, so the container lets it go.
  EXPECT_TRUE(test::runLoopUntil([this] { return !container_.exists(reportSettingsControllerProvider("r1")); }));
}

TEST_F(ReportSettingsControllerTest, TemplatesGroupBySourceInTheFixedOrderThenByAppearance) {
  // The input order is mixed on purpose. A blank scope is grouped as "system" and comes first, and
  // a scope outside the known ones, "partner", goes to the end.
  const std::vector<std::shared_ptr<ReportTemplate>> templates = {
      templateOf(R"({"id":"u","scope":"user"})"), templateOf(R"({"id":"s","scope":""})"),
      templateOf(R"({"id":"t","scope":"team"})"), templateOf(R"({"id":"c","scope":"company"})"),
      templateOf(R"({"id":"p","scope":"partner"})")};
  std::vector<std::string> scopes;
  for (const ReportTemplateGroup& group : groupTemplatesBySource(templates)) scopes.push_back(group.scope);
  EXPECT_EQ(scopes, (std::vector<std::string>{"system", "company", "user", "team", "partner"}));
  std::vector<std::string> labels;
  // The label function is called directly here and turns a blank scope into "Other", although
  // grouping would already have made it "system". An unknown scope is shown with a capital first
  // letter.
  for (const char* scope : {"system", "company", "user", "", "partner"})
    labels.push_back(reportTemplateSourceLabel(scope));
  EXPECT_EQ(labels, (std::vector<std::string>{"System", "Company", "Personal", "Other", "Partner"}));
}

TEST_F(ReportSettingsControllerTest, SwatchesParseCssColoursAndFallBackOneByOne) {
  struct Case {
    const char* theme;
    std::vector<std::uint32_t> colors;
  };
  // Each row expects primary, secondary and accent as alpha, red, green, blue. "#abc" doubles its
  // digits and becomes opaque, 0xFFAABBCC; eight digits are read with alpha first; spaces around a
  // value are ignored. Four digits, colour names, rgb() and bad digits each fall back to the
  // default of that one colour, and text that is not JSON gives all three defaults. The `json`
  // delimiter is needed because `)"` occurs inside that string.
  const std::vector<Case> cases = {
      {R"({"primary":"#abc"})", {0xFFAABBCC, 0xFF16324F, 0xFFC9973E}},
      {R"({"primary":"#80FF0000","secondary":" #102030 "})", {0x80FF0000, 0xFF102030, 0xFFC9973E}},
      {R"json({"primary":"#abcd","secondary":"red","accent":"rgb(1,2,3)"})json", {0xFF176B63, 0xFF16324F, 0xFFC9973E}},
      {"not json", {0xFF176B63, 0xFF16324F, 0xFFC9973E}},
      {"", {0xFF176B63, 0xFF16324F, 0xFFC9973E}},
      {R"({"primary":"#zzz"})", {0xFF176B63, 0xFF16324F, 0xFFC9973E}},
  };
  for (const Case& row : cases) EXPECT_EQ(parseSwatchColors(row.theme), row.colors) << row.theme;
}

TEST_F(ReportSettingsControllerTest, TheAssessmentListLeavesOutTheAttachedOneAndMatchesNamesInAnyCase) {
  const auto assessment = [](const char* json) {
    return std::make_shared<Assessment>(Assessment::fromJson(Json::parse(json)));
  };
  // The third assessment has no name, which tests how a search treats a missing one.
  const std::vector<std::shared_ptr<Assessment>> all = {assessment(R"({"id":"a1","name":"Roof Leak"})"),
                                                        assessment(R"({"id":"a2","name":"Kitchen"})"),
                                                        assessment(R"({"id":"a3"})")};
  const auto ids = [&all](const char* report, const char* query) {
    std::vector<std::string> result;
    for (const auto& item : attachableAssessments(all, Report::fromJson(Json::parse(report)), query))
      result.push_back(item->id.value_or(""));
    return result;
  };
  // A query of blanks counts as no query, so everything is listed.
  EXPECT_EQ(ids(R"({"id":"r1"})", "   "), (std::vector<std::string>{"a1", "a2", "a3"}));
  EXPECT_EQ(ids(R"({"id":"r1","assessment":{"id":"a1"}})", ""), (std::vector<std::string>{"a2", "a3"}));
  EXPECT_EQ(ids(R"({"id":"r1"})", " rOOF "), (std::vector<std::string>{"a1"}));
  // The query equals the id a3, which shows that ids are not searched.
  EXPECT_EQ(ids(R"({"id":"r1"})", "a3"), std::vector<std::string>{}) << "an unnamed one matches only no query";
  EXPECT_EQ(
      detachAssessmentQuestion(Report::fromJson(Json::parse(R"({"id":"r1","assessment":{"id":"a1","name":"Roof"}})"))),
      "Remove the link to \"Roof\"? The report will become standalone.");
}

TEST_F(ReportSettingsControllerTest, AttachingReplacesTheLinkInOneCallAndBumpsTheCounter) {
  backend_.respond("POST", "/go-api/reports/r1/assessment", 200, R"({"id":"r1"})");
  // Makes a detach fail. That serves the second half of the test, and it would also spoil an
  // attach that first removed the old link.
  backend_.respond("DELETE", "/go-api/reports/r1/assessment", 422, R"({"message":"nope"})");
  open(R"({"id":"r1","assessment":{"id":"a1"}})");
  test::runUntilComplete(
      controller_->attachAssessment(std::make_shared<Assessment>(Assessment::fromJson(Json::parse(R"({"id":"a2"})")))));
  settle();
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/reports/r1/assessment"), 0U);
  for (const auto& request : backend_.requests()) {
    if (request.method == "POST") {
      EXPECT_EQ(Json::parse(request.body), (Json{{"assessment", {{"id", "a2"}}}}));
    }
  }
  // One attach raises the counter once, although it replaced an existing link.
  EXPECT_EQ(version(), 1);
  EXPECT_EQ(toasts_, (std::vector<ScreenNotice>{{UserNotificationSeverity::success, "Assessment attached."}}));
  // The refused detach leaves the counter at 1, adds a second toast and clears the busy flag, so
  // the link can be changed again.
  test::runUntilComplete(controller_->detachAssessment());
  settle();
  EXPECT_EQ(version(), 1);
  ASSERT_EQ(toasts_.size(), 2U);
  EXPECT_TRUE(toasts_[1].text.starts_with("Failed to detach assessment: ")) << toasts_[1].text;
  EXPECT_FALSE(controller_->state().assessmentBusy);
}

}  // namespace
}  // namespace tessarel
