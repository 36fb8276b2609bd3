#pragma once

#include <cstddef>
#include <functional>

namespace tessarel::devbackend {

// What the development backend answers the next recording summaries with: its normal 201, or a 202 or 500 for every
// one, or a 500 for a number of them before it goes back to normal. A test or a manual run switches it while the
// backend runs, to see a recording wait on the device and be delivered later.
class SummarizeOutcomes {
 public:
  // TESSAREL_DEV_SUMMARIZE_STATUS "202" or "500" answers every summary so; TESSAREL_DEV_SUMMARIZE_FAILURES=N fails
  // the first N with 500. Anything else leaves the 201.
  [[nodiscard]] static SummarizeOutcomes fromEnvironment();

  // Every summary from now on (201, 202 or 500; any other is taken as 201).
  void answerWith(unsigned status);
  // The next `count` summaries answer 500, then the status set before.
  void failNext(std::size_t count) { failuresLeft_ = count; }
  // Called with the status of each summary request that reached the switch, before it is answered.
  void onAnswer(std::function<void(unsigned)> watcher) { watcher_ = std::move(watcher); }

  // The status of the summary now being answered; counts a failure off.
  [[nodiscard]] unsigned next();

 private:
  unsigned status_ = 201;
  std::size_t failuresLeft_ = 0;
  std::function<void(unsigned)> watcher_;
};

}  // namespace tessarel::devbackend
