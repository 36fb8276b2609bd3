// Starting an agent-written report against the fake backend and the fake agent service, without a window: the draft
// it creates, the chat panel it restores and the hidden instruction it sends, line by line.

#include "app/services/report_agent/assessment_report_generation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/services/api/reports_api.h"
#include "app/services/report_agent/default_brand_logo_id.h"
#include "platform/state/state_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/models/report_template.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/utils/split_text.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/shared/src/widgets/listing_brand_logo_service.h"
#include "tests/support/fake_agent_service.h"

namespace tessarel {
namespace {

// Both the canned reply and createdBody() look for this exact path. Its a1 is the id start() gives
// the assessment, so changing one without the other leaves the draft request unanswered and
// unfound.
constexpr const char* kCreatePath = "/go-api/assessments/a1/reports";

// The style's two values differ from those of roofTemplate(), so a test that sets both can tell
// from the request which one supplied each field.
std::shared_ptr<ReportStyle> insuranceStyle() {
  auto style = std::make_shared<ReportStyle>();
  style->name = "insurance";
  style->renderTemplate = "classic";
  return style;
}

// No title is set here. The prompt then labels the template by its name, and a test that wants the
// title used has to set one on its own copy.
std::shared_ptr<ReportTemplate> roofTemplate() {
  auto made = std::make_shared<ReportTemplate>();
  made->id = "t1";
  made->name = "roof";
  made->renderTemplate = "scope-of-works";
  return made;
}

BrandLogo logo(std::string id) {
  BrandLogo made;
  made.id = std::move(id);
  return made;
}

// Wires the logo service, a chat adapter and the draft reply into one container, then lets a test
// start a report and read back what was sent. A test fills logos_ and calls startSession() before
// start(), and calls settle() before it looks at messages().
class AssessmentReportGenerationTest : public test::ProvidersTest {
 protected:
  AssessmentReportGenerationTest() {
    clock_.setAutoAdvance(false);
    container_.notifier(brandLogoServiceProvider).setState(logos_);
    // Registered under the assessment id, the same key session() uses, so the session and its
    // adapter belong to the same chat.
    container_.read(chatAdapterRegistryProvider)->registerAdapter("a1", std::make_shared<test::TestChatAdapter>());
    // The r-new in this reply is the id the tests expect on the returned report and inside the
    // instruction sent to the agent.
    backend_.respond("POST", kCreatePath, 200, R"({"id":"r-new","contentFormat":"HTML"})");
  }

  GoAgentSessionController& session() { return container_.notifier(goAgentSessionControllerProvider("a1")); }
  // Has to run before start() for the instruction to go out. Without it the start ends in a
  // StateError, as the never-started test shows.
  void startSession() {
    test::runUntilComplete(session().initSession());
    settle();
  }
  // Runs the main loop until GLib has nothing pending, three times over, so that work queued late
  // in one round is picked up by the next. Reading messages() without it could miss a send still
  // waiting on the loop.
  static void settle() {
    for (int round = 0; round < 3; ++round) test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  // The options are taken by value, so a test can pass a named object and afterwards call toPrompt
  // on that same object to work out the expected message.
  platform::Future<std::shared_ptr<Report>> start(ReportGenerationOptions options) {
    return startAssessmentReportGeneration(container_, std::make_shared<Assessment>("a1"), std::move(options));
  }
  // Parses the body of the first draft request, or gives a null value when none was sent.
  [[nodiscard]] Json createdBody() const {
    for (const test::FakeRequest& request : backend_.requests()) {
      // The fake agent service is built on the same backend, so the method and the path are both
      // checked to pick out the draft request.
      if (request.method == "POST" && request.path == kCreatePath) return Json::parse(request.body);
    }
    return nullptr;
  }
  [[nodiscard]] std::vector<Json> messages() const { return agent_.bodies("POST", "s1", "/messages"); }

  // Shared with the provider from the constructor on, so logos or a failure set later in a test
  // body are what the code under test gets.
  std::shared_ptr<test::ListingBrandLogoService> logos_ = std::make_shared<test::ListingBrandLogoService>();
  test::FakeAgentService agent_{backend_};
};

TEST_F(AssessmentReportGenerationTest, ADraftWithTheStyleAndTheFirstLogoIsWrittenByTheAgentFromAHiddenInstruction) {
  logos_->logos = {logo("logo-1"), logo("logo-2"), logo("logo-3")};
  startSession();
  // Minimized on purpose, so that the check further down proves the start restored the panel and
  // did not merely find it open.
  container_.notifier(floatingChatPanelControllerProvider).setMinimized(true, {});
  ReportGenerationOptions options{.style = insuranceStyle()};
  const std::shared_ptr<Report> report = test::runUntilComplete(start(options));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->id, "r-new");

  const Json body = createdBody();
  EXPECT_EQ(body["reportStyle"], "insurance");
  EXPECT_EQ(body["renderTemplate"], "classic");
  EXPECT_EQ(body["brandLogoId"], "logo-1");
  EXPECT_FALSE(body.contains("status")) << "the agent's generation sets its own";
  EXPECT_FALSE(body.contains("name"));
  EXPECT_FALSE(body.contains("templateId"));
  // The options left the line item settings at their defaults, so this compares the request with
  // what those defaults merge into.
  EXPECT_EQ(body["hideItems"], options.lineItemOptions.mergeIntoHideItems());
  EXPECT_EQ(body["contentFormat"], "HTML");
  EXPECT_FALSE(container_.read(floatingChatPanelControllerProvider).isMinimized);

  settle();
  const std::vector<Json> sent = messages();
  ASSERT_EQ(sent.size(), 1U);
  // Comparing with the prompt built for r-new shows that the id from the backend's reply, not one
  // made up earlier, reaches the agent.
  EXPECT_EQ(sent[0]["content"], options.toPrompt("a1", "r-new"));
  EXPECT_EQ(sent[0]["metadata"]["message_subtype"], "hidden_continue");
}

// With both set, the template's name replaces the style's: reportStyle becomes roof, not
// insurance, and renderTemplate becomes scope-of-works, not classic. The logo list is empty here,
// and the key is then left out of the body altogether.
TEST_F(AssessmentReportGenerationTest, ATemplateWinsOverTheStyleAndNoSavedLogoSendsNone) {
  startSession();
  ReportGenerationOptions options{.style = insuranceStyle(), .reportTemplate = roofTemplate()};
  ASSERT_NE(test::runUntilComplete(start(options)), nullptr);
  const Json body = createdBody();
  EXPECT_EQ(body["reportStyle"], "roof");
  EXPECT_EQ(body["renderTemplate"], "scope-of-works");
  EXPECT_EQ(body["templateId"], "t1");
  EXPECT_FALSE(body.contains("brandLogoId"));
  settle();
  ASSERT_EQ(messages().size(), 1U);
  EXPECT_EQ(messages()[0]["content"], options.toPrompt("a1", "r-new"));
}

// The logo is optional to the start: the exception from the list ends up in a warning, and the
// draft is still created.
TEST_F(AssessmentReportGenerationTest, AFailingLogoListOnlyLeavesTheLogoOut) {
  logos_->failure = std::make_exception_ptr(std::runtime_error("offline"));
  startSession();
  ASSERT_NE(test::runUntilComplete(start({})), nullptr);
  EXPECT_FALSE(createdBody().contains("brandLogoId"));
  // Matches the start of the log line and the exception's own text, so a warning that dropped the
  // cause would fail the test.
  EXPECT_NE(lastRecordMatching({.level = "warn", .startsWith = kDefaultBrandLogoFailedLog, .holds = {"offline"}}),
            nullptr);
}

TEST_F(AssessmentReportGenerationTest, NoDraftFailsWithTheStateErrorAndSendsNothing) {
  // Takes the place of the successful reply the constructor set for the same path.
  backend_.respond("POST", kCreatePath, 500, R"({"message":"down"})");
  startSession();
  try {
    test::runUntilComplete(start({}));
    // Reached only when nothing was thrown. An exception of another type is not caught below and
    // fails the test through the framework.
    ADD_FAILURE() << "the start did not fail";
  } catch (const platform::StateError& error) {
    // The error carries a fixed text; the backend's own word, down, does not appear in it.
    EXPECT_STREQ(error.what(), "Could not create the report draft");
  }
  // Draining the loop first makes the empty list below mean that nothing was sent, not that the
  // test looked too early.
  settle();
  EXPECT_TRUE(messages().empty());
}

// startSession() is left out. The one recorded request shows that the draft is posted before the
// missing session makes the start fail.
TEST_F(AssessmentReportGenerationTest, ASessionThatNeverStartedFailsTheStartAndTheDraftStays) {
  EXPECT_THROW(test::runUntilComplete(start({})), platform::StateError);
  EXPECT_EQ(backend_.requestCount("POST", kCreatePath), 1U);
}

// The fallback works field by field. A template with only an id still sends that id as templateId,
// while the style fills in reportStyle and renderTemplate.
TEST_F(AssessmentReportGenerationTest, ATemplateWithoutARenderTemplateOrNameKeepsTheStylesValues) {
  startSession();
  auto bare = std::make_shared<ReportTemplate>();
  bare->id = "t2";
  ReportGenerationOptions options{.style = insuranceStyle(), .reportTemplate = bare};
  ASSERT_NE(test::runUntilComplete(start(options)), nullptr);
  const Json body = createdBody();
  EXPECT_EQ(body["reportStyle"], "insurance");
  EXPECT_EQ(body["renderTemplate"], "classic");
  EXPECT_EQ(body["templateId"], "t2");
}

// Copies each piece into its own string, so the result does not depend on the text it was cut
// from. Blank lines are kept as empty entries, which the expected lists rely on.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::string_view line : splitText(text, '\n')) lines.emplace_back(line);
  return lines;
}

// Shared by both prompt tests, because the two variants ask for the title in the same words and
// differ only in the sentence around it.
const std::string kTitleSentence =
    "a concise descriptive title for this specific report \u2014 the work and its subject, not the word "
    "\"Report\" alone and not a copy of the assessment name (e.g. 'Roof Replacement \u2014 14 Harbour Street')";

TEST(ReportGenerationPromptTest, WithoutATemplateTheDraftIsWrittenWholeAndTheScheduleEmbedded) {
  // One entry per line of the prompt, seven in all. Adjacent literals join into one entry and only
  // a comma ends it, so a lost comma would merge two lines and fail the size check.
  const std::vector<std::string> expected = {
      "Generate the assessment report by updating the existing HTML draft with report UID `r9`.",
      "Call `get_report` first and verify its `content_format` is `HTML`. Then call `update_report` with "
      "`report_uid` set to `r9`, `content_format` set to `HTML`, and the complete well-formed HTML fragment in "
      "`report_content`.",
      "Set `name` in that same `update_report` call to " + kTitleSentence +
          ". The draft has no name yet, so without it the report shows the assessment's own name.",
      "Never call `create_report`, never create another report, and never send Markdown `sections`, "
      "`rendered_markdown`, `report_style`, or `render_template` fields.",
      "Assessment UID: `a1`.",
      "",
      "Place exactly one `{{LINE_ITEMS}}` marker where the structured assessment schedule belongs in "
      "`report_content`, then call `embed_report_schedule` with `report_uid` set to `r9` and `depth` set to `all`. "
      "The schedule display policy is already persisted on the draft; do not change it, and omit `hide_items` from "
      "`update_report`.",
  };
  const std::vector<std::string> lines =
      linesOf(ReportGenerationOptions{.style = insuranceStyle()}.toPrompt("a1", "r9"));
  // Stops the test on a different line count, since the loop below indexes both lists with the
  // same number. The failure message counts lines from one.
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t index = 0; index < lines.size(); ++index) EXPECT_EQ(lines[index], expected[index]) << index + 1;
}

// Runs the same expectation twice: an untitled template is labelled roof, its name, and a titled
// one Roof survey, its title.
TEST(ReportGenerationPromptTest, WithATemplateTheCloneIsEditedInPlaceAndATitlelessTemplateGoesByItsName) {
  // The label is the only part that varies; it lands in the parentheses of the second line.
  const auto expected = [](const std::string& label) {
    return std::vector<std::string>{
        "Generate the assessment report by editing the existing HTML draft with report UID `r9`.",
        "The draft is an exact clone of saved report template `t1` (" + label +
            "). Call `get_report_template` with that template id to read its sections and style guide, then call "
            "`read_report` for the cloned HTML.",
        "",
        "Preserve the template's stylesheet, page wrappers, hierarchy, geometry, `brand-logo:` image references, "
        "fixed terms and disclosure blocks, and source-snippet elements. Replace only neutral sample evidence with "
        "current assessment evidence using the smallest atomic `edit_report` operations. Never call "
        "`create_report`, and never replace the complete body through `update_report.report_content`.",
        "Assessment UID: `a1`.",
        "",
        "The draft has no name yet, so it currently shows the assessment's own name. Name it: call `update_report` "
        "with `report_uid` set to `r9` and only the `name` field set to " +
            kTitleSentence + ". Send `name` on its own; do not send `report_content` in that call.",
        "",
        "Replace the existing `data-template-slot=\"schedule\"` sample with the assessment schedule by calling "
        "`embed_report_schedule` with `report_uid` set to `r9` and `depth` set to `all`. The schedule display policy "
        "is already persisted on the draft; do not change it. Re-read the completed report and verify no neutral "
        "sample values remain while the template presentation, logo reference, terms, and disclosures remain "
        "intact.",
    };
  };
  // Each call to roofTemplate() makes a new object, so this title does not leak into the untitled
  // case in the loop.
  auto titled = roofTemplate();
  titled->title = "Roof survey";
  // Both pairs must have the same type to form one list, which is why the labels are spelled as
  // std::string.
  for (const auto& [chosen, label] :
       {std::pair{roofTemplate(), std::string("roof")}, std::pair{titled, std::string("Roof survey")}}) {
    SCOPED_TRACE(label);
    const std::vector<std::string> lines =
        linesOf(ReportGenerationOptions{.reportTemplate = chosen}.toPrompt("a1", "r9"));
    const std::vector<std::string> wanted = expected(label);
    ASSERT_EQ(lines.size(), wanted.size());
    for (std::size_t index = 0; index < lines.size(); ++index) EXPECT_EQ(lines[index], wanted[index]) << index + 1;
  }
}

}  // namespace
}  // namespace tessarel
