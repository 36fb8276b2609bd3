/*
 * Drives the duplicate and archive flows of an assessment card against a fake backend and records
 * what the card would have shown. The fixture turns the card's side of the flow into hooks that
 * append to one event log, while the backend keeps the requests for later inspection. A test
 * scripts the reply first, runs the flow to its end, then compares the log and the recorded
 * requests. The order in the log counts as much as its content, because the progress has to close
 * before an outcome is reported.
 */
#include "app/services/handlers/assessment_card_flows.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/assessment_controller.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/models/assessment.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

// The last segment is the id given to assessment_. The two have to change together, since copies()
// compares the whole path and would otherwise find nothing.
constexpr const char* kCopyPath = "/go-api/dgraph/duplicate-assessment/user-a/a1";

// What the card would have shown, in order.
struct Shown {
  std::vector<std::string> events;
  // Raised when the progress opens and lowered by its closer, so zero at the end means openings
  // and closings balance.
  int progressOpen = 0;
};

class AssessmentCardFlowsTest : public test::ProvidersTest {
 protected:
  AssessmentCardFlowsTest() {
    backend_.on("POST", "/go-api/assessments", [](const test::FakeRequest&) {
      return test::FakeResponse{.body = R"([{"id":"a1","status":"SUCCEEDED"}])"};
    });
  }

  // An empty answer stands for a question that was dismissed, while false is a real answer. The
  // lambdas capture the fixture and the token comes from card_, so cancelling card_ is how a test
  // takes the card away in mid-flow.
  AssessmentDuplicationHooks hooks(std::optional<bool> answer) {
    return {.askCopyLineItems = [answer] { return platform::Future<std::optional<bool>>::ready(answer); },
            .showProgress =
                [this] {
                  ++shown_.progressOpen;
                  shown_.events.push_back("progress");
                  // The closer is handed back to the flow, which has to call it. Nothing else in
                  // the fixture closes the progress.
                  return [this] {
                    --shown_.progressOpen;
                    shown_.events.push_back("closed");
                  };
                },
            .duplicated = [this] { shown_.events.push_back("duplicated"); },
            .showSuccess = [this](const std::string& text) { shown_.events.push_back("success: " + text); },
            .showError = [this](const std::string& text) { shown_.events.push_back("error: " + text); },
            .alive = card_.token()};
  }
  void duplicate(std::optional<bool> answer) {
    test::runUntilComplete(runAssessmentDuplication(providerRef(), assessment_, hooks(answer)));
  }
  // Keeps the order of arrival, so back() is the latest copy request.
  std::vector<test::FakeRequest> copies() const {
    std::vector<test::FakeRequest> found;
    for (const auto& request : backend_.requests()) {
      if (request.path == kCopyPath) found.push_back(request);
    }
    return found;
  }

  std::shared_ptr<Assessment> assessment_ = std::make_shared<Assessment>("a1");
  platform::CancellationScope card_;
  Shown shown_;
};

TEST_F(AssessmentCardFlowsTest, TheAnswerTravelsAsCopyLineItemsAndTheProgressClosesBeforeTheReport) {
  backend_.respond("POST", kCopyPath, 200, R"({"id":"a2"})");
  for (const bool copy : {false, true}) {
    SCOPED_TRACE(copy);
    // Both rounds share one fixture, so the log is cleared here. The backend's requests are not,
    // which is why the checks below read back() instead of counting.
    shown_ = {};
    duplicate(copy);
    ASSERT_FALSE(copies().empty());
    EXPECT_EQ(copies().back().body, copy ? R"({"copyLineItems":true})" : R"({"copyLineItems":false})");
    EXPECT_EQ(copies().back().headers.get("Authorization"), clientBearer());
    EXPECT_EQ(shown_.events, (std::vector<std::string>{"progress", "closed", "duplicated",
                                                       "success: Assessment duplicated successfully"}));
  }
}

TEST_F(AssessmentCardFlowsTest, NoAnswerSendsNothingAndShowsNoProgress) {
  duplicate(std::nullopt);
  EXPECT_TRUE(copies().empty());
  EXPECT_TRUE(shown_.events.empty());
}

TEST_F(AssessmentCardFlowsTest, ARefusedCopyClosesTheProgressAndToastsTheReplysWords) {
  backend_.respond("POST", kCopyPath, 500, "copy engine down");
  duplicate(true);
  // The toast is built in layers: the flow's own prefix, then the failed call's message, then the
  // plain text body of the 500 reply.
  EXPECT_EQ(shown_.events,
            (std::vector<std::string>{
                "progress", "closed",
                "error: Error duplicating assessment: Failed to duplicate assessment: copy engine down"}));
  EXPECT_EQ(shown_.progressOpen, 0);
}

TEST_F(AssessmentCardFlowsTest, WithoutASignedInUserNothingIsSentAndTheProgressClosesAtOnce) {
  signOutUser();
  duplicate(false);
  EXPECT_TRUE(copies().empty());
  // The progress opens before the missing user is noticed, so it still has to be closed on this
  // path, ahead of the error.
  EXPECT_EQ(shown_.events, (std::vector<std::string>{"progress", "closed",
                                                     "error: Error duplicating assessment: User not authenticated"}));
}

TEST_F(AssessmentCardFlowsTest, ACardThatGoesDuringTheCopyOnlyClosesTheProgress) {
  test::FakeHold hold;
  // The reply is held back so that the card can go while the request is under way.
  backend_.on("POST", kCopyPath,
              [hold](const test::FakeRequest&) { return test::FakeResponse{.body = "{}", .hold = hold}; });
  platform::Future<void> running = runAssessmentDuplication(providerRef(), assessment_, hooks(true));
  // Waits until the copy has reached the backend. Cancelling sooner would test a card that went
  // before anything was sent.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  card_.cancel();
  hold.release();
  test::runUntilComplete(std::move(running));
  // The closer runs even though the card is gone, but neither the duplicated hook nor a toast
  // follows.
  EXPECT_EQ(shown_.events, (std::vector<std::string>{"progress", "closed"}));
}

TEST_F(AssessmentCardFlowsTest, ArchivingPatchesTheStatusAndAFailureReachesTheCaller) {
  backend_.respond("PATCH", "/go-api/assessments/a1", 200, R"({"id":"a1"})");
  test::runUntilComplete(archiveAssessment(providerRef(), assessment_));
  std::vector<std::string> patches;
  for (const auto& request : backend_.requests()) {
    // Picks requests by method, so other traffic to the backend does not disturb the comparison.
    if (request.method == "PATCH") patches.push_back(request.body);
  }
  EXPECT_EQ(patches, std::vector<std::string>{R"({"status":"ARCHIVED"})"});
  backend_.respond("PATCH", "/go-api/assessments/a1", 500, R"({"message":"no"})");
  // Archiving has no hooks to report through, so the refusal comes out of the returned future as
  // an API failure with a code.
  const auto error = test::apiFailureOf(archiveAssessment(providerRef(), assessment_));
  EXPECT_EQ(error->code(), "ASSESSMENT_UPDATE_ERROR");
}

}  // namespace
}  // namespace tessarel
