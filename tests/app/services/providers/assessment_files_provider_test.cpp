/*
 * Drives the provider of one assessment's file list against a fake backend and a clock moved by
 * hand, and checks when the list is requested again. The route reads the fixture's `files` and
 * `status` at the moment of a request, so a test shapes the next answer by assigning to them
 * first. The provider tests hold a subscription, wait until a fetch has landed, then move the
 * clock or publish a change and count requests. The last test stands apart: it compares the scopes
 * of summary edits and needs no backend.
 */
#include "app/services/providers/assessment_files_provider.h"

#include <gtest/gtest.h>

#include "app/services/providers/assessment_summary_edit_scope.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/record_kinds.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::assessment_files_provider_test {
namespace {

using namespace std::chrono_literals;
using Files = platform::AsyncValue<AssessmentFilesData>;

constexpr const char* kAssessmentFilesProviderFilesPath = "/go-api/assessments/a1/files";

class AssessmentFilesProviderTest : public test::ProvidersTest {
 protected:
  AssessmentFilesProviderTest() {
    // With auto-advance off, timers fire when a test moves the clock, which is what lets 4999 ms
    // be told from 5000 ms.
    clock_.setAutoAdvance(false);
    backend_.on("GET", kAssessmentFilesProviderFilesPath, [this](const test::FakeRequest&) {
      return test::FakeResponse{.status = status, .body = Json{{"images", Json::array()}, {"files", files}}.dump()};
    });
  }

  // The count is the total since the test began, not the number of further fetches. Both
  // conditions are needed: the request is counted when it reaches the backend, while loading ends
  // once the answer has been taken in. The count is a lower bound, so tests that need an exact
  // number check it separately.
  void waitForFetches(std::size_t count) {
    ASSERT_TRUE(test::runLoopUntil([&] {
      const Files& value = container_.read(assessmentFilesProvider("a1"));
      return backend_.requestCount("GET", kAssessmentFilesProviderFilesPath) >= count && !value.isLoading();
    }));
  }

  Json files = Json::array();
  unsigned status = 200;
};

TEST_F(AssessmentFilesProviderTest, AnUnfinishedFileIsFetchedAgainEvery5SecondsUntilAllAreDone) {
  files = Json::parse(R"([{"id":"f1","status":"NOT_STARTED"},{"id":"f2","status":"ERRORED"},
      {"id":"f3","status":"QUEUED","deletedAt":"2024-05-01T10:00:00Z"}])");
  auto watching = watch(assessmentFilesProvider("a1"));
  waitForFetches(1);
  EXPECT_TRUE(container_.read(assessmentFileIndexPendingProvider("a1")));
  clock_.advance(4999ms);
  EXPECT_EQ(backend_.requestCount("GET", kAssessmentFilesProviderFilesPath), 1U);
  clock_.advance(1ms);
  waitForFetches(2);

  // Assigning the list requests nothing by itself; the answer is used when the timer armed by the
  // second fetch fires 5 s later. f3 is still QUEUED in it but carries a deletedAt, so the pending
  // flag turning false shows that a deleted file does not keep the refetching alive.
  files = Json::parse(
      R"([{"id":"f1","status":"SUCCEEDED"},{"id":"f3","status":"QUEUED","deletedAt":"2024-05-01T10:00:00Z"}])");
  clock_.advance(5s);
  waitForFetches(3);
  EXPECT_FALSE(container_.read(assessmentFileIndexPendingProvider("a1")));
  EXPECT_FALSE(clock_.hasPendingTimers());
  clock_.advance(60s);
  EXPECT_EQ(backend_.requestCount("GET", kAssessmentFilesProviderFilesPath), 3U);
}

// On a timeline, the first load at 0 s arms a timer for 5 s, and the refresh at 3 s arms one for 8
// s. At 5 s the count must still be 2, and at 8 s the third request goes out.
TEST_F(AssessmentFilesProviderTest, ARefreshLeavesTheOlderTimerWithoutEffectAndAFailureStopsRefetching) {
  files = Json::parse(R"([{"id":"f1","status":"IN_PROGRESS"}])");
  auto watching = watch(assessmentFilesProvider("a1"));
  EXPECT_FALSE(container_.read(assessmentFileIndexPendingProvider("a1"))) << "nothing has arrived yet";
  waitForFetches(1);
  clock_.advance(3s);
  (void)test::runUntilComplete(container_.refresh(assessmentFilesProvider("a1")));
  clock_.advance(2s);
  // Drains the main loop, so that a request wrongly started by the older timer would have been
  // counted before the check below.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(backend_.requestCount("GET", kAssessmentFilesProviderFilesPath), 2U)
      << "the first load's timer came to nothing";
  clock_.advance(3s);
  waitForFetches(3);

  status = 500;
  clock_.advance(5s);
  clock_.setAutoAdvance(true);  // the HTTP client's retry waits
  ASSERT_TRUE(test::runLoopUntil([&] { return container_.read(assessmentFilesProvider("a1")).hasError(); }));
  clock_.setAutoAdvance(false);
  // An error and a value are held together: the failed fetch sets the error without clearing the
  // earlier list.
  EXPECT_TRUE(container_.read(assessmentFilesProvider("a1")).hasValue()) << "the last list stays";
  EXPECT_NE(
      lastRecordMatching({.level = "error", .startsWith = kAssessmentFilesFetchFailedLog, .holds = {"SERVER_ERROR"}}),
      nullptr);
  // f1 is still IN_PROGRESS in the kept list, yet no timer is armed, so a failure ends the
  // refetching whatever the old list says.
  EXPECT_FALSE(clock_.hasPendingTimers());
}

TEST_F(AssessmentFilesProviderTest, AChangeOfTheAssessmentsFilesReadsItsListAgainAndNoOtherAssessments) {
  backend_.respond("GET", "/go-api/assessments/a2/files", 200, R"({"images":[],"files":[]})");
  auto watching = watch(assessmentFilesProvider("a1"));
  // The second assessment is watched as well, because an unwatched one would not show whether the
  // change reached too far.
  auto other = watch(assessmentFilesProvider("a2"));
  waitForFetches(1);
  platform::publishChange(container_, {record_kinds::assessmentFiles, "a1"});
  waitForFetches(2);
  // Gives a stray request for a2 the time to arrive; the wait before it looks at a1 alone.
  test::runUntilIdle();
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/assessments/a2/files"), 1U) << "another assessment's list stays";
  status = 500;
  platform::publishChange(container_, {record_kinds::assessmentFiles, "a1"});
  clock_.setAutoAdvance(true);
  ASSERT_TRUE(test::runLoopUntil([&] { return container_.read(assessmentFilesProvider("a1")).hasError(); }));
  EXPECT_TRUE(container_.read(assessmentFilesProvider("a1")).hasValue()) << "the last list stays";
}

// The edits that match differ in their first two arguments, so just the anchor pair decides. A
// change in either half of the pair, or no edit at all, makes the scope stale.
TEST(AssessmentSummaryEditScopeTest, AnEditIsCurrentOnlyWithTheSameAssessmentAndBlock) {
  const AssessmentSummaryAnchoredEdit edit("shorter", "text", {"0xA1", "block-1"});
  EXPECT_TRUE(isCurrentAssessmentSummaryEditScope(edit, edit));
  EXPECT_FALSE(isCurrentAssessmentSummaryEditScope(std::nullopt, edit));
  EXPECT_FALSE(isCurrentAssessmentSummaryEditScope(AssessmentSummaryAnchoredEdit("x", "", {"0xA1", "block-2"}), edit));
  EXPECT_FALSE(isCurrentAssessmentSummaryEditScope(AssessmentSummaryAnchoredEdit("x", "", {"0xB2", "block-1"}), edit));
  EXPECT_TRUE(isCurrentAssessmentSummaryEditScope(AssessmentSummaryAnchoredEdit("x", "", {"0xA1", "block-1"}), edit));
}

}  // namespace
}  // namespace tessarel::assessment_files_provider_test
