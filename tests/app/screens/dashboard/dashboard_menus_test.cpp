// The New menu's one-creation-at-a-time rule over the real creation flow with a stand-in dialog, and the calibration
// card's visibility.

#include "app/screens/dashboard/dashboard_menus.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/services/handlers/assessment_creation_handler.h"
#include "shared/src/models/assessment.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

// A creation dialog that stays open until the test closes it.
class HeldCreationHost final : public AssessmentCreationHost {
 public:
  // Always mounted, so a flow that stops early does so for another reason.
  [[nodiscard]] bool isMounted() const override { return true; }
  void push(const std::string& location, std::any) override { pushes.push_back(location); }
  [[nodiscard]] platform::Future<std::shared_ptr<Assessment>> showCreationDialog(
      AssessmentCreationContext, std::function<void(std::shared_ptr<Assessment>)> onCompleted) override {
    ++shown;
    // Completion and closing are two separate signals: `completed` reports the created assessment
    // while the dialog is still open, and the completer ends the dialog. Keeping both lets a test
    // put events between them.
    completed = std::move(onCompleted);
    // A fresh completer for each dialog, since the previous one may already be completed.
    dialog = platform::Completer<std::shared_ptr<Assessment>>();
    return dialog.future();
  }

  int shown = 0;
  std::function<void(std::shared_ptr<Assessment>)> completed;
  platform::Completer<std::shared_ptr<Assessment>> dialog;
  std::vector<std::string> pushes;
};

class NewAssessmentMenuTest : public test::ProvidersTest {
 protected:
  std::unique_ptr<NewAssessmentMenu> menu() {
    // The callbacks count refreshes and collect messages in the fixture, which outlives the menu,
    // so a late report would be visible there.
    return std::make_unique<NewAssessmentMenu>(
        host_, providerRef(), [this] { ++refreshes_; },
        [this](const std::string& message) { errors_.push_back(message); });
  }

  std::shared_ptr<HeldCreationHost> host_ = std::make_shared<HeldCreationHost>();
  int refreshes_ = 0;
  std::vector<std::string> errors_;
};

TEST_F(NewAssessmentMenuTest, ASecondPressWhileTheDialogIsOpenStartsNothingAndACancelClearsTheBusyState) {
  auto newMenu = menu();
  platform::Future<void> first = newMenu->pressNewAssessment();
  // The dialog opens through the main loop, so the press alone does not mean that `dialog` and
  // `completed` are set.
  test::runLoopUntil([this] { return host_->shown == 1; });
  EXPECT_TRUE(newMenu->creating());
  platform::Future<void> second = newMenu->pressNewAssessment();
  // The ignored press returns a future that is already done, so its caller does not wait for the
  // first dialog.
  EXPECT_TRUE(second.isReady());
  EXPECT_EQ(host_->shown, 1);

  // A null assessment stands for a cancel. It is reported as an error text, ends the busy state
  // and refreshes nothing.
  host_->dialog.complete(nullptr);
  test::runUntilComplete(first);
  EXPECT_FALSE(newMenu->creating());
  EXPECT_EQ(errors_, std::vector<std::string>{"Assessment creation cancelled"});
  EXPECT_EQ(refreshes_, 0);
}

TEST_F(NewAssessmentMenuTest, ACreatedAssessmentRefreshesBeforeItOpens) {
  backend_.respond("POST", "/go-api/assessments/create", 200,
                   R"({"id":"r1","role":"OWNER","assessment":{"id":"a9","category":"GENERALWORKASSESSMENT"}})");
  auto newMenu = menu();
  platform::Future<void> flow = newMenu->pressNewAssessment();
  test::runLoopUntil([this] { return host_->shown == 1; });
  auto created = std::make_shared<Assessment>("a9");
  created->category = "GENERALWORKASSESSMENT";
  // The dialog is still open here. The report already frees the menu and refreshes the dashboard,
  // but the new assessment opens only after the dialog has closed, so the list is asked to refresh
  // before the user leaves it.
  host_->completed(created);
  EXPECT_FALSE(newMenu->creating());
  EXPECT_EQ(refreshes_, 1);
  EXPECT_TRUE(host_->pushes.empty());
  host_->dialog.complete(created);
  test::runUntilComplete(flow);
  EXPECT_EQ(host_->pushes, std::vector<std::string>{"/assessments/a9"});
  EXPECT_TRUE(errors_.empty());
}

TEST_F(NewAssessmentMenuTest, TheFlowsReportsAfterTheMenuIsGoneDoNothing) {
  auto newMenu = menu();
  platform::Future<void> flow = newMenu->pressNewAssessment();
  test::runLoopUntil([this] { return host_->shown == 1; });
  // The flow goes on without its menu and still completes. The cancel that follows would normally
  // add a message, so an empty list shows that the report was dropped.
  newMenu.reset();
  host_->dialog.complete(nullptr);
  test::runUntilComplete(flow);
  EXPECT_TRUE(errors_.empty());
}

TEST(CalibrationCardTest, ShowsOnlyAtNotStartedAndWhenTheSnoozeFlagHoldsFalse) {
  using Flag = platform::AsyncValue<bool>;
  // An unknown snooze state hides the card: loading and failed count like snoozed, and only a
  // loaded false at the notStarted stage shows it.
  const Flag failed = Flag::error({std::make_exception_ptr(std::runtime_error("x")), {}});
  const struct {
    const char* what;
    CalibrationStage stage;
    Flag snoozed;
    bool shown;
  } cases[] = {
      {"not started, not snoozed", CalibrationStage::notStarted, Flag::data(false), true},
      {"snoozed", CalibrationStage::notStarted, Flag::data(true), false},
      {"snooze loading", CalibrationStage::notStarted, Flag::loading(), false},
      {"snooze failed", CalibrationStage::notStarted, failed, false},
      {"in progress", CalibrationStage::inProgress, Flag::data(false), false},
      {"calibrated", CalibrationStage::calibrated, Flag::data(false), false},
      {"unknown", CalibrationStage::unknown, Flag::data(false), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(calibrationCardVisible(c.stage, c.snoozed), c.shown) << c.what;
  }
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
  // addresses.
  EXPECT_STREQ(kCalibrationSetupLocation, "/settings?tab=Calibration&sub=guide&onboarding=1");
}

}  // namespace
}  // namespace tessarel
