#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {
class HttpClientWrapper;
class LineItem;
}  // namespace tessarel

namespace cadix {

struct IssueReply;

// The task timer's issue writes: each a PUT of the update body to "/go-api/pm/issues/{id}" ("updatePMIssueTimer").
// Those marked so merge the reply's members into the issue passed in. Failures are the client's, unchanged. Holds
// only the client; main loop only.
class TimerService {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;

  explicit TimerService(std::shared_ptr<tessarel::HttpClientWrapper> client) : client_(std::move(client)) {}

  // Running and started now (merged); an issue that already reads as running is returned as it is, unsent.
  [[nodiscard]] tessarel::platform::Future<Issue> startTimer(Issue issue) const;
  // The periodic save of the total; the issue is not merged.
  [[nodiscard]] tessarel::platform::Future<void> updateElapsed(Issue issue, double seconds) const;
  // Not running, with the total (merged).
  [[nodiscard]] tessarel::platform::Future<Issue> stopTimerWithTotal(Issue issue, double seconds) const;
  // Not running, no time spent, its timeStart removed when it has one (merged).
  [[nodiscard]] tessarel::platform::Future<Issue> resetTimer(Issue issue) const;
  // Any fields; the reply is returned, not merged.
  [[nodiscard]] tessarel::platform::Future<IssueReply> updateIssue(Issue issue, tessarel::Json fields) const;

 private:
  [[nodiscard]] tessarel::platform::Future<IssueReply> put(const Issue& issue, tessarel::Json set,
                                                           std::optional<tessarel::Json> remove) const;

  std::shared_ptr<tessarel::HttpClientWrapper> client_;
};

// "01:01:01": hours (not wrapped at 24, at least two digits), minutes and seconds.
[[nodiscard]] std::string formatDuration(std::int64_t seconds);

}  // namespace cadix
