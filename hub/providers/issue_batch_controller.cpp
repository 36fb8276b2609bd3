#include "hub/providers/issue_batch_controller.h"

#include <exception>
#include <set>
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

enum class BatchKind { remove, status };

Future<void> sendOne(Client client, BatchKind kind, Issue issue, std::string status, std::string stamp) {
  const std::string id = issue->id.value_or("");
  if (kind == BatchKind::remove) {
    Future<void> deleting = batchDeleteIssue(std::move(client), id);
    co_await deleting;
    issue->deletedAt = tessarel::DateTime::parse(stamp);
  } else {
    Future<void> updating = batchUpdateIssueStatus(std::move(client), id, status);
    co_await updating;
    issue->status = tessarel::ProcessingStatus::fromString(status);
  }
}

Future<void> runBatch(platform::Ref ref, BatchIssues issues, BatchKind kind, std::string status) {
  Future<Client> reading = ref.future(tessarel::httpClientProvider);
  Client client = co_await reading;
  std::shared_ptr<IssueWriteQueue> queue = ref.container().read(issueWriteQueueProvider);
  const std::string stamp =
      tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true)
          .toIso8601Utc();
  Future<std::vector<platform::FanOutOutcome<bool>>> sending = platform::boundedFanOut<bool>(
      issues.size(), kIssueBatchInFlight, [client, queue, issues, kind, status, stamp](std::size_t index) {
        return [](Future<void> written) -> Future<bool> {
          co_await written;
          co_return true;
        }(queue->run(issues[index]->id.value_or(""), [client, kind, issue = issues[index], status, stamp] {
                 return sendOne(client, kind, issue, status, stamp);
               }));
      });
  const std::vector<platform::FanOutOutcome<bool>> outcomes = co_await sending;
  for (const platform::FanOutOutcome<bool>& outcome : outcomes) {
    if (outcome.error) std::rethrow_exception(outcome.error);
  }
}

}  // namespace

Future<void> batchDeleteTasks(platform::Ref ref, BatchIssues issues) {
  return runBatch(std::move(ref), std::move(issues), BatchKind::remove, {});
}

Future<void> batchUpdateTaskStatus(platform::Ref ref, BatchIssues issues, tessarel::ProcessingStatus status) {
  return runBatch(std::move(ref), std::move(issues), BatchKind::status, std::string(status.toJson()));
}

const platform::NotifierProviderFamily<IssueBatchController, std::string> issueBatchControllerProvider(
    "issueBatchControllerProvider");

IssueBatchController::IssueBatchController(std::string) {}

void IssueBatchController::update(const std::function<void(IssueListViewState&)>& change) {
  change(state_);
  changed();
}

Future<void> IssueBatchController::batching(std::shared_ptr<IssueBatchController> self, BatchIssues items, Kind kind,
                                            std::string status, std::set<std::string> projectIds) {
  platform::Ref ref = self->ref();
  Future<void> sending =
      runBatch(ref, items, kind == Kind::remove ? BatchKind::remove : BatchKind::status, std::move(status));
  const std::exception_ptr failure = co_await platform::failureOf(sending, platform::Cancellation::returned);
  // Done or not, some of the batch may have gone through: every list and detail of the issues reads again (a list
  // that fails to keeps what it held; the batch's own outcome is what the user is told).
  if (ref.mounted()) platform::publishChange(ref.container(), {record_kind::issue, ""});
  self->running_ = false;
  const bool removing = kind == Kind::remove;
  if (!failure) {
    self->notices_.post({.severity = tessarel::UserNotificationSeverity::success,
                         .text = (removing ? "Deleted " : "Updated ") + std::to_string(items.size()) + " tasks"});
  } else {
    const std::string error = tessarel::describeException(failure).text;
    tessarel::logError((removing ? "Batch delete failed: " : "Batch status update failed: ") + error);
    self->notices_.post({.severity = tessarel::UserNotificationSeverity::error,
                         .text = (removing ? "Failed to delete tasks: " : "Failed to update tasks: ") + error});
  }
  self->state_.exitSelection();
  self->changed();
}

Future<void> IssueBatchController::start(Kind kind, std::string status, const ProjectIdFor& projectIdFor) {
  BatchIssues items = state_.selectedItems();
  if (items.empty() || running_) return Future<void>::ready();
  std::set<std::string> projectIds;
  for (const Issue& item : items) projectIds.insert(projectIdFor(*item));
  running_ = true;
  changed();
  Future<void> work =
      batching(self<IssueBatchController>(), std::move(items), kind, std::move(status), std::move(projectIds));
  hold(work);
  return work;
}

Future<void> IssueBatchController::deleteSelected(const ProjectIdFor& projectIdFor) {
  return start(Kind::remove, {}, projectIdFor);
}

Future<void> IssueBatchController::setSelectedStatus(tessarel::ProcessingStatus status,
                                                     const ProjectIdFor& projectIdFor) {
  return start(Kind::status, std::string(status.toJson()), projectIdFor);
}

Future<void> IssueBatchController::moving(std::shared_ptr<IssueBatchController> self,
                                          Future<std::optional<std::string>> move) {
  const std::optional<std::string> failure = co_await move;
  if (!failure) co_return;
  self->notices_.post({.severity = tessarel::UserNotificationSeverity::error, .text = *failure});
  self->changed();
}

void IssueBatchController::followMove(Future<std::optional<std::string>> move) {
  spawnHeld(moving(self<IssueBatchController>(), std::move(move)));
}

}  // namespace cadix
