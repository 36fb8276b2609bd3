#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "hub/utils/issue_reorder.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_notifier.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
class Assessment;
class LineItem;
class User;
}  // namespace tessarel

namespace cadix {

struct IssueReply;

// What createIssue sends besides the name, parent and dates.
struct IssueCreateOptions {
  // None: the signed-in user (nobody while signed out); an empty list sends no assignees.
  std::optional<std::vector<std::shared_ptr<tessarel::User>>> assignedUsers;
  std::optional<std::string> description;  // sent only when not empty
  std::string lineItemType = "TASK";
  tessarel::ProcessingStatus status = tessarel::ProcessingStatus::backlog;
};

// The request an edit of a task is sent as: PUT on the project's task path ("updatePMIssue", every single status
// change among them), on the issue's own path ("updatePMIssueDetail", the detail page's other edits), or the selection
// bar's status change of many on the issue's own path ("batchUpdatePMIssueStatus", whose answer carries no task).
enum class IssueEditPath { project, issue, batch };

// The issues of one project, in the server's order with created ones appended: the one owner of their records. A
// record it holds is never changed: every change is a new record in a new list, so a view holding one sees no change
// it was not told of, and finds the task again by id. An edit shows its plain values at once (no loading state); a
// create, delete or parent change waits for the server's answer; while no list is held they start from an empty one.
// A reply replaces the held issue with its id. Every write of an issue waits for its earlier ones (IssueWriteQueue).
// Failures reach the caller with the list as it was before the write; a renumbering that fails stops there, keys
// already written staying written. Main loop only; each call takes the current HTTP client; after disposal an answer
// changes nothing.
class IssueNotifier : public tessarel::platform::AsyncNotifier<std::vector<std::shared_ptr<tessarel::LineItem>>>,
                      public std::enable_shared_from_this<IssueNotifier> {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;
  using Issues = std::vector<Issue>;

  explicit IssueNotifier(std::string projectId) : projectId_(std::move(projectId)) {}

  [[nodiscard]] tessarel::platform::Future<Issues> build() override;
  // Loading, then the list or the error; never fails.
  [[nodiscard]] tessarel::platform::Future<void> refresh();
  // Fetches again while the held list stays on show, then holds the new one; a failure keeps the held list and
  // reaches the caller.
  [[nodiscard]] tessarel::platform::Future<void> reload();

  // Every write below publishes what it changed (the change hub: the issue, or for a create the collection, and the
  // parent whose children changed), so the task lists, the attention feeds, the details and the other projects'
  // lists follow. The list follows the issues too, and reads again quietly after a change published elsewhere of
  // the whole collection or of an issue it holds; its own writes it has applied already.

  // POSTs to the given project's path (callers pass that project's notifier); appends the issue.
  [[nodiscard]] tessarel::platform::Future<Issue> createIssue(std::string name, Issue parent,
                                                              std::shared_ptr<tessarel::Assessment> project,
                                                              std::optional<tessarel::DateTime> timeEnd,
                                                              std::optional<tessarel::DateTime> timeStart,
                                                              IssueCreateOptions options = {});
  // The one editor of the project's tasks. An edit finds the task by id in the held list and in its open detail and
  // shows its plain values in both at once as new records, sends one PUT {"set": fields, "remove": removeInput} (on
  // the path `path` names; a status always on the project's), holds the reply's record in both and, on a failure,
  // puts back in both what the edit changed; neither reads again. A new order key alone publishes nothing: no other
  // view shows it. Failures reach the caller.
  [[nodiscard]] tessarel::platform::Future<void> setStatus(std::string issueId, tessarel::ProcessingStatus status,
                                                           IssueEditPath path = IssueEditPath::project);
  // `alsoShown`: members in the record's own form to show at once beside the plain values of `fields` (the whole
  // assignee list a diff of it leads to).
  [[nodiscard]] tessarel::platform::Future<void> setFields(std::string issueId, tessarel::Json fields,
                                                           std::optional<tessarel::Json> removeInput = std::nullopt,
                                                           tessarel::Json alsoShown = tessarel::Json::object(),
                                                           IssueEditPath path = IssueEditPath::project);
  // The same edit of `issue`'s id shown only once answered (what the schedule's and the timeline's moves and the
  // custom fields wait for); a task not in the list (yet) is sent all the same.
  [[nodiscard]] tessarel::platform::Future<void> updateIssue(Issue issue, tessarel::Json fields,
                                                             std::optional<tessarel::Json> removeInput = std::nullopt);
  // Drops the issue from the list.
  [[nodiscard]] tessarel::platform::Future<void> deleteIssue(Issue issue);
  // The key writes of planIssueReorder one at a time through updateIssue, then, when the target has another
  // parent, the parent change ("reorderPMIssueParent").
  [[nodiscard]] tessarel::platform::Future<void> reorderIssue(Issue moved, Issue target, IssueDropPosition position);
  // Moves the issue under `newParent` ("reparentPMIssue"), keeping the held parents' child lists in step without
  // repeats.
  [[nodiscard]] tessarel::platform::Future<void> reparentIssue(Issue issue, Issue newParent);

 private:
  using Self = std::weak_ptr<IssueNotifier>;

  // Publishes what a write of this list changed, which the list has applied already.
  static void publishOwn(const Self& self, const tessarel::platform::Ref& ref,
                         const std::vector<tessarel::platform::RecordChange>& changes);

  [[nodiscard]] static tessarel::platform::Future<Issues> load(tessarel::platform::Ref ref, std::string projectId);
  [[nodiscard]] static tessarel::platform::Future<void> reloading(Self self, tessarel::platform::Ref ref,
                                                                  std::string projectId);
  [[nodiscard]] static tessarel::platform::Future<void> reloadingQuietly(Self self, tessarel::platform::Ref ref,
                                                                         std::string projectId);
  // Reads the project's tasks again after a create whose answer was lost: whether one named `name` is new since
  // `before`, which it sets in `found`; the list read is the one held from then on.
  [[nodiscard]] static tessarel::platform::Future<bool> landed(Self self, tessarel::platform::Ref ref,
                                                               std::string projectId, std::set<std::string> before,
                                                               std::string name, std::shared_ptr<Issue> found);
  [[nodiscard]] static tessarel::platform::Future<Issue> creating(Self self, tessarel::platform::Ref ref,
                                                                  std::string projectId, tessarel::Json body);
  // What an edit shows before its answer: the list's and the open detail's record of the task before it, and the new
  // record each shows (none where the holder has no record of the task, or the edit shows nothing before its answer).
  struct ShownEdit {
    Issue listed;
    Issue listedShown;
    Issue detailed;
    Issue detailedShown;
    tessarel::Json members = tessarel::Json::object();
  };
  // Puts back in each holder what a failed edit showed.
  static void putBackEdit(const Self& self, const tessarel::platform::Ref& ref, const ShownEdit& shown);
  [[nodiscard]] static tessarel::platform::Future<void> updating(Self self, tessarel::platform::Ref ref,
                                                                 std::string projectId, Issue issue, ShownEdit shown,
                                                                 std::optional<tessarel::Json> set,
                                                                 std::optional<tessarel::Json> remove,
                                                                 std::string operationName);
  // Shows the edit at once when `showAtOnce`, then updating behind the issue's earlier writes.
  [[nodiscard]] static tessarel::platform::Future<void> queuedUpdate(
      Self self, tessarel::platform::Ref ref, std::string projectId, Issue issue, std::optional<tessarel::Json> set,
      std::optional<tessarel::Json> remove, std::string operationName, bool showAtOnce,
      tessarel::Json alsoShown = tessarel::Json::object());
  // Holds `record` in place of the task with its id, and hands it to the task's open detail. `published`: the change
  // of the task is published next, which the detail holds already.
  static void holdRecord(const Self& self, const tessarel::platform::Ref& ref, const Issue& record,
                         bool published = false);
  [[nodiscard]] static tessarel::platform::Future<void> deleting(Self self, tessarel::platform::Ref ref,
                                                                 std::string projectId, std::string issueId,
                                                                 std::optional<std::string> parentId);
  [[nodiscard]] static tessarel::platform::Future<void> reordering(Self self, tessarel::platform::Ref ref,
                                                                   std::string projectId, Issue moved,
                                                                   IssueReorderPlan plan);
  [[nodiscard]] static tessarel::platform::Future<void> reparenting(Self self, tessarel::platform::Ref ref,
                                                                    std::string projectId, Issue issue,
                                                                    Issue newParent);

  std::string projectId_;
  bool publishing_ = false;
  // The edits of each task not yet answered: while a later one is due, an earlier reply leaves its shown value.
  std::map<std::string, int> pending_;
};

// What a write of one issue changed: the issue (as removed for a delete), and its parent, whose children changed.
[[nodiscard]] std::vector<tessarel::platform::RecordChange> issueChanges(const std::string& issueId,
                                                                         const std::optional<std::string>& parentId,
                                                                         bool removed = false);

// One member per project id, kept for the life of the program.
extern const tessarel::platform::AsyncNotifierProviderFamily<IssueNotifier, std::string> issueProvider;

}  // namespace cadix
