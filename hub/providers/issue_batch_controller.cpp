/*
 * Carries out bulk deletes and status edits on the selected issues of a list and reports how they
 * ended. Both actions go through start, which copies the selection and sets running_, then through
 * batching, which awaits the requests, publishes the change, posts one notice and ends selection
 * mode. The requests themselves are spread by fanOut, with deletes passing through the write queue
 * and status edits through each project's issue notifier. A drop takes a separate path,
 * followMove, which leaves running_ alone.
 */
#include "hub/providers/issue_batch_controller.h"

#include <exception>
#include <functional>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/issue_write_queue.h"
#include "hub/src/cadix_issue_api.h"
#include "platform/async/bounded_fan_out.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"
#include "shared/src/utils/date_time.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;
using Issue = std::shared_ptr<tessarel::LineItem>;

// The requests of a batch, at most kIssueBatchInFlight at once; fails with the first failure in the issues' order once
// every one has ended.
Future<void> fanOut(std::size_t count, std::function<Future<void>(std::size_t)> send) {
  // Each outcome holds either a value or an error, so one failed request does not stop the loop
  // below from seeing the rest.
  Future<std::vector<platform::FanOutOutcome<bool>>> sending =
      platform::boundedFanOut<bool>(count, kIssueBatchInFlight, [send](std::size_t index) {
        // The future is a parameter, not a capture: a coroutine's parameters live in its frame,
        // while captures would belong to this temporary lambda and be gone once it had suspended.
        return [](Future<void> written) -> Future<bool> {
          co_await written;
          co_return true;
        }(send(index));
      });
  const std::vector<platform::FanOutOutcome<bool>> outcomes = co_await sending;
  // The position in the batch decides, not the time. If issues 2 and 5 both fail and 5 ends first,
  // the error of 2 is still the one thrown.
  for (const platform::FanOutOutcome<bool>& outcome : outcomes) {
    if (outcome.error) std::rethrow_exception(outcome.error);
  }
}

Future<void> deleteOne(Client client, Issue issue, std::string stamp) {
  Future<void> deleting = batchDeleteIssue(std::move(client), issue->id.value_or(""));
  // A failed delete throws here, so deletedAt below is set only on an issue whose request
  // succeeded.
  co_await deleting;
  issue->deletedAt = tessarel::DateTime::parse(stamp);
}

Future<void> deletingAll(platform::Ref ref, BatchIssues issues) {
  Future<Client> reading = ref.future(tessarel::httpClientProvider);
  Client client = co_await reading;
  std::shared_ptr<IssueWriteQueue> queue = ref.container().read(issueWriteQueueProvider);
  // The clock gives milliseconds and DateTime takes microseconds, hence the factor: 1,500 ms
  // becomes 1,500,000 µs. It is taken once, before the requests start, so that they share it.
  const std::string stamp =
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true)
          .toIso8601Utc();
  Future<void> sending = fanOut(issues.size(), [client, queue, issues, stamp](std::size_t index) {
    // The queue is given the issue's id as key and a function, not a started request, so the
    // delete can begin when its turn comes.
    return queue->run(issues[index]->id.value_or(""),
                      [client, issue = issues[index], stamp] { return deleteOne(client, issue, stamp); });
  });
  co_await sending;
}

}  // namespace

Future<void> batchDeleteTasks(platform::Ref ref, BatchIssues issues) {
  return deletingAll(std::move(ref), std::move(issues));
}

Future<void> batchUpdateTaskStatus(platform::Ref ref, BatchIssues issues, tessarel::ProcessingStatus status,
                                   BatchProjectIdFor projectIdFor) {
  // The captures are copies because this function returns while requests are still to be sent;
  // references to its parameters would dangle by then.
  return fanOut(issues.size(), [ref, issues, status, projectIdFor](std::size_t index) {
    const Issue& issue = issues[index];
    // Checked for each issue as its turn comes, since the container may go in the middle of a
    // batch. The issues left then complete without a request.
    if (!ref.mounted()) return Future<void>::ready();
    return ref.container()
        .notifier(issueProvider(projectIdFor(*issue)))
        .setStatus(issue->id.value_or(""), status, IssueEditPath::batch);
  });
}

const platform::NotifierProviderFamily<IssueBatchController, std::string> issueBatchControllerProvider(
    "issueBatchControllerProvider");

// The key only tells the family's instances apart; nothing in the controller reads it.
IssueBatchController::IssueBatchController(std::string) {}

void IssueBatchController::update(const std::function<void(IssueListViewState&)>& change) {
  change(state_);
  changed();
}

Future<void> IssueBatchController::batching(std::shared_ptr<IssueBatchController> self, BatchIssues items, Kind kind,
                                            std::string status, ProjectIdFor projectIdFor) {
  platform::Ref ref = self->ref();
  const bool removing = kind == Kind::remove;
  // items is copied into the call, not moved, because its size is needed for the notice
  // afterwards. The status string is parsed only for a status batch; for a delete it is empty.
  Future<void> sending = removing ? batchDeleteTasks(ref, items)
                                  : batchUpdateTaskStatus(ref, items, tessarel::ProcessingStatus::fromString(status),
                                                          std::move(projectIdFor));
  // With Cancellation::returned a cancelled batch also comes back as a failure, so running_ is
  // still cleared and the controller can start another batch.
  const std::exception_ptr failure = co_await platform::failureOf(sending, platform::Cancellation::returned);
  // Done or not, some of the batch may have gone through: every list and detail of the issues reads again (a list
  // that fails to keeps what it held; the batch's own outcome is what the user is told).
  if (ref.mounted()) platform::publishChange(ref.container(), {record_kind::issue, ""});
  self->running_ = false;
  if (!failure) {
    self->notices_.post({.severity = tessarel::UserNotificationSeverity::success,
                         .text = (removing ? "Deleted " : "Updated ") + std::to_string(items.size()) + " tasks"});
  } else {
    const std::string error = tessarel::describeException(failure).text;
    tessarel::logError((removing ? "Batch delete failed: " : "Batch status update failed: ") + error);
    self->notices_.post({.severity = tessarel::UserNotificationSeverity::error,
                         .text = (removing ? "Failed to delete tasks: " : "Failed to update tasks: ") + error});
  }
  // Selection mode ends after a failure too. The single changed() that follows shows the cleared
  // running_, the new notice and the ended selection together.
  self->state_.exitSelection();
  self->changed();
}

// The selection is copied at the start, so selecting or deselecting rows during the batch does not
// alter what is sent. running_ is set before the work is created, which makes a second start
// return at once.
Future<void> IssueBatchController::start(Kind kind, std::string status, const ProjectIdFor& projectIdFor) {
  BatchIssues items = state_.selectedItems();
  if (items.empty() || running_) return Future<void>::ready();
  running_ = true;
  changed();
  Future<void> work = batching(self<IssueBatchController>(), std::move(items), kind, std::move(status), projectIdFor);
  hold(work);
  return work;
}

Future<void> IssueBatchController::deleteSelected(const ProjectIdFor& projectIdFor) {
  return start(Kind::remove, {}, projectIdFor);
}

Future<void> IssueBatchController::setSelectedStatus(tessarel::ProcessingStatus status,
                                                     const ProjectIdFor& projectIdFor) {
  // The status travels as its wire string so that start and batching can serve both kinds with one
  // signature; batching turns it back with fromString.
  return start(Kind::status, std::string(status.toJson()), projectIdFor);
}

// The future's value is the failure text, and an empty optional means the move went through. In
// that case there is no notice and no call to changed().
Future<void> IssueBatchController::moving(std::shared_ptr<IssueBatchController> self,
                                          Future<std::optional<std::string>> move) {
  const std::optional<std::string> failure = co_await move;
  if (!failure) co_return;
  self->notices_.post({.severity = tessarel::UserNotificationSeverity::error, .text = *failure});
  self->changed();
}

// The caller gets no future back, so the outcome shows only through the notices.
void IssueBatchController::followMove(Future<std::optional<std::string>> move) {
  spawnHeld(moving(self<IssueBatchController>(), std::move(move)));
}

}  // namespace cadix
