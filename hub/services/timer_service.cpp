/*
 * Builds the timer writes for an issue and sends each through put(), which addresses the issue by
 * its id. Starting, stopping and resetting merge the reply into the caller's issue object; a
 * periodic save discards the reply, and updateIssue() hands it back unmerged.
 */
#include "hub/services/timer_service.h"

#include <cstdio>
#include <optional>
#include <utility>

#include "hub/src/cadix_issue_api.h"
#include "platform/async/clock.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/date_time.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::Json;
using Issue = TimerService::Issue;

// Updates the shared object in place, so other holders of the pointer see the new fields too. A
// failed send throws before the merge and leaves the issue as it was.
platform::Future<Issue> merged(Issue issue, platform::Future<IssueReply> sending) {
  const IssueReply reply = co_await sending;
  issue->updateFromJson(reply.json);
  co_return issue;
}

platform::Future<void> unread(platform::Future<IssueReply> sending) { (void)co_await sending; }

}  // namespace

platform::Future<IssueReply> TimerService::put(const Issue& issue, Json set, std::optional<Json> remove) const {
  return updateIssueDetail(client_, issue->id.value_or(""), issueUpdateBody(std::move(set), std::move(remove)),
                           "updatePMIssueTimer");
}

platform::Future<Issue> TimerService::startTimer(Issue issue) const {
  // Compares an optional with true, so a missing flag counts as not running. An issue already
  // marked as running is returned without a request and keeps its timeStart.
  if (issue->isTimerRunning == true) return platform::Future<Issue>::ready(std::move(issue));
  const std::string now =
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true)
          .toIso8601Utc();
  platform::Future<IssueReply> sending = put(issue, Json{{"isTimerRunning", true}, {"timeStart", now}}, std::nullopt);
  return merged(std::move(issue), std::move(sending));
}

platform::Future<void> TimerService::updateElapsed(Issue issue, double seconds) const {
  return unread(put(issue, Json{{"timeSpent", seconds}}, std::nullopt));
}

platform::Future<Issue> TimerService::stopTimerWithTotal(Issue issue, double seconds) const {
  platform::Future<IssueReply> sending =
      put(issue, Json{{"isTimerRunning", false}, {"timeSpent", seconds}}, std::nullopt);
  return merged(std::move(issue), std::move(sending));
}

platform::Future<Issue> TimerService::resetTimer(Issue issue) const {
  std::optional<Json> remove;
  // The removal names the current value, so an issue without a start time sends none.
  if (issue->timeStart) remove = Json{{"timeStart", issue->timeStart->toIso8601Utc()}};
  platform::Future<IssueReply> sending =
      put(issue, Json{{"isTimerRunning", false}, {"timeSpent", 0.0}}, std::move(remove));
  return merged(std::move(issue), std::move(sending));
}

platform::Future<IssueReply> TimerService::updateIssue(Issue issue, Json fields) const {
  return put(issue, std::move(fields), std::nullopt);
}

// Hours do not wrap at a day and may grow past two digits: 3725 gives 01:02:05 and 360000 gives
// 100:00:00.
std::string formatDuration(std::int64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds % 3600 / 60), static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace cadix
