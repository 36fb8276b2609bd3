/*
 * Checks on which thread a job runs and its waiter resumes, how an exception reaches the future,
 * and that jobs already handed over finish before the process exits. WorkerQueue runs its jobs one
 * after another, which lets them share data without a lock. The tests turn the main loop with
 * runUntilComplete until a future has its result or error.
 */
#include "platform/async/worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_loop.h"

namespace tessarel::platform::worker_test {
namespace {

using test::runUntilComplete;

struct Outcome {
  std::string text;
  std::thread::id jobThread;
};

Future<std::thread::id> resumedOn(Future<Outcome> work, Outcome* out) {
  *out = co_await work;
  // Read after the co_await, so this is the thread on which the waiter resumed; the job records
  // its own thread in the Outcome.
  co_return std::this_thread::get_id();
}

TEST(Worker, RunOnWorkerRunsTheJobOnAnotherThreadAndCompletesOnTheMainThread) {
  const std::thread::id main_thread = std::this_thread::get_id();
  Future<Outcome> work = runOnWorker(
      [](std::string input) {
        return Outcome{input + " done", std::this_thread::get_id()};
      },
      std::string("job"));
  Outcome outcome;
  EXPECT_EQ(runUntilComplete(resumedOn(work, &outcome)), main_thread);
  EXPECT_EQ(outcome.text, "job done");
  EXPECT_NE(outcome.jobThread, main_thread);
}

TEST(Worker, AnExceptionOfTheJobFailsTheFuture) {
  Future<int> work = runOnWorker([](int) -> int { throw std::invalid_argument("bad input"); }, 1);
  EXPECT_THROW(runUntilComplete(work), std::invalid_argument);
}

TEST(WorkerDeathTest, AProcessThatExitsWaitsForTheJobsItHandedOver) {
  const std::filesystem::path marker = std::filesystem::path(testing::TempDir()) / "worker-exit-marker";
  std::filesystem::remove(marker);
  EXPECT_EXIT(
      {
        (void)runOnWorker(
            [](std::filesystem::path path) {
              // The sleep keeps the job running when exit is called, so the marker can exist only
              // if the exit waited for it.
              std::this_thread::sleep_for(std::chrono::milliseconds(300));
              std::ofstream(path) << "done";
              return 0;
            },
            marker);
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
  // The block inside EXPECT_EXIT runs in a child process, whose memory this process can't see; a
  // file carries the evidence across.
  EXPECT_TRUE(std::filesystem::exists(marker));
  std::filesystem::remove(marker);
}

TEST(WorkerQueue, RunsJobsOneAtATimeInSubmissionOrder) {
  WorkerQueue queue;
  auto shared = std::make_shared<std::vector<int>>();  // touched only by the queue's jobs
  std::vector<Future<void>> jobs;
  for (int i = 0; i < 50; ++i) jobs.push_back(queue.run([shared, i] { shared->push_back(i); }));
  // Queued as the 51st job, the copy is taken after all 50 pushes and on the queue itself, so this
  // thread never touches the shared vector.
  Future<std::vector<int>> snapshot = queue.run([shared] { return *shared; });
  std::vector<int> expected(50);
  for (int i = 0; i < 50; ++i) expected[i] = i;
  EXPECT_EQ(runUntilComplete(snapshot), expected);
  for (const auto& job : jobs) EXPECT_TRUE(job.isReady());
}

}  // namespace
}  // namespace tessarel::platform::worker_test
