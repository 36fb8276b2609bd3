// One creation at a time per record over the real creation flow with stand-in views, whichever view is shown when
// the flow reports and opens what it made.

#include "app/services/handlers/assessment_creation_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/event.h"
#include "shared/src/models/property.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

// A view of the creation whose dialog stays open until the test closes it.
class HeldCreationHost final : public AssessmentCreationHost {
 public:
  [[nodiscard]] bool isMounted() const override { return mounted; }
  void push(const std::string& location, std::any) override { pushes.push_back(location); }
  // Hands control of the dialog to the test through two separate signals: the completion callback,
  // which reports a created assessment while the dialog is still open, and the future, which
  // stands for the dialog closing.
  [[nodiscard]] platform::Future<std::shared_ptr<Assessment>> showCreationDialog(
      AssessmentCreationContext, std::function<void(std::shared_ptr<Assessment>)> onCompleted) override {
    ++shown;
    completed = std::move(onCompleted);
    // A fresh completer is made for each showing, since a completed one cannot serve a second
    // dialog.
    dialog = platform::Completer<std::shared_ptr<Assessment>>();
    return dialog.future();
  }

  bool mounted = true;
  int shown = 0;
  std::function<void(std::shared_ptr<Assessment>)> completed;
  platform::Completer<std::shared_ptr<Assessment>> dialog;
  std::vector<std::string> pushes;
};

class AssessmentCreationControllerTest : public test::ProvidersTest {
 protected:
  // host_ is already built when this body runs, because member initialisers come first, so
  // attachView receives a real view.
  AssessmentCreationControllerTest() {
    (void)providerRef();
    // The subscription is stored in a member so that it lasts as long as the fixture, alongside
    // controller_, which is a plain pointer and owns nothing.
    watch_ = container_.listen(assessmentCreationControllerProvider("standalone"),
                               [](const std::uint64_t*, const std::uint64_t&) {});
    controller_ = &container_.notifier(assessmentCreationControllerProvider("standalone"));
    controller_->attachView(host_);
  }

  std::shared_ptr<HeldCreationHost> host_ = std::make_shared<HeldCreationHost>();
  platform::ProviderSubscription watch_;
  AssessmentCreationController* controller_ = nullptr;
};

TEST_F(AssessmentCreationControllerTest, ASecondPressWhileTheDialogIsOpenStartsNothingAndACancelEndsTheCreation) {
  controller_->start(AssessmentCreationContext::standalone(), false);
  // start() gives back no future, so the loop is run until the dialog has been asked for.
  test::runLoopUntil([this] { return host_->shown == 1; });
  EXPECT_TRUE(controller_->creating());
  controller_->start(AssessmentCreationContext::standalone(), false);
  // Lets any work the second press might have queued run. Without this, the count below would be
  // read before a second dialog had a chance to appear.
  test::runUntilIdle();
  EXPECT_EQ(host_->shown, 1);

  // A null result means the dialog was closed without creating anything, which is reported as a
  // failed outcome, not as silence.
  host_->dialog.complete(nullptr);
  test::runLoopUntil([this] { return !controller_->creating(); });
  const std::vector<AssessmentCreationController::Outcome> outcomes = controller_->takeOutcomes();
  ASSERT_EQ(outcomes.size(), 1U);
  EXPECT_FALSE(outcomes[0].success);
  EXPECT_EQ(outcomes[0].error, "Assessment creation cancelled");
}

TEST_F(AssessmentCreationControllerTest, AFlowStartedByAViewThatWasRebuiltOpensWhatItMadeThroughTheViewShownNow) {
  backend_.respond("POST", "/go-api/assessments/create", 200,
                   R"({"id":"r1","role":"OWNER","assessment":{"id":"a9","category":"GENERALWORKASSESSMENT"}})");
  controller_->start(AssessmentCreationContext::standalone(), false);
  test::runLoopUntil([this] { return host_->shown == 1; });
  // The view that pressed is rebuilt: the new one attaches, the old one goes.
  auto rebuilt = std::make_shared<HeldCreationHost>();
  // The new view attaches before the old one is marked as gone, so the controller has a mounted
  // view throughout.
  controller_->attachView(rebuilt);
  host_->mounted = false;
  controller_->start(AssessmentCreationContext::standalone(), false);
  EXPECT_EQ(rebuilt->shown, 0) << "the rebuilt view's press starts no second creation";

  auto created = std::make_shared<Assessment>("a9");
  created->category = "GENERALWORKASSESSMENT";
  // The callback alone ends the creation: creating() turns false while the dialog's future is
  // still pending.
  host_->completed(created);
  EXPECT_FALSE(controller_->creating());
  // Closing the dialog lets the flow go on to open the assessment. The push must land on the view
  // attached now, not on the one that showed the dialog.
  host_->dialog.complete(created);
  test::runLoopUntil([&] { return !rebuilt->pushes.empty(); });
  EXPECT_EQ(rebuilt->pushes, std::vector<std::string>{"/assessments/a9"});
  EXPECT_TRUE(host_->pushes.empty());
  const std::vector<AssessmentCreationController::Outcome> outcomes = controller_->takeOutcomes();
  // Checks for at least one outcome because the creation flow can report success more than once
  // for a single assessment.
  ASSERT_FALSE(outcomes.empty());
  EXPECT_TRUE(outcomes[0].success);
}

// The prefix keeps an event and a property with equal ids apart. Standalone creations have no
// record, so they all share one key and therefore one creation at a time.
TEST_F(AssessmentCreationControllerTest, EachRecordHasItsOwnCreationAndTheKeyNamesIt) {
  EXPECT_EQ(assessmentCreationKey(AssessmentCreationContext::standalone()), "standalone");
  auto event = std::make_shared<Event>("ev-7");
  EXPECT_EQ(assessmentCreationKey(AssessmentCreationContext::forEvent(event, "INSURANCE")), "event:ev-7");
  auto property = std::make_shared<Property>("p-3");
  EXPECT_EQ(assessmentCreationKey(AssessmentCreationContext::forProperty(property)), "property:p-3");
}

}  // namespace
}  // namespace tessarel
