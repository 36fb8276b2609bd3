/*
 * Runs the timer through static coroutines that hold the notifier weakly and look it up again
 * after a wait, ending quietly if it is gone. start() ends the current run, writes the start to
 * the server and only then sets the local state and the tick; the tick advances the state and
 * triggers the periodic saves. Timer writes go through the issue's write queue. issue_ and the
 * state's issueId are set together and cleared together.
 */
#include "hub/services/timer_notifier.h"

#include <chrono>
#include <exception>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/issue_write_queue.h"
#include "hub/services/timer_service.h"
#include "hub/src/cadix_issue_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;
using tessarel::ProcessingStatus;
using Issue = TimerNotifier::Issue;

// A missing status counts as not started. With any other status, the timer sends no status write.
bool startsWork(const std::optional<ProcessingStatus>& status) {
  return !status || *status == ProcessingStatus::notStarted || *status == ProcessingStatus::queued ||
         *status == ProcessingStatus::draft;
}

constexpr std::int64_t kSaveEverySeconds = 60;

// Being alive is not enough: an unmounted notifier counts as gone too. Callers ask again after a
// wait, since either may have changed meanwhile.
std::shared_ptr<TimerNotifier> mountedOf(const std::weak_ptr<TimerNotifier>& self) {
  auto notifier = self.lock();
  return notifier && notifier->mounted() ? notifier : nullptr;
}

// A timer write waits behind the issue's other writes (a card edit, a re-order), as they wait behind it.
Future<void> queued(const platform::Ref& ref, const Issue& issue, IssueWriteQueue::Send send) {
  return ref.container().read(issueWriteQueueProvider)->run(issue->id.value_or(""), std::move(send));
}

Future<void> ended(Future<Issue> writing) { co_await writing; }

// The status write's answer merged into the issue, which reads as in progress after it.
Future<void> movedToWork(Future<IssueReply> moving, Issue issue) {
  const IssueReply moved = co_await moving;
  issue->updateFromJson(moved.json);
  issue->status = ProcessingStatus::inProgress;
}

}  // namespace

Future<void> TimerNotifier::start(Issue issue) {
  // The first test keeps two missing ids from counting as a match: with no timer running, an issue
  // without an id still goes on to start.
  if (state().issueId && state().issueId == issue->id) return Future<void>::ready();
  return starting(weak_from_this(), ref(), std::move(issue));
}

Future<void> TimerNotifier::starting(Self self, platform::Ref ref, Issue issue) {
  // If the stop fails, its exception leaves this coroutine here, so the new timer is not started
  // and the old issue and state stay in place.
  if (auto notifier = mountedOf(self); notifier && notifier->state().issueId) {
    Future<void> stopping = stoppingCurrent(self, ref);
    co_await stopping;
  }
  Future<TimerService> reading = tessarel::readApiOverClient<TimerService>(ref);
  const TimerService service = co_await reading;
  Future<void> startingTimer = queued(ref, issue, [service, issue] { return ended(service.startTimer(issue)); });
  co_await startingTimer;
  if (startsWork(issue->status)) {
    Future<void> moving = queued(ref, issue, [service, issue] {
      return movedToWork(service.updateIssue(issue, Json{{"status", "IN_PROGRESS"}}), issue);
    });
    // Best effort: the timer runs whatever the status.
    (void)co_await platform::failureOf(moving);
  }
  auto notifier = mountedOf(self);
  if (!notifier) co_return;
  notifier->issue_ = issue;
  // Counting starts at 0 on top of the time already spent: with timeSpent 300, the total is 360
  // after sixty ticks.
  notifier->setState(TimerState{issue->id, 0, issue->timeSpent.value_or(0.0)});
  notifier->startTickers();
}

void TimerNotifier::startTickers() {
  // A ticker left over from before would count each second twice.
  cancelTickers();
  Self self = weak_from_this();
  ticker_ = platform::Clock::current().periodic(std::chrono::seconds(1), [self] {
    auto notifier = mountedOf(self);
    if (!notifier) return;
    const std::int64_t elapsed = notifier->state().elapsedSeconds + 1;
    // The state goes first because saveElapsed() reads the total from it: at tick 60 with a base
    // of 120 it saves 180, not 179.
    notifier->setState(notifier->state().copyWith(elapsed));
    // The save rides on the tick, so that the one due at the same instant counts that second too.
    if (elapsed % kSaveEverySeconds == 0) notifier->saveElapsed();
  });
}

void TimerNotifier::cancelTickers() { ticker_.cancel(); }

void TimerNotifier::saveElapsed() {
  if (!issue_ || saveInFlight_) return;
  saveInFlight_ = true;
  // The total is taken now, so ticks during the write do not change what is sent; a later save
  // carries them.
  platform::spawn(scope_, saving(weak_from_this(), ref(), issue_, state().totalSeconds()));
}

Future<void> TimerNotifier::saving(Self self, platform::Ref ref, Issue issue, double seconds) {
  try {
    Future<TimerService> reading = tessarel::readApiOverClient<TimerService>(ref);
    const TimerService service = co_await reading;
    Future<void> writing =
        queued(ref, issue, [service, issue, seconds] { return service.updateElapsed(issue, seconds); });
    co_await writing;
  } catch (const platform::CancelledError&) {
  } catch (const std::exception& error) {
    tessarel::logWarning(std::string("Task timer save failed: ") + error.what());
  }
  // Reached after success, cancellation and a logged failure alike. If the flag stayed set, no
  // later periodic save would start.
  if (auto notifier = mountedOf(self)) notifier->saveInFlight_ = false;
}

Future<void> TimerNotifier::stop(Issue issue) {
  if (!state().issueId || state().issueId != issue->id) return Future<void>::ready();
  return stoppingCurrent(weak_from_this(), ref());
}

Future<void> TimerNotifier::stoppingCurrent(Self self, platform::Ref ref) {
  auto notifier = mountedOf(self);
  if (!notifier) co_return;
  // Ticking ends before the total is read, so the local count stands still while the write is
  // under way.
  notifier->cancelTickers();
  Issue issue = notifier->issue_;
  if (!issue) co_return;
  const double total = notifier->state().totalSeconds();
  // Dropped before the waits so that this coroutine does not itself keep the notifier alive; it is
  // looked up again afterwards.
  notifier.reset();
  Future<TimerService> reading = tessarel::readApiOverClient<TimerService>(ref);
  const TimerService service = co_await reading;
  Future<void> stopping =
      queued(ref, issue, [service, issue, total] { return ended(service.stopTimerWithTotal(issue, total)); });
  co_await stopping;
  notifier = mountedOf(self);
  if (!notifier) co_return;
  notifier->issue_.reset();
  notifier->setState({});
  // The time spent went on the issue: its lists and details follow.
  platform::publishChange(ref.container(), {record_kind::issue, issue->id.value_or("")});
}

Future<void> TimerNotifier::reset(Issue issue) {
  // The local run is cleared at once, before the request, so no further tick or periodic save
  // starts from the old count. It stays cleared even if the request fails.
  if (state().issueId && state().issueId == issue->id) {
    cancelTickers();
    issue_.reset();
    setState({});
  }
  return resetting(ref(), std::move(issue));
}

Future<void> TimerNotifier::resetting(platform::Ref ref, Issue issue) {
  Future<TimerService> reading = tessarel::readApiOverClient<TimerService>(ref);
  const TimerService service = co_await reading;
  Future<void> resettingTimer = queued(ref, issue, [service, issue] { return ended(service.resetTimer(issue)); });
  co_await resettingTimer;
}

const platform::NotifierProvider<TimerNotifier> timerProvider =
    platform::NotifierProvider<TimerNotifier>("timerProvider").autoDispose(false);

}  // namespace cadix
