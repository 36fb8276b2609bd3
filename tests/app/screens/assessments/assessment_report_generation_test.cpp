// Starting an agent-written report against the fake backend and the fake agent service, without a window: the draft
// it creates, the chat panel it restores and the hidden instruction it sends.

#include "app/screens/assessments/assessment_report_generation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/reports/default_brand_logo_id.h"
#include "app/services/api/report_template.h"
#include "app/services/api/reports_api.h"
#include "platform/state/state_error.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/shared/src/widgets/listing_brand_logo_service.h"
#include "tests/support/fake_agent_service.h"

namespace tessarel {
namespace {

// The id a1 in this path is the one the fixture registers the chat adapter under, opens the
// session for and passes to the start. Change it in all of those places together, or the canned
// answer no longer matches the request.
constexpr const char* kCreatePath = "/go-api/assessments/a1/reports";

std::shared_ptr<ReportStyle> insuranceStyle() {
  auto style = std::make_shared<ReportStyle>();
  style->name = "insurance";
  style->renderTemplate = "classic";
  return style;
}

// Every value differs from the ones in insuranceStyle, so an assertion on the request body shows
// which of the two supplied a field.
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

class AssessmentReportGenerationTest : public test::ProvidersTest {
 protected:
  AssessmentReportGenerationTest() {
    clock_.setAutoAdvance(false);
    // The tests keep filling logos or failure through logos_ after this point, so they must do it
    // before calling start.
    container_.notifier(brandLogoServiceProvider).setState(logos_);
    container_.read(chatAdapterRegistryProvider)->registerAdapter("a1", std::make_shared<test::TestChatAdapter>());
    // Default answer for a successful draft. The id r-new comes back as the report's id and again
    // inside the expected prompt. A test that needs another outcome answers the same path again.
    backend_.respond("POST", kCreatePath, 200, R"({"id":"r-new","contentFormat":"HTML"})");
  }

  GoAgentSessionController& session() { return container_.notifier(goAgentSessionControllerProvider("a1")); }
  // Left out of the constructor so that a test can start a report while the session has not been
  // initialised.
  void startSession() {
    test::runUntilComplete(session().initSession());
    settle();
  }
  // Runs the default GLib context until nothing is pending, three times over, because work
  // finished in one round can queue more. The future from start can complete before the
  // instruction reaches the agent, so call this before reading messages().
  static void settle() {
    for (int round = 0; round < 3; ++round) test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  platform::Future<std::shared_ptr<Report>> start(ReportGenerationOptions options) {
    return startAssessmentReportGeneration(container_, std::make_shared<Assessment>("a1"), std::move(options));
  }
  // Parses the first draft request and gives null if there was none. Checks that a key is absent
  // therefore mean something only once the start is known to have returned a report.
  [[nodiscard]] Json createdBody() const {
    for (const test::FakeRequest& request : backend_.requests()) {
      if (request.method == "POST" && request.path == kCreatePath) return Json::parse(request.body);
    }
    return nullptr;
  }
  [[nodiscard]] std::vector<Json> messages() const { return agent_.bodies("POST", "s1", "/messages"); }

  std::shared_ptr<test::ListingBrandLogoService> logos_ = std::make_shared<test::ListingBrandLogoService>();
  // Built on backend_ from the base class, which is constructed before this member.
  test::FakeAgentService agent_{backend_};
};

TEST_F(AssessmentReportGenerationTest, ADraftWithTheStyleAndTheFirstLogoIsWrittenByTheAgentFromAHiddenInstruction) {
  logos_->logos = {logo("logo-1"), logo("logo-2"), logo("logo-3")};
  startSession();
  // Minimized beforehand, so the later check that it is not minimized proves that the start
  // restored the panel.
  container_.notifier(floatingChatPanelControllerProvider).setMinimized(true, {});
  // Kept as a named value because start takes its own copy, and the same options are needed below
  // to compute the expected hideItems and prompt.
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
  EXPECT_EQ(body["hideItems"], options.lineItemOptions.mergeIntoHideItems());
  EXPECT_FALSE(container_.read(floatingChatPanelControllerProvider).isMinimized);

  settle();
  const std::vector<Json> sent = messages();
  ASSERT_EQ(sent.size(), 1U);
  // The prompt carries the new report's id, so the draft has to be created before the instruction
  // can be written.
  EXPECT_EQ(sent[0]["content"], options.toPrompt("a1", "r-new"));
  EXPECT_EQ(sent[0]["metadata"]["message_subtype"], "hidden_continue");
}

TEST_F(AssessmentReportGenerationTest, ATemplateWinsOverTheStyleAndNoSavedLogoSendsNone) {
  startSession();
  // Both are set on purpose: reportStyle must become roof, the template's name, and not insurance.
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

TEST_F(AssessmentReportGenerationTest, AFailingLogoListOnlyLeavesTheLogoOut) {
  logos_->failure = std::make_exception_ptr(std::runtime_error("offline"));
  startSession();
  ASSERT_NE(test::runUntilComplete(start({})), nullptr);
  EXPECT_FALSE(createdBody().contains("brandLogoId"));
  // The start still returns a report, and the logo error surfaces only as a warning that holds its
  // text.
  EXPECT_NE(lastRecordMatching({.level = "warn", .startsWith = kDefaultBrandLogoFailedLog, .holds = {"offline"}}),
            nullptr);
}

TEST_F(AssessmentReportGenerationTest, NoDraftFailsWithTheStateErrorAndSendsNothing) {
  // Replaces the success answer set up by the fixture.
  backend_.respond("POST", kCreatePath, 500, R"({"message":"down"})");
  startSession();
  // A plain try block, since the message is checked as well as the type. ADD_FAILURE catches the
  // case where nothing is thrown.
  try {
    test::runUntilComplete(start({}));
    ADD_FAILURE() << "the start did not fail";
  } catch (const platform::StateError& error) {
    EXPECT_STREQ(error.what(), "Could not create the report draft");
  }
  // Gives a late message time to arrive, otherwise the empty list would prove little.
  settle();
  EXPECT_TRUE(messages().empty());
}

TEST_F(AssessmentReportGenerationTest, ASessionThatNeverStartedFailsTheStartAndTheDraftStays) {
  EXPECT_THROW(test::runUntilComplete(start({})), platform::StateError);
  // One request shows that the draft is posted before the missing session makes the start fail,
  // and that it is not posted again.
  EXPECT_EQ(backend_.requestCount("POST", kCreatePath), 1U);
}

}  // namespace
}  // namespace tessarel
