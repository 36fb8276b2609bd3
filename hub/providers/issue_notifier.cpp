/*
 * Holds a project's issue list and carries out the edits made to it. Field edits pass through
 * queuedUpdate, which may show the new values at once and then queues updating behind the issue's
 * earlier writes; the reply is taken in by holdRecord, and a failure is undone by putBackEdit.
 * Deletes and parent changes by reparentIssue use the same queue, while creates go through
 * sendOnce. The coroutines are static and hold the notifier weakly, so they look it up again after
 * waiting and leave the state alone once it is disposed.
 */
#include "hub/providers/issue_notifier.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "hub/models/cadix_record_kinds.h"
#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_write_queue.h"
#include "hub/providers/unconfirmed_write.h"
#include "hub/src/cadix_issue_api.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_notifier_provider.h"
#include "platform/state/async_value.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_over_client.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::Json;
using Issue = IssueNotifier::Issue;
using Issues = IssueNotifier::Issues;
using IssuesValue = platform::AsyncValue<Issues>;

// The operation of an edit sent on the issue's own path.
constexpr const char* kIssuePathEdit = "updatePMIssueDetail";
// Doubles as the route selector in updating: an edit under this name sends nothing but the status.
constexpr const char* kIssueBatchStatus = "batchUpdatePMIssueStatus";

// The notifier when it is still there.
std::shared_ptr<IssueNotifier> mountedOf(const std::weak_ptr<IssueNotifier>& self) {
  auto notifier = self.lock();
  // The object can outlive its disposal while someone still holds a pointer to it, so being alive
  // is not enough.
  return notifier && notifier->mounted() ? notifier : nullptr;
}

// The held list, or an empty one while none is held.
Issues heldOf(const IssueNotifier& notifier) {
  // Returns a copy of the list whose records are still shared. Callers change the copy and hand it
  // to setState, and must put a new record in place of one they want to alter.
  const Issues* held = notifier.state().value();
  return held ? *held : Issues{};
}

// Replaces in place and never adds: when the id is not in the list, the list comes back unchanged.
Issues replacing(Issues issues, const Issue& updated) {
  std::ranges::replace_if(
      issues, [&updated](const Issue& entry) { return entry->id == updated->id; }, updated);
  return issues;
}

// Id 5 gives {"parentLineItem": {"id": "5"}}; the same shape names the parent to attach under
// `set` and the one to detach under `remove`.
Json parentReference(const std::string& id) { return Json{{"parentLineItem", {{"id", id}}}}; }

IssueWriteQueue& writeQueueOf(const platform::Ref& ref) { return *ref.container().read(issueWriteQueueProvider); }

// Returns the held pointer itself and no copy, which putBackEdit relies on when it compares
// records by identity.
Issue heldRecordOf(const IssueNotifier& notifier, const std::string& id) {
  for (const Issue& entry : heldOf(notifier)) {
    if (entry && entry->id == id) return entry;
  }
  return nullptr;
}

// The members of `set` an edit shows before its answer: plain values, which a copy of the record takes without
// touching the records it links to.
Json scalarMembersOf(const std::optional<Json>& set) {
  Json scalars = Json::object();
  if (!set || !set->is_object()) return scalars;
  for (const auto& [key, value] : set->items()) {
    // From {"name": "A", "timeEnd": null, "parentLineItem": {...}} only the name is taken.
    if (value.is_primitive() && !value.is_null()) scalars[key] = value;
  }
  return scalars;
}

// Works on a copy so that `record` stays as it was and can be put back if the edit fails.
Issue withMembers(const Issue& record, const Json& members) {
  auto copy = std::make_shared<tessarel::LineItem>(*record);
  // An assignee list shown is the whole list, where a merge would add it to the held one.
  if (members.contains("assignedUser")) copy->assignedUser.clear();
  copy->updateFromJson(members);
  return copy;
}

// `record` with the members `keys` names as `before` had them: what a failed edit puts back.
Issue putBack(const Issue& record, const Issue& before, const Json& keys) {
  // Only the edited members go back, so what other edits changed in the meantime survives.
  const Json old = before->toJson();
  Json restored = Json::object();
  for (const auto& [key, value] : keys.items()) {
    if (old.contains(key)) restored[key] = old[key];
  }
  return withMembers(record, restored);
}

// The task's detail while it shows the task.
std::shared_ptr<IssueDetailNotifier> openDetailOf(const platform::Ref& ref, const std::string& id) {
  if (!ref.mounted()) return nullptr;
  auto detail = ref.container().currentNotifier(issueDetailProvider(id));
  // A detail that is disposed, still without an issue or showing another one counts as not open.
  // Callers can therefore read through its state value without checking it again.
  const Issue* held = detail && detail->mounted() ? detail->state().value() : nullptr;
  return held && *held && (*held)->id == id ? detail : nullptr;
}

Issue detailRecordOf(const platform::Ref& ref, const std::string& id) {
  const auto detail = openDetailOf(ref, id);
  return detail ? *detail->state().value() : nullptr;
}

bool holdsIssue(const Issues& issues, const std::string& id) {
  return std::ranges::any_of(issues, [&id](const Issue& entry) { return entry && entry->id == id; });
}

}  // namespace

std::vector<platform::RecordChange> issueChanges(const std::string& issueId, const std::optional<std::string>& parentId,
                                                 bool removed) {
  // Only the issue's own entry carries `removed`; the parent outlives its child and is merely
  // changed.
  std::vector<platform::RecordChange> changes{{record_kind::issue, issueId, removed}};
  if (parentId && !parentId->empty()) changes.push_back({record_kind::issue, *parentId});
  return changes;
}

void IssueNotifier::publishOwn(const Self& self, const platform::Ref& ref,
                               const std::vector<platform::RecordChange>& changes) {
  // After disposal the container is not touched, so nothing is published.
  if (!ref.mounted()) return;
  const std::shared_ptr<IssueNotifier> notifier = self.lock();
  // The flag is up just while the changes go out, so the listener from build() ignores them and
  // the list already held is not read again. If the notifier is gone, the changes still reach the
  // others.
  if (notifier) notifier->publishing_ = true;
  for (const platform::RecordChange& change : changes) platform::publishChange(ref.container(), change);
  if (notifier) notifier->publishing_ = false;
}

Future<Issues> IssueNotifier::build() {
  platform::followChanges(ref(), record_kind::issue, [this](const platform::RecordChange& change) {
    if (publishing_ || !mounted()) return;
    const Issues* held = state().value();
    // While no list is held, only a change of the whole kind starts a new read; changes of issues
    // outside this list are ignored.
    if (change.wholeKind() || (held && holdsIssue(*held, change.id))) ref().invalidateSelf();
  });
  return load(ref(), projectId_);
}

// Takes its arguments by value because a coroutine keeps running after the call returns, when the
// caller's variables may be gone.
Future<Issues> IssueNotifier::load(platform::Ref ref, std::string projectId) {
  Future<CadixIssueApi> reading = tessarel::readApiOverClient<CadixIssueApi>(ref, std::move(projectId));
  const CadixIssueApi api = co_await reading;
  Future<Issues> listing = api.list();
  co_return co_await listing;
}

Future<void> IssueNotifier::refresh() { return reloading(weak_from_this(), ref(), projectId_); }

Future<void> IssueNotifier::reloading(Self self, platform::Ref ref, std::string projectId) {
  // Unlike reload(), a refresh gives up the held value for a loading state and ends with the
  // failure as the state, not as an exception.
  if (auto notifier = mountedOf(self)) notifier->setState(IssuesValue::loading());
  // The lambda captures nothing and gets everything as parameters: its closure is destroyed at the
  // end of this statement, while the coroutine's parameters live on in its own frame.
  Future<void> attempt = [](Self self, platform::Ref ref, std::string projectId) -> Future<void> {
    Future<Issues> loading = load(ref, std::move(projectId));
    Issues issues = co_await loading;
    if (auto notifier = mountedOf(self)) notifier->setState(IssuesValue::data(std::move(issues)));
  }(self, std::move(ref), std::move(projectId));
  // A coroutine cannot co_await inside a catch block, so the failure is taken as a value and
  // handled below.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (auto notifier = mountedOf(self)) notifier->setState(IssuesValue::error({failure, {}}));
}

Future<void> IssueNotifier::reload() { return reloadingQuietly(weak_from_this(), ref(), projectId_); }

// The held list stays on show during the read. A failed read leaves it there, and the exception
// passes to the caller.
Future<void> IssueNotifier::reloadingQuietly(Self self, platform::Ref ref, std::string projectId) {
  Future<Issues> loading = load(ref, std::move(projectId));
  Issues issues = co_await loading;
  if (auto notifier = mountedOf(self)) notifier->setState(IssuesValue::data(std::move(issues)));
}

Future<Issue> IssueNotifier::createIssue(std::string name, Issue parent, std::shared_ptr<tessarel::Assessment> project,
                                         std::optional<tessarel::DateTime> timeEnd,
                                         std::optional<tessarel::DateTime> timeStart, IssueCreateOptions options) {
  Json body = {{"name", std::move(name)}, {"lineItemType", options.lineItemType}};
  if (options.description && !options.description->empty()) body["description"] = *options.description;
  body["status"] = std::string(options.status.toJson());
  Json assignees = Json::array();
  // A given list replaces the default even when it is empty, which creates an unassigned issue;
  // the signed-in user is filled in only when no list was given.
  if (options.assignedUsers) {
    for (const auto& user : *options.assignedUsers) {
      if (user && user->id) assignees.push_back({{"id", *user->id}});
    }
  } else if (tessarel::hasAuthControllerSeam()) {
    if (const auto userId = tessarel::authControllerSeam().readSignedInUserId(ref())) {
      assignees.push_back({{"id", *userId}});
    }
  }
  if (!assignees.empty()) body["assignedUser"] = std::move(assignees);
  if (timeStart) body["timeStart"] = timeStart->toIso8601Utc();
  if (timeEnd) body["timeEnd"] = timeEnd->toIso8601Utc();
  if (parent && parent->id) body["parentLineItem"] = {{"id", *parent->id}};
  // A project without an id falls back to this notifier's own.
  return creating(weak_from_this(), ref(), project ? project->id.value_or(projectId_) : projectId_, std::move(body));
}

Future<Issue> IssueNotifier::creating(Self self, platform::Ref ref, std::string projectId, Json body) {
  Future<CadixIssueApi> reading = tessarel::readApiOverClient<CadixIssueApi>(ref, projectId);
  const CadixIssueApi api = co_await reading;
  const std::string name = body.value("name", "");
  // The ids known before the send let landed() tell the new issue from an older one with the same
  // name.
  std::set<std::string> before;
  if (auto notifier = mountedOf(self)) {
    for (const Issue& held : heldOf(*notifier))
      if (held && held->id) before.insert(*held->id);
  }
  // A create, sent once: when its answer is lost the project's tasks are read again before it may be sent again.
  const auto reply = std::make_shared<std::optional<IssueReply>>();
  // Shared between this coroutine, the sending one and the check that reads the list again. If
  // `reply` is still empty after the wait, the issue is the one in `found`.
  const auto found = std::make_shared<Issue>();
  Future<std::optional<std::string>> sending = sendOnce(
      [](CadixIssueApi api, Json body, std::shared_ptr<std::optional<IssueReply>> reply) -> Future<void> {
        Future<IssueReply> creating = api.create(std::move(body));
        IssueReply created = co_await creating;
        *reply = std::move(created);
      }(api, std::move(body), reply),
      WriteLanding{"The task was not confirmed", "the project's tasks", [self, ref, projectId, before, name, found] {
                     // This lambda may capture because it is no coroutine itself; it passes copies
                     // on to landed().
                     return landed(self, ref, projectId, before, name, found);
                   }});
  (void)co_await sending;
  if (!*reply) {
    // Found by the read, which holds it already.
    publishOwn(self, ref, issueChanges("", parentIdOf(**found)));
    co_return *found;
  }
  IssueReply created = std::move(**reply);
  if (auto notifier = mountedOf(self)) {
    // The list is read again after the wait, so changes made during the send are not overwritten.
    Issues issues = heldOf(*notifier);
    issues.push_back(created.issue);
    notifier->setState(IssuesValue::data(std::move(issues)));
  }
  publishOwn(self, ref, issueChanges("", parentIdOf(*created.issue)));
  co_return created.issue;
}

Future<bool> IssueNotifier::landed(Self self, platform::Ref ref, std::string projectId, std::set<std::string> before,
                                   std::string name, std::shared_ptr<Issue> found) {
  Future<Issues> loading = load(ref, std::move(projectId));
  Issues issues = co_await loading;
  for (const Issue& issue : issues) {
    // With 1 and 2 held before, both named "Plan", and 1, 2 and 3 read now under that name, 3 is
    // the new one. If several are new, the last in the list is taken.
    if (issue && issue->id && !before.contains(*issue->id) && issue->name == name) *found = issue;
  }
  // The fresh list is held whether or not the issue was found.
  if (auto notifier = mountedOf(self)) notifier->setState(IssuesValue::data(std::move(issues)));
  co_return *found != nullptr;
}

Future<void> IssueNotifier::setStatus(std::string issueId, tessarel::ProcessingStatus status, IssueEditPath path) {
  return setFields(std::move(issueId), Json{{"status", std::string(status.toJson())}}, std::nullopt, Json::object(),
                   path);
}

Future<void> IssueNotifier::setFields(std::string issueId, Json fields, std::optional<Json> removeInput, Json alsoShown,
                                      IssueEditPath path) {
  Issue issue = heldRecordOf(*this, issueId);
  // An issue outside the list gets a bare record with just its id, so it can still be edited.
  if (!issue) issue = std::make_shared<tessarel::LineItem>(std::move(issueId));
  // The operation name also picks the route in updating. `alsoShown` holds members that are
  // displayed at once but not sent.
  return queuedUpdate(weak_from_this(), ref(), projectId_, std::move(issue), std::move(fields), std::move(removeInput),
                      path == IssueEditPath::issue   ? kIssuePathEdit
                      : path == IssueEditPath::batch ? kIssueBatchStatus
                                                     : "updatePMIssue",
                      true, std::move(alsoShown));
}

// Shows nothing before the answer, so the list changes only when the reply is held.
Future<void> IssueNotifier::updateIssue(Issue issue, Json fields, std::optional<Json> removeInput) {
  return queuedUpdate(weak_from_this(), ref(), projectId_, std::move(issue), std::move(fields), std::move(removeInput),
                      "updatePMIssue", false);
}

// Replaces the record in the list and in an open detail, so that both show the same one.
// `published` must be true only when the caller publishes the issue's change next.
void IssueNotifier::holdRecord(const Self& self, const platform::Ref& ref, const Issue& record, bool published) {
  if (auto notifier = mountedOf(self)) notifier->setState(IssuesValue::data(replacing(heldOf(*notifier), record)));
  if (!record->id) return;
  if (auto detail = openDetailOf(ref, *record->id)) detail->follow(record, published);
}

// Not a coroutine: the edit is on show before this returns, and only the sending waits in the
// queue.
Future<void> IssueNotifier::queuedUpdate(Self self, platform::Ref ref, std::string projectId, Issue issue,
                                         std::optional<Json> set, std::optional<Json> remove, std::string operationName,
                                         bool showAtOnce, Json alsoShown) {
  const std::string issueId = issue->id.value_or("");
  ShownEdit shown;
  shown.members = scalarMembersOf(set);
  // Members of `alsoShown` win over those sent under the same key.
  shown.members.update(alsoShown);
  auto notifier = mountedOf(self);
  // The list and the detail can hold different records of one issue, so each keeps its own former
  // record for a put-back.
  if (notifier) shown.listed = heldRecordOf(*notifier, issueId);
  shown.detailed = detailRecordOf(ref, issueId);
  // A held record is preferred to the one passed in, which may be older; updating reads the former
  // parent from it.
  if (shown.listed || shown.detailed) issue = shown.listed ? shown.listed : shown.detailed;
  if (showAtOnce && !shown.members.empty()) {
    if (shown.listed) {
      shown.listedShown = withMembers(shown.listed, shown.members);
      // `listed` is set only when the notifier was found above, so the pointer is valid here.
      notifier->setState(IssuesValue::data(replacing(heldOf(*notifier), shown.listedShown)));
    }
    if (shown.detailed) {
      shown.detailedShown = withMembers(shown.detailed, shown.members);
      // Passes false because the server has not confirmed the value and no change is published
      // yet.
      openDetailOf(ref, issueId)->follow(shown.detailedShown, false);
    }
  }
  // Counted before the write is queued, so an earlier edit that is answered first can see that
  // this one is still waiting.
  if (notifier) ++notifier->pending_[issueId];
  // The job may start much later, so it owns copies of everything it needs.
  return writeQueueOf(ref).run(issueId, [self, ref, projectId, issue, shown, set, remove, operationName] {
    return updating(self, ref, projectId, issue, shown, set, remove, operationName);
  });
}

void IssueNotifier::putBackEdit(const Self& self, const platform::Ref& ref, const ShownEdit& shown) {
  const Json& keys = shown.members;
  auto notifier = mountedOf(self);
  // An edit that was not shown in the list has nothing to undo there.
  if (const Issue current = notifier && shown.listedShown ? heldRecordOf(*notifier, *shown.listed->id) : nullptr) {
    // If the list still holds the very copy this edit placed, the former record returns whole.
    // Otherwise something has replaced it: when edit 1 renames A to B, edit 2 sets a status and
    // edit 1 then fails, the name goes back to A and the status stays.
    const Issue restored = current == shown.listedShown ? shown.listed : putBack(current, shown.listed, keys);
    notifier->setState(IssuesValue::data(replacing(heldOf(*notifier), restored)));
  }
  // The detail is checked on its own, since it may have moved on when the list has not, or the
  // other way round.
  if (const Issue current = shown.detailedShown ? detailRecordOf(ref, *shown.detailed->id) : nullptr) {
    const Issue restored = current == shown.detailedShown ? shown.detailed : putBack(current, shown.detailed, keys);
    openDetailOf(ref, *shown.detailed->id)->follow(restored, false);
  }
}

Future<void> IssueNotifier::updating(Self self, platform::Ref ref, std::string projectId, Issue issue, ShownEdit shown,
                                     std::optional<Json> set, std::optional<Json> remove, std::string operationName) {
  const std::string issueId = issue->id.value_or("");
  // Read before the send, as the reply names only the new parent.
  const std::optional<std::string> parentBefore = parentIdOf(*issue);
  // All three routes run inside one coroutine, so a failure in any of them, including getting the
  // client, is caught at a single point below.
  Future<IssueReply> sending = [](platform::Ref ref, std::string projectId, std::string issueId, Json body,
                                  std::string operationName,
                                  Issue shownRecord) -> Future<IssueReply> {
    if (operationName == kIssueBatchStatus) {
      Future<std::shared_ptr<tessarel::HttpClientWrapper>> reading = ref.future(tessarel::httpClientProvider);
      std::shared_ptr<tessarel::HttpClientWrapper> client = co_await reading;
      // This call takes only the issue id and the status; other members of the body are not sent
      // on this route.
      Future<void> updating =
          batchUpdateIssueStatus(std::move(client), issueId, body["set"].value("status", std::string()));
      co_await updating;
      // Its answer carries no task: the task is what the edit showed.
      co_return IssueReply{.issue = std::move(shownRecord), .json = {}};
    }
    // The issue's own path needs no project id, so it uses the HTTP client directly and not the
    // project's API.
    if (operationName == kIssuePathEdit) {
      Future<std::shared_ptr<tessarel::HttpClientWrapper>> reading = ref.future(tessarel::httpClientProvider);
      std::shared_ptr<tessarel::HttpClientWrapper> client = co_await reading;
      Future<IssueReply> updating = updateIssueDetail(std::move(client), std::move(issueId), std::move(body));
      co_return co_await updating;
    }
    Future<CadixIssueApi> reading = tessarel::readApiOverClient<CadixIssueApi>(ref, std::move(projectId));
    const CadixIssueApi api = co_await reading;
    Future<IssueReply> updating = api.update(std::move(issueId), std::move(body), std::move(operationName));
    co_return co_await updating;
  }(ref, std::move(projectId), issueId, issueUpdateBody(set, remove), std::move(operationName),
                                                     shown.listedShown     ? shown.listedShown
                                                     : shown.detailedShown ? shown.detailedShown
                                                                           : withMembers(issue, shown.members));
  // The failure is taken as a value because the waiting count must go down and the edit must be
  // undone before the caller hears of it.
  const std::exception_ptr failure = co_await platform::failureOf(sending, platform::Cancellation::returned);
  // While a later edit of the task waits, its value stays on show until its own answer.
  bool last = true;
  if (auto notifier = mountedOf(self)) {
    // With two edits queued the count is 2. The first answer leaves 1 and is not put on show; the
    // second leaves 0, is held, and the entry is erased.
    const int left = --notifier->pending_[issueId];
    if (left <= 0) notifier->pending_.erase(issueId);
    last = left <= 0;
  }
  if (failure) {
    // Runs before the rethrow, so the former values are already back when the caller handles the
    // error.
    putBackEdit(self, ref, shown);
    std::rethrow_exception(failure);
  }
  const IssueReply updated = sending.get();
  // An order key places the issue in this list alone, which holds it already.
  const bool orderKeyOnly = !remove && set && set->is_object() && set->size() == 1 && set->contains("orderKey");
  // An answer that is not the last is skipped here only; its changes are still published below.
  if (last) holdRecord(self, ref, updated.issue, !orderKeyOnly);
  if (orderKeyOnly) co_return;
  std::vector<platform::RecordChange> changes = issueChanges(issueId, parentIdOf(*updated.issue));
  // Moving issue 7 from parent 3 to parent 5 publishes 7 and 5 first and then 3, so the parent
  // that lost the child is read again too.
  if (parentBefore != parentIdOf(*updated.issue)) {
    for (platform::RecordChange& change : issueChanges("", parentBefore)) {
      // Entries for the whole kind are left out, because such a change makes a list reload
      // whatever it holds, as the listener in build() shows.
      if (!change.wholeKind()) changes.push_back(std::move(change));
    }
  }
  publishOwn(self, ref, changes);
}

Future<void> IssueNotifier::deleteIssue(Issue issue) {
  // Behind the issue's pending writes: a delete that overtook one would leave that write to fail on a gone issue.
  std::string issueId = issue->id.value_or("");
  // The parent is noted now, since after the delete there is no reply to read it from.
  return writeQueueOf(ref()).run(
      issueId, [self = weak_from_this(), ref = ref(), projectId = projectId_, issueId, parentId = parentIdOf(*issue)] {
        return deleting(self, ref, projectId, issueId, parentId);
      });
}

Future<void> IssueNotifier::deleting(Self self, platform::Ref ref, std::string projectId, std::string issueId,
                                     std::optional<std::string> parentId) {
  Future<CadixIssueApi> reading = tessarel::readApiOverClient<CadixIssueApi>(ref, std::move(projectId));
  const CadixIssueApi api = co_await reading;
  Future<void> sending = api.remove(issueId);
  // The list is changed only after the server has accepted the delete; on failure the exception
  // leaves here and the issue stays listed.
  co_await sending;
  if (auto notifier = mountedOf(self)) {
    Issues issues = heldOf(*notifier);
    std::erase_if(issues, [&issueId](const Issue& entry) { return entry->id == issueId; });
    notifier->setState(IssuesValue::data(std::move(issues)));
  }
  // Published after the list has dropped the issue, with the parent's change following so that its
  // detail loses the child.
  publishOwn(self, ref, issueChanges(issueId, parentId, true));
}

Future<void> IssueNotifier::reorderIssue(Issue moved, Issue target, IssueDropPosition position) {
  // The plan is made from the list as held at this moment, before any of its writes has changed an
  // order key.
  IssueReorderPlan plan = planIssueReorder(heldOf(*this), moved, *target, position);
  // A drop that changes nothing finishes at once without a request.
  if (plan.nothing) return Future<void>::ready();
  return reordering(weak_from_this(), ref(), projectId_, std::move(moved), std::move(plan));
}

Future<void> IssueNotifier::reordering(Self self, platform::Ref ref, std::string projectId, Issue moved,
                                       IssueReorderPlan plan) {
  // The key writes go out one after another. If one fails, the exception ends the run: the later
  // keys and the parent move are not sent, while earlier writes stay.
  for (const IssueReorderPlan::KeyWrite& write : plan.keyWrites) {
    Future<void> writing = queuedUpdate(self, ref, projectId, write.issue, Json{{"orderKey", write.orderKey}},
                                        std::nullopt, "updatePMIssue", true);
    co_await writing;
    // Once the notifier is disposed, the remaining writes are dropped.
    if (!mountedOf(self)) co_return;
  }
  const std::optional<std::string> oldParent = parentIdOf(*moved);
  // Under the same parent the order keys were the whole job.
  if (oldParent == plan.parentId) co_return;
  // From parent 3 to 5 this sets 5 and removes 3; to the top level it only removes 3, and from the
  // top level it only sets 5.
  std::optional<Json> set;
  if (plan.parentId) set = parentReference(*plan.parentId);
  std::optional<Json> remove;
  if (oldParent) remove = parentReference(*oldParent);
  // Although it asks to be shown at once, a parent reference is an object and no plain value, so
  // the move appears only with its reply.
  Future<void> moving =
      queuedUpdate(self, ref, projectId, moved, std::move(set), std::move(remove), "reorderPMIssueParent", true);
  co_await moving;
}

Future<void> IssueNotifier::reparentIssue(Issue issue, Issue newParent) {
  const std::string issueId = issue->id.value_or("");
  // Queued under the moved issue's id; writes to either parent do not hold it up.
  return writeQueueOf(ref()).run(issueId, [self = weak_from_this(), ref = ref(), projectId = projectId_, issue,
                                           newParent] { return reparenting(self, ref, projectId, issue, newParent); });
}

// Unlike a reorder, this also mends the child lists of both parents in the held list, so the tree
// is right without another read.
Future<void> IssueNotifier::reparenting(Self self, platform::Ref ref, std::string projectId, Issue issue,
                                        Issue newParent) {
  const std::optional<std::string> oldParent = parentIdOf(*issue);
  const std::string newParentId = newParent->id.value_or("");
  std::optional<Json> remove;
  if (oldParent) remove = parentReference(*oldParent);
  Future<CadixIssueApi> reading = tessarel::readApiOverClient<CadixIssueApi>(ref, std::move(projectId));
  const CadixIssueApi api = co_await reading;
  Future<IssueReply> sending =
      api.update(issue->id.value_or(""), issueUpdateBody(parentReference(newParentId), remove), "reparentPMIssue");
  const IssueReply updated = co_await sending;
  std::vector<platform::RecordChange> changes = issueChanges(issue->id.value_or(""), newParentId);
  if (oldParent) changes.push_back({record_kind::issue, *oldParent});
  auto notifier = mountedOf(self);
  // Without a list to mend the change is still announced, as details and other lists may follow
  // it.
  if (!notifier) {
    publishOwn(self, ref, changes);
    co_return;
  }
  // The parents' child lists change in new records too: the records held before may be shown elsewhere.
  Issues issues = heldOf(*notifier);
  // The new parent is tested before the old one, so when both are the same issue the child is not
  // taken out of its list.
  for (Issue& entry : issues) {
    if (entry->id == issue->id) {
      entry = updated.issue;
    } else if (entry->id == newParentId) {
      // Prevents a second entry when the new parent already lists the issue, as after a repeated
      // move.
      const bool holds = std::ranges::any_of(
          entry->childLineItems, [&updated](const Issue& child) { return child && child->id == updated.issue->id; });
      if (!holds) {
        entry = std::make_shared<tessarel::LineItem>(*entry);
        entry->childLineItems.push_back(updated.issue);
      }
    } else if (oldParent && entry->id == oldParent) {
      entry = std::make_shared<tessarel::LineItem>(*entry);
      std::erase_if(entry->childLineItems, [&issue](const Issue& child) { return child && child->id == issue->id; });
    }
  }
  notifier->setState(IssuesValue::data(std::move(issues)));
  // Given the reply before the publishing below, the open detail already holds the new record when
  // the change arrives.
  if (auto detail = openDetailOf(ref, issue->id.value_or(""))) detail->follow(updated.issue, true);
  publishOwn(self, ref, changes);
}

// Each key has its own notifier, and autoDispose(false) keeps its list when nothing is listening
// any more.
const platform::AsyncNotifierProviderFamily<IssueNotifier, std::string> issueProvider =
    platform::AsyncNotifierProviderFamily<IssueNotifier, std::string>("issueProvider").autoDispose(false);

}  // namespace cadix
