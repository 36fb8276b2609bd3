#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {
class LineItem;
class User;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

// The issues the dependency picker offers: the project's issues in their order, less the open issue and its present
// dependencies; parents, children and every type stay.
[[nodiscard]] std::vector<std::shared_ptr<tessarel::LineItem>> dependencyCandidates(
    const std::vector<std::shared_ptr<tessarel::LineItem>>& projectIssues, const tessarel::LineItem& issue);

// The description with the sprint goal set to the trimmed `goal` (removed when blank): the visible text and every
// other metadata field stay as stored.
[[nodiscard]] std::string descriptionWithSprintGoal(const std::optional<std::string>& description,
                                                    const std::string& goal);
// The trimmed `visibleText` with the stored metadata block, the empty block ("{}") when there is none.
[[nodiscard]] std::string descriptionWithVisibleText(const std::optional<std::string>& description,
                                                     const std::string& visibleText);

// The edits of the issue page and its body: each one write through the issue's detail state (updateField, so behind
// the issue's earlier writes in IssueWriteQueue); the answer becomes the shown issue. A choice that changes nothing
// sends nothing. A failed write is logged and shown through the error toast while this controller lives ("Failed to
// update task: ", "Failed to add dependency: ", "Failed to remove dependency: " and the error); the shown issue stays
// as stored. Writes that started go on when it goes. Main loop only; `container` outlives this.
class IssueDetailController {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;
  using Users = std::vector<std::shared_ptr<tessarel::User>>;
  using ErrorToast = std::function<void(const std::string&)>;

  IssueDetailController(tessarel::platform::ProviderContainer& container, std::string issueId, std::string projectId);
  ~IssueDetailController();
  IssueDetailController(const IssueDetailController&) = delete;
  IssueDetailController& operator=(const IssueDetailController&) = delete;

  void setErrorToast(ErrorToast toast) { *toast_ = std::move(toast); }

  // The issue the detail state holds; null while it loads, failed or found none.
  [[nodiscard]] Issue issue() const;
  // The parent's type, as the type picker wants it; none without a parent.
  [[nodiscard]] std::optional<tessarel::LineItemType> parentType() const;
  // The picker's candidates from the project's issue list as it stands (empty while it is not loaded).
  [[nodiscard]] std::vector<Issue> dependencyCandidates() const;

  // Each completes once its write ended; none fails.
  [[nodiscard]] tessarel::platform::Future<void> setStatus(tessarel::ProcessingStatus status);
  [[nodiscard]] tessarel::platform::Future<void> setType(tessarel::LineItemType type);
  // None is "No priority": an empty "set" and "remove" {"priority": the old one}; nothing for an issue without one.
  [[nodiscard]] tessarel::platform::Future<void> setPriority(std::optional<std::string> priority);
  // The assignee diff by user id; the record shows the picked people at once and gets the old ones back on a
  // failure; a success fetches the issue again.
  [[nodiscard]] tessarel::platform::Future<void> setAssignees(Users users);
  // The date editor's payload halves; both empty send nothing.
  [[nodiscard]] tessarel::platform::Future<void> saveDates(tessarel::Json set, tessarel::Json remove);
  // The trimmed name, sent even when unchanged. True when the editor may close: written, or blank (nothing sent).
  [[nodiscard]] tessarel::platform::Future<bool> saveName(std::string text);
  // The description with the new sprint goal or the new visible text. Each waits for the issue's earlier writes and
  // builds its body from the record they left, so a goal saved behind a description save keeps that text. True when
  // written or when no issue is held (nothing sent).
  [[nodiscard]] tessarel::platform::Future<bool> saveSprintGoal(std::string goal);
  [[nodiscard]] tessarel::platform::Future<bool> saveVisibleDescription(std::string text);
  // {"set": {"dependencyLineItems": [{"id": ...}]}}; a remove sends an empty "set" beside the "remove". On success
  // the shown list has the change and the detail and the project lists fetch again; on failure it is unchanged.
  [[nodiscard]] tessarel::platform::Future<void> addDependency(Issue dependency);
  [[nodiscard]] tessarel::platform::Future<void> removeDependency(std::string dependencyId);

 private:
  [[nodiscard]] tessarel::platform::Future<bool> write(tessarel::Json set, std::optional<tessarel::Json> remove,
                                                       std::string failurePrefix);

  tessarel::platform::ProviderContainer& container_;
  std::string issueId_;
  std::string projectId_;
  std::shared_ptr<ErrorToast> toast_ = std::make_shared<ErrorToast>();
};

}  // namespace cadix
