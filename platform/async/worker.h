#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/async/future.h"
#include "platform/async/main_loop.h"

typedef struct _GThreadPool GThreadPool;

namespace tessarel::platform {

namespace detail {

// Wraps `job` so that it runs on a worker thread and completes `completer` on the main loop with its result or
// exception. The completer is only ever touched on the main loop.
template <class R, class Job>
std::function<void()> workerTask(Job job, Completer<R> completer) {
  auto shared_job = std::make_shared<Job>(std::move(job));
  auto shared_completer = std::make_shared<Completer<R>>(std::move(completer));
  return [shared_job, shared_completer]() mutable {
    auto outcome = std::make_shared<std::pair<std::optional<typename Stored<R>::type>, std::exception_ptr>>();
    try {
      if constexpr (std::is_void_v<R>) {
        (*shared_job)();
        outcome->first.emplace();
      } else {
        outcome->first.emplace((*shared_job)());
      }
    } catch (...) {
      outcome->second = std::current_exception();
    }
    shared_job.reset();  // the job's captures go on this thread, before the hand-over
    postToMainLoop([completer = std::move(shared_completer), outcome] {
      if (outcome->second) {
        completer->completeError(outcome->second);
      } else if constexpr (std::is_void_v<R>) {
        completer->complete();
      } else {
        completer->complete(std::move(*outcome->first));
      }
    });
  };
}

void submitToSharedPool(std::function<void()> task);

}  // namespace detail

// How many jobs handed to the shared pool have not yet ended on their thread. Once it reads 0, every result they
// hand back is already queued on the main loop, so a caller that runs the loop until it has nothing ready has seen
// them all (the tests' settle).
[[nodiscard]] std::size_t sharedPoolJobsRunning();

// Runs `job(input)` on a background thread of the shared pool and completes the future on the main loop. The input
// is moved into the job; the job must not touch main-loop objects (widgets, futures, providers, GObjects of the UI).
template <class Job, class Input>
[[nodiscard]] auto runOnWorker(Job job, Input input) -> Future<std::invoke_result_t<Job&, Input&&>> {
  using R = std::invoke_result_t<Job&, Input&&>;
  Completer<R> completer;
  Future<R> future = completer.future();
  detail::submitToSharedPool(detail::workerTask<R>(
      [job = std::move(job), input = std::move(input)]() mutable -> R { return job(std::move(input)); },
      std::move(completer)));
  return future;
}

// One background thread's worth of ordered work: jobs run one at a time in submission order, and their futures
// complete on the main loop in the same order. For resources that must not be used concurrently (a SQLite
// connection, a file that is rewritten). The destructor waits for queued jobs.
class WorkerQueue {
 public:
  WorkerQueue();
  WorkerQueue(const WorkerQueue&) = delete;
  WorkerQueue& operator=(const WorkerQueue&) = delete;
  ~WorkerQueue();

  template <class Job>
  [[nodiscard]] auto run(Job job) -> Future<std::invoke_result_t<Job&>> {
    using R = std::invoke_result_t<Job&>;
    Completer<R> completer;
    Future<R> future = completer.future();
    submit(detail::workerTask<R>(std::move(job), std::move(completer)));
    return future;
  }

 private:
  void submit(std::function<void()> task);

  GThreadPool* pool_;
};

}  // namespace tessarel::platform
