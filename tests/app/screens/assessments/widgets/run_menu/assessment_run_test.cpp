/*
 * Checks what startAssessmentRun posts, what it tells the user and what becomes of the stored
 * delivery choice, with the fake backend at one end and a recording reporter at the other. A test
 * sets the replies, the choice and the panel's state, calls start(), and runs the loop until the
 * future completes. It then compares the recorded texts, the last request body and the providers'
 * state. The reporter's flags stand for the view, so changing them before or during a run plays a
 * view that has gone.
 */
#include "app/screens/assessments/widgets/run_menu/assessment_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/services/providers/agent_operations_controller.h"
#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

constexpr const char* kRunPath = "/go-api/assessment/a1/run";
constexpr const char* kFilesPath = "/go-api/assessments/a1/files";

// What the run showed, in order: "info: ...", "error: ...", "dialog: ...".
class RecordingReporter : public AssessmentRunReporter {
 public:
  bool isShown() const override { return shown; }
  bool hasNavigator() const override { return navigator; }
  void showInfoToast(const std::string& message) override { shownTexts.push_back("info: " + message); }
  void showErrorToast(const std::string& message) override { shownTexts.push_back("error: " + message); }
  // The future is ready at once, as if the dialog had been closed immediately, so a run that
  // awaits it can still finish under runUntilComplete.
  platform::Future<void> showErrorDialog(std::string message) override {
    shownTexts.push_back("dialog: " + message);
    return platform::Future<void>::ready();
  }

  bool shown = true;
  bool navigator = true;
  std::vector<std::string> shownTexts;
};

class AssessmentRunTest : public test::ProvidersTest {
 protected:
  // No file is waiting for the index by default. A test that needs one registers another reply for
  // the same path, which then takes the place of this one.
  AssessmentRunTest() { backend_.respond("GET", kFilesPath, 200, R"({"images":[],"files":[]})"); }

  void choose(ChatDeliverySelection selection) {
    container_.notifier(chatDeliverySelectionControllerProvider("a1")).select(std::move(selection));
  }
  [[nodiscard]] std::optional<ChatDeliverySelection> choice() {
    return container_.read(chatDeliverySelectionControllerProvider("a1"));
  }
  platform::Future<void> start(std::optional<std::string> prompt = std::nullopt) {
    return startAssessmentRun(container_, reporter_, "a1", "DAMAGEASSESSMENT", std::move(prompt));
  }
  // Reads the last request of any kind, so call it only when the run's POST is the latest thing
  // sent. There has to be at least one request.
  [[nodiscard]] Json sentBody() const { return Json::parse(backend_.requests().back().body); }

  // Shared with the run, so a test can change the flags while the run is in progress and still
  // read the texts afterwards.
  std::shared_ptr<RecordingReporter> reporter_ = std::make_shared<RecordingReporter>();
};

TEST_F(AssessmentRunTest, AStartedRunToastsClearsTheChoiceAndRestoresTheMinimisedPanel) {
  backend_.respond("POST", kRunPath, 200, R"({"session_id":"s1"})");
  // Minimised beforehand, so that the check of isMinimized below shows a change made by the run
  // and not the panel's initial state.
  container_.notifier(floatingChatPanelControllerProvider).setMinimized(true, {});
  test::runUntilComplete(start("Look at the roof"));
  EXPECT_EQ(reporter_->shownTexts, (std::vector<std::string>{"info: Analysis started in chat"}));
  EXPECT_EQ(sentBody()["customPrompt"], "Look at the roof");
  EXPECT_EQ(sentBody()["category"], "DAMAGEASSESSMENT");
  EXPECT_FALSE(container_.read(floatingChatPanelControllerProvider).isMinimized);
  EXPECT_EQ(choice(), std::nullopt);
}

// An empty prompt counts as none: the key is absent from the body, not sent as an empty string.
TEST_F(AssessmentRunTest, AnEmptyPromptSendsNoCustomPrompt) {
  backend_.respond("POST", kRunPath, 200, R"({"session_id":"s1"})");
  test::runUntilComplete(start(""));
  EXPECT_FALSE(sentBody().contains("customPrompt"));
}

struct QueuedCase {
  const char* label;
  ChatDeliverySelection selection;
  std::string toast;
};

// googletest finds this by argument-dependent lookup and prints the label for a failing case;
// without it the parameter would be shown as raw bytes.
void PrintTo(const QueuedCase& c, std::ostream* os) { *os << c.label; }

class AssessmentRunQueuedTest : public AssessmentRunTest, public testing::WithParamInterface<QueuedCase> {};

TEST_P(AssessmentRunQueuedTest, AScheduledRunSaysWhenItGoes) {
  backend_.respond("POST", kRunPath, 200, R"({"session_id":"s1","trigger_id":"t1"})");
  // The choice has to be stored before start(), and it must be gone afterwards, so that it applies
  // to this one run only.
  choose(GetParam().selection);
  test::runUntilComplete(start());
  EXPECT_EQ(reporter_->shownTexts, (std::vector<std::string>{"info: " + GetParam().toast}));
  EXPECT_EQ(choice(), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Deliveries, AssessmentRunQueuedTest,
                         testing::Values(QueuedCase{"a delay", ChatDeliveryDelay{{15, AgentTriggerDelayUnit::minutes}},
                                                    "Analysis queued — it will run in 15 minutes"}));

// Nothing is chosen here. One file with the status QUEUED is enough for the run to be sent with a
// trigger on the index.
TEST_F(AssessmentRunTest, AFileStillIndexingQueuesTheRunBehindTheIndex) {
  backend_.respond("GET", kFilesPath, 200, R"({"images":[],"files":[{"id":"f1","status":"QUEUED"}]})");
  backend_.respond("POST", kRunPath, 200, R"({"session_id":"s1","trigger_id":"t1"})");
  test::runUntilComplete(start());
  EXPECT_EQ(reporter_->shownTexts,
            (std::vector<std::string>{"info: Analysis queued — it will run once every file has finished indexing"}));
  EXPECT_EQ(sentBody()["trigger"]["type"], "assessment_file_index_finished");
}

TEST_F(AssessmentRunTest, AFailureShowsTheDialogAndKeepsTheChoice) {
  backend_.respond("POST", kRunPath, 409, R"({"detail":"A run is under way"})");
  // Stored first, so that a choice kept after the failure can be told from one that was never
  // made. The dialog's text joins the reply's detail with its status: 409 becomes HTTP_409.
  choose(ChatDeliveryDelay{{15, AgentTriggerDelayUnit::minutes}});
  test::runUntilComplete(start());
  EXPECT_EQ(reporter_->shownTexts, (std::vector<std::string>{"dialog: ApiError: A run is under way (code: HTTP_409)"}))
      << "the error's text form holds none of the three patterns";
  EXPECT_NE(choice(), std::nullopt);
}

TEST_F(AssessmentRunTest, AFailureWithoutANavigatorIsAnErrorToast) {
  // Signing out is what makes this run fail, so no reply is set up for the POST. The missing
  // navigator then turns the dialog into a toast.
  container_.notifier(test::fakeAuthControllerProvider).signOut();
  reporter_->navigator = false;
  test::runUntilComplete(start());
  EXPECT_EQ(reporter_->shownTexts, (std::vector<std::string>{"error: User not authenticated"}));
}

TEST_F(AssessmentRunTest, AViewGoneDuringTheRunStillClearsTheChoiceButShowsNothing) {
  backend_.respond("POST", kRunPath, 200, R"({"session_id":"s1"})");
  container_.notifier(floatingChatPanelControllerProvider).setMinimized(true, {});
  choose(ChatDeliveryDelay{{15, AgentTriggerDelayUnit::minutes}});
  platform::Future<void> running = start();
  // The view has to go after the POST is sent but before the run has dealt with the reply, so the
  // loop runs only until the request is counted, not until the run completes.
  ASSERT_TRUE(test::runLoopUntil([&] { return backend_.requestCount("POST", kRunPath) == 1; }));
  reporter_->shown = false;
  test::runUntilComplete(running);
  EXPECT_EQ(choice(), std::nullopt);
  EXPECT_TRUE(reporter_->shownTexts.empty());
  // The same successful reply restores the panel in the first test; with the view gone the panel
  // stays as it was.
  EXPECT_TRUE(container_.read(floatingChatPanelControllerProvider).isMinimized);
}

TEST_F(AssessmentRunTest, AViewGoneBeforeTheDeliveryIsKnownStartsNothing) {
  reporter_->shown = false;
  // Waiting for the future first makes the zero below mean that the run ended without a POST, not
  // that it had yet to send one.
  test::runUntilComplete(start());
  EXPECT_EQ(backend_.requestCount("POST", kRunPath), 0U);
}

}  // namespace
}  // namespace tessarel
