/*
 * Loads one issue, keeps it as the provider's state and sends the edits made directly on it. build
 * and refresh share load, which waits for the HTTP client and then fetches. A write goes through
 * the issue's queue into updating, which stores the reply and announces the change. Two flags
 * prevent reloads for what is already held: publishing_ covers the notifier's own announcements,
 * followed_ a single change after follow. Work that sets state after a wait holds the notifier
 * weakly and drops its result once that is gone or unmounted.
 */
#include "hub/providers/issue_detail_notifier.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/issue_write_queue.h"
#include "hub/src/cadix_issue_api.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/line_item.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;
using Issue = IssueDetailNotifier::Issue;
using IssueValue = platform::AsyncValue<Issue>;
using Client = std::shared_ptr<tessarel::HttpClientWrapper>;

// The returned shared pointer keeps the notifier alive while the caller uses it; null stands for
// gone and unmounted alike.
std::shared_ptr<IssueDetailNotifier> mountedOf(const std::weak_ptr<IssueDetailNotifier>& self) {
  auto notifier = self.lock();
  return notifier && notifier->mounted() ? notifier : nullptr;
}

}  // namespace

Future<Issue> IssueDetailNotifier::build() {
  // A removed issue is not read again: the read could only answer that it is gone, and its views close.
  platform::followChanges(ref(), record_kind::issue, [this](const platform::RecordChange& change) {
    if (publishing_ || !mounted()) return;
    // The id is tested first, so a change of another issue leaves the flag set. The first change
    // of this issue clears it and is skipped; the second reloads.
    if (change.id == issueId_ && std::exchange(followed_, false)) return;
    if (change.wholeKind() || (change.id == issueId_ && !change.removed)) ref().invalidateSelf();
  });
  return load(ref(), issueId_);
}

// Takes its arguments by value, because the coroutine goes on after the caller's variables may be
// gone.
Future<Issue> IssueDetailNotifier::load(platform::Ref ref, std::string issueId) {
  Future<Client> reading = ref.future(tessarel::httpClientProvider);
  Client client = co_await reading;
  Future<IssueReply> fetching = fetchIssueDetail(std::move(client), std::move(issueId));
  const IssueReply reply = co_await fetching;
  co_return reply.issue;
}

Future<void> IssueDetailNotifier::refresh() { return reloading(weak_from_this(), ref(), issueId_); }

Future<void> IssueDetailNotifier::reloading(Self self, platform::Ref ref, std::string issueId) {
  // The lambda captures nothing and gets everything as parameters: the lambda object ends with
  // this statement, while its coroutine may still be waiting and keeps its own copies.
  Future<void> attempt = [](Self self, platform::Ref ref, std::string issueId) -> Future<void> {
    Future<Issue> loading = load(ref, std::move(issueId));
    Issue issue = co_await loading;
    if (auto notifier = mountedOf(self)) notifier->setState(IssueValue::data(std::move(issue)));
  }(self, std::move(ref), std::move(issueId));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // A failed fetch becomes the error state, so the returned future still completes normally.
  if (auto notifier = mountedOf(self)) notifier->setState(IssueValue::error({failure, {}}));
}

void IssueDetailNotifier::follow(Issue record, bool published) {
  const Issue* held = state().value();
  // Only a newer record of the issue already held is taken; with nothing held, or with another id,
  // the call does nothing.
  if (!mounted() || !record || !held || !*held || (*held)->id != record->id) return;
  // True makes build's listener skip the next change of this issue; false also cancels a skip
  // still pending.
  followed_ = published;
  setState(IssueValue::data(std::move(record)));
}

Future<void> IssueDetailNotifier::updateField(Json fields, std::optional<Json> removeInput) {
  // A reload (after an invalidation) or a failed refresh keeps the last issue: a write then still goes out, as a
  // description saved while the parent's write refetches this issue would otherwise be lost.
  const Issue* held = state().value();
  if (!held || !*held) return Future<void>::ready();
  const std::string issueId = (*held)->id.value_or("");
  // The job captures copies, as it may start only after earlier writes of the issue have ended.
  // The issue it carries is the one held at the time of the call.
  return ref()
      .container()
      .read(issueWriteQueueProvider)
      ->run(issueId, [self = weak_from_this(), ref = ref(), issue = *held, fields = std::move(fields),
                      remove = std::move(removeInput)] { return updating(self, ref, issue, fields, remove); });
}

Future<void> IssueDetailNotifier::updating(Self self, platform::Ref ref, Issue held, Json set,
                                           std::optional<Json> remove) {
  const std::optional<std::string> parentId = held->parentLineItem ? held->parentLineItem->id : std::nullopt;
  Future<Client> reading = ref.future(tessarel::httpClientProvider);
  Client client = co_await reading;
  Future<IssueReply> sending =
      updateIssueDetail(std::move(client), held->id.value_or(""), issueUpdateBody(std::move(set), std::move(remove)));
  // A failed send throws here, before the state is touched, so the held issue stays and the error
  // reaches the caller.
  IssueReply updated = co_await sending;
  auto notifier = mountedOf(self);
  if (!notifier) co_return;
  notifier->setState(IssueValue::data(std::move(updated.issue)));
  // This detail holds the reply already; every other view of the issue and of its parent follows the change.
  notifier->publishing_ = true;
  for (const platform::RecordChange& change : issueChanges(held->id.value_or(""), parentId)) {
    platform::publishChange(ref.container(), change);
  }
  // Must be cleared again, since the listener in build ignores every change while it is set.
  notifier->publishing_ = false;
}

const platform::AsyncNotifierProviderFamily<IssueDetailNotifier, std::string> issueDetailProvider =
    platform::AsyncNotifierProviderFamily<IssueDetailNotifier, std::string>("issueDetailProvider").autoDispose(false);

}  // namespace cadix
