#include "app/services/providers/snapshot_controller.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/state/provider_container.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::snapshot_controller_test {
namespace {

constexpr const char* kSnapshotCreatePath = "/go-api/assessments/a1/snapshot";
constexpr const char* kSnapshotRestorePath = "/go-api/assessments/a1/restore/s1";

class SnapshotControllerTest : public test::ProvidersTest {
 protected:
  SnapshotController& controller() { return container_.notifier(snapshotControllerProvider); }
  const SnapshotControllerState& state() { return container_.read(snapshotControllerProvider); }

  std::shared_ptr<Assessment> assessment_ = std::make_shared<Assessment>("a1");
};

TEST_F(SnapshotControllerTest, AFailureLeavesItsMessageAloneAndTheNextSuccessClearsIt) {
  backend_.respond("POST", kSnapshotCreatePath, 200, R"({"data":{"snapshotUID":""}})");
  EXPECT_THROW((void)test::runUntilComplete(controller().createSnapshot(assessment_)), ApiError);
  EXPECT_EQ(state(), (SnapshotControllerState{.error = "Snapshot creation returned no UID"}));

  backend_.respond("POST", kSnapshotRestorePath, 200, R"({"data":{"backupSnapshotUID":"b1"}})");
  EXPECT_EQ(test::runUntilComplete(controller().restoreFromSnapshot(assessment_, "s1")), "b1");
  EXPECT_EQ(state(), SnapshotControllerState{});
}

TEST_F(SnapshotControllerTest, ARestoreStartedDuringACreateSetsOnlyItsOwnFlag) {
  test::FakeHold hold;
  backend_.on("POST", kSnapshotCreatePath, [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"data":{"snapshotUID":"s9"}})", .hold = hold};
  });
  backend_.respond("POST", kSnapshotRestorePath, 200, R"({"data":{"backupSnapshotUID":"b1"}})");
  platform::Future<std::string> creating = controller().createSnapshot(assessment_);
  EXPECT_TRUE(state().isCreating);
  platform::Future<std::string> restoring = controller().restoreFromSnapshot(assessment_, "s1");
  EXPECT_TRUE(state().isCreating);
  EXPECT_TRUE(state().isRestoring);
  EXPECT_EQ(test::runUntilComplete(restoring), "b1");
  EXPECT_EQ(state(), (SnapshotControllerState{.isCreating = true}));
  hold.release();
  EXPECT_EQ(test::runUntilComplete(creating), "s9");
  EXPECT_EQ(state(), SnapshotControllerState{});
}

}  // namespace
}  // namespace tessarel::snapshot_controller_test
