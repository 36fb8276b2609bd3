/*
 * Checks how a loaded assessment keeps up with the server by two routes: a poll of the files every
 * 25 seconds while an image is being processed, and the event stream. Poll tests change the
 * fixture's JSON and move the clock one interval; stream tests write events and wait for the state
 * or a counter to change. Call load() first, then waitForStream() before sendEvent(), which writes
 * to the latest stream and needs one to exist.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/services/providers/reports_version_provider.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/line_item.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"

namespace tessarel::assessment_detail_stream_test {
namespace {

using namespace std::chrono_literals;
using test::imageJson;
using test::runLoopUntil;
using test::runUntilComplete;

class AssessmentDetailStreamTest : public test::AssessmentDetailTest {
 protected:
  // Counts the controller's publications from now on.
  void countWrites() {
    (void)controller();
    counting_ = container_.listen(assessmentDetailControllerProvider("a1"),
                                  [this](const AssessmentDetailState*, const AssessmentDetailState&) { ++writes_; });
  }
  // Moves time to the next poll and lets its pass finish.
  void nextPoll(std::size_t filesRequests) {
    clock_.advance(AssessmentDetailController::kPollInterval);
    // The count is a running total that includes the load's own request, so the first poll waits
    // for 2. A failed assertion here returns from this helper, not from the test that called it.
    ASSERT_TRUE(runLoopUntil([&] { return requestsTo("GET", test::kFilesPath) >= filesRequests; }));
    settle();
  }

  // Declared before the subscription and so destroyed after it, which keeps the counter alive as
  // long as the listener that writes to it.
  int writes_ = 0;
  platform::ProviderSubscription counting_;
};

TEST_F(AssessmentDetailStreamTest, PollsEvery25SecondsOnlyWhileAnImageIsActiveAndWritesOnlyOnAChange) {
  images = {imageJson("i1", "QUEUED"), imageJson("i2")};
  load();
  ASSERT_TRUE(controller().isPolling());
  countWrites();
  const std::size_t treeFetches = requestsTo("GET", test::kTreePath);

  nextPoll(2);
  EXPECT_EQ(writes_, 0) << "no status changed";
  images[0]["status"] = "IN_PROGRESS";
  nextPoll(3);
  EXPECT_EQ(writes_, 1);
  EXPECT_EQ(state().processingStatus.at("i1"), ProcessingStatus::inProgress);
  EXPECT_EQ(requestsTo("GET", test::kTreePath), treeFetches) << "still running: no completion refresh";

  images[0]["status"] = "SUCCEEDED";
  nextPoll(4);
  // Reaching a finished status fetches the tree once more, and with i2 already done the polling
  // ends.
  EXPECT_EQ(requestsTo("GET", test::kTreePath), treeFetches + 1);
  EXPECT_FALSE(controller().isPolling());
  EXPECT_NE(lastRecordMatching({.level = "info", .holds = {"i1", "IN_PROGRESS", "SUCCEEDED"}}), nullptr);
  // Four more intervals pass here; polling that had not stopped would push the total past 4.
  clock_.advance(100s);
  settle();
  EXPECT_EQ(requestsTo("GET", test::kFilesPath), 4U);
}

TEST_F(AssessmentDetailStreamTest, ATickFindingThePassStillRunningIsSkipped) {
  images = {imageJson("i1", "QUEUED")};
  load();
  test::FakeHold answer;
  // Set after load(), which fetches the same path and would otherwise wait on the hold. The
  // request count reaches 2 while the answer is kept back, so the next tick meets a pass in
  // progress.
  backend_.on("GET", test::kFilesPath, [this, answer](const test::FakeRequest&) {
    return test::FakeResponse{.body = Json{{"images", images}, {"files", files}}.dump(), .hold = answer};
  });
  countWrites();
  images[0]["status"] = "IN_PROGRESS";
  clock_.advance(25s);
  ASSERT_TRUE(runLoopUntil([&] { return requestsTo("GET", test::kFilesPath) == 2; }));
  // The answer takes longer than the next tick (but less than the HTTP client's 30 s limit).
  clock_.advance(25s);
  answer.release();
  ASSERT_TRUE(runLoopUntil([this] { return writes_ == 1; }));
  settle();
  EXPECT_EQ(requestsTo("GET", test::kFilesPath), 2U);
  // The skipped tick does not end the polling: the next interval sends request 3.
  nextPoll(3);
}

TEST_F(AssessmentDetailStreamTest, ALocalLocationEditTheServerHasNotReturnedSurvivesAPoll) {
  images = {imageJson("i1", "QUEUED", "Hall")};
  load();
  // A copy, so that the image the controller holds is not changed in place. The server keeps
  // saying "Hall", and the poll must take over the new status without putting the old location
  // back.
  auto edited = std::make_shared<AssessmentImage>(*state().images[0]);
  edited->location = "Lounge";
  controller().updateImagesMetadata({edited});
  images[0]["status"] = "IN_PROGRESS";
  nextPoll(2);
  EXPECT_EQ(state().images[0]->location, "Lounge");
  EXPECT_EQ(state().processingStatus.at("i1"), ProcessingStatus::inProgress);
}

TEST_F(AssessmentDetailStreamTest, TheStreamIsTheAssessmentsAgentStreamAndEntityChangesReachTheirCounters) {
  images = {imageJson("i1")};
  backend_.respond("GET", "/go-api/assessments/a1/todos", 200, R"({"todos":[]})");
  load();
  waitForStream();
  const auto stream =
      std::find_if(backend_.requests().begin(), backend_.requests().end(),
                   [](const test::FakeRequest& request) { return request.path == test::kDetailStreamPath; });
  ASSERT_NE(stream, backend_.requests().end());
  EXPECT_EQ(stream->headers.get("Accept"), "text/event-stream");
  EXPECT_EQ(stream->headers.get("Authorization"), clientBearer());
  const std::size_t treeFetches = requestsTo("GET", test::kTreePath);
  // Five types are known and each reaches its own counter or request; "invoice" is not, and must
  // end in a warning.
  for (const char* type : {"line_item", "todo", "damage_item", "measurement", "report", "invoice"}) {
    sendEvent("assessment_entity_changed", {{"assessmentId", "a1"}, {"entityType", type}, {"action", "updated"}});
  }
  ASSERT_TRUE(runLoopUntil([this] { return container_.read(reportsVersionProvider) == 1; }));
  settle();
  EXPECT_EQ(container_.read(lineItemsVersionProvider), 1);
  EXPECT_EQ(container_.read(damageItemsVersionProvider), 1);
  EXPECT_EQ(container_.read(measurementVersionProvider), 1);
  EXPECT_EQ(requestsTo("GET", "/go-api/assessments/a1/todos"), 1U);
  EXPECT_GE(requestsTo("GET", test::kTreePath), treeFetches);
  EXPECT_NE(lastRecordMatching({.level = "warn", .holds = {"\"invoice\""}}), nullptr);
  EXPECT_NE(lastRecordMatching({.level = "info", .holds = {"line_item", "updated"}}), nullptr);
}

TEST_F(AssessmentDetailStreamTest, ImageAnalysisEventsRefreshTheImageItsMeasurementsOrItsFailure) {
  images = {imageJson("i1", "IN_PROGRESS")};
  load();
  waitForStream();

  // The event carries ids and a status but not the failure text, so the new JSON must be in place
  // before it is sent: the text arrives by a fetch that the event sets off.
  images[0] = {{"id", "i1"}, {"status", "ERRORED"}, {"metadataAnalysisError", "blurred"}};
  sendEvent("image_analysis", {{"imageId", "i1"}, {"analysisType", "metadata"}, {"status", "FAILED"}});
  ASSERT_TRUE(runLoopUntil([this] { return state().images[0]->metadataAnalysisError == "blurred"; }));
  EXPECT_NE(lastRecordWith(kImageAnalysisFailedLog + std::string("blurred")), nullptr);
  // List and selection must hold the same object, or the selection would go on showing the old
  // image.
  EXPECT_EQ(state().selectedImage, state().images[0]);

  measurements["i1"] = Json::parse(R"([{"id":"m7"}])");
  sendEvent("image_analysis", {{"imageId", "i1"}, {"analysisType", "measurement"}, {"status", "SUCCEEDED"}});
  ASSERT_TRUE(runLoopUntil([this] { return !state().measurements.empty(); }));
  EXPECT_EQ(state().measurements[0]->id, "m7");
  EXPECT_EQ(container_.read(measurementVersionProvider), 1);

  images[0] = {{"id", "i1"}, {"status", "SUCCEEDED"}, {"summary", "a kitchen"}};
  const std::size_t files = requestsTo("GET", test::kFilesPath);
  sendEvent("image_analysis", {{"imageId", "i1"}, {"analysisType", "metadata"}, {"status", "SUCCEEDED"}});
  ASSERT_TRUE(runLoopUntil([this] { return state().selectedImage->summary == "a kitchen"; }));
  settle();
  // Time does not move here, so the one extra files request comes from the event and not from a
  // poll.
  EXPECT_EQ(requestsTo("GET", test::kFilesPath), files + 1);
  EXPECT_EQ(state().processingStatus.at("i1"), ProcessingStatus::succeeded);
}

TEST_F(AssessmentDetailStreamTest, AfterTheScreenIsClosedNothingIsAskedFor60SecondsAndTheStreamIsClosed) {
  images = {imageJson("i1", "QUEUED")};
  load();
  waitForStream();
  AssessmentDetailController& held = controller();
  // The selection under way holds the controller only until it ends; the test looks at it afterwards.
  const std::shared_ptr<AssessmentDetailController> keep = held.shared_from_this();
  ASSERT_TRUE(held.isPolling());
  // Taken before the screen closes, so that the cancelling can be observed through it.
  const platform::CancellationToken lifetime = held.lifetime();
  // A selection still on its way when the screen goes writes nothing when it comes back.
  test::FakeHold late;
  backend_.on("GET", test::kDamageItemsPath, [late](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"damageItems":[{"id":"late"}]})", .hold = late};
  });
  // i1 is already selected, so without the forcing argument no request would be sent and no answer
  // could come late.
  platform::Future<void> selecting = held.selectImage(held.current().images[0], true);
  closeScreen(held);
  EXPECT_TRUE(lifetime.isCancelled());
  EXPECT_FALSE(held.isPolling());
  EXPECT_TRUE(streamEnded());
  // The request already on the wire keeps its time limit until its answer arrives; nothing else is left.
  late.release();
  runUntilComplete(selecting);
  EXPECT_TRUE(held.current().damageItems.empty());
  // No poll or stream timer may be left, and the answered request has dropped its time limit too.
  EXPECT_FALSE(clock_.hasPendingTimers());

  const std::size_t before = backend_.requests().size();
  clock_.advance(60s);
  settle();
  EXPECT_EQ(backend_.requests().size(), before);
}

}  // namespace
}  // namespace tessarel::assessment_detail_stream_test
