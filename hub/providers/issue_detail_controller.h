#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/controller_notices.h"
#include "hub/providers/project_issue_key.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {
class LineItem;
class User;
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

// The edits of the issue page and its body, and of the sprint overview: each one write behind the issue's earlier
// writes (IssueWriteQueue), each an edit of the project's tasks (IssueNotifier::setFields: shown at once in the list
// and the detail alike and put back on a failure), on the issue's own path but for the status; the issue's detail
// state (updateField) only for an issue opened without its project. The answer becomes the shown issue. A
// choice that changes nothing sends nothing. A failed write is logged and leaves its message for the view shown then
// ("Failed to update task: ", "Failed to add dependency: ", "Failed to remove dependency: " and the error); the shown
// issue stays as stored. It also holds the text sections being edited (the name, the sprint goal, the description):
// whether each is open and what is typed there, so that a view built again shows them as they were; their saves run
// one at a time. Held while a write runs; writes that started go on when every view went. Main loop only.
class IssueDetailController final : public tessarel::platform::ControllerNotifier {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;
  using Users = std::vector<std::shared_ptr<tessarel::User>>;
  // The sections edited as text.
  enum class Section { name, goal, description };

  explicit IssueDetailController(ProjectIssueKey key);

  // The failures to show, once.
  [[nodiscard]] std::vector<ControllerNotice> takeNotices() { return notices_.take(); }

  // The issue the detail state holds; null while it loads, failed or found none.
  [[nodiscard]] Issue issue();
  // The parent's type, as the type picker wants it; none without a parent.
  [[nodiscard]] std::optional<tessarel::LineItemType> parentType();
  // The picker's candidates from the project's issue list as it stands (empty while it is not loaded).
  [[nodiscard]] std::vector<Issue> dependencyCandidates();

  // A section open for editing and its text; the text is the stored one when it opened.
  [[nodiscard]] bool editing(Section section) const { return draftOf(section).open; }
  [[nodiscard]] const std::string& draft(Section section) const { return draftOf(section).text; }
  // Opens the section with the stored text; nothing while it is open.
  void startEditing(Section section);
  // What is typed; the views are not shown again for it.
  void type(Section section, std::string text);
  // Closes the section; its text goes.
  void cancelEditing(Section section);
  // A save of a section runs: the sections' "Save" is off.
  [[nodiscard]] bool saving() const { return saving_; }
  // Saves the open section's text (saveName, saveSprintGoal, saveVisibleDescription); closes it once written unless
  // more was typed meanwhile, keeps it open with its text on a failure. Nothing while a save runs.
  [[nodiscard]] tessarel::platform::Future<void> save(Section section);

  // Each completes once its write ended; none fails.
  [[nodiscard]] tessarel::platform::Future<void> setStatus(tessarel::ProcessingStatus status);
  [[nodiscard]] tessarel::platform::Future<void> setType(tessarel::LineItemType type);
  // None is "No priority": an empty "set" and "remove" {"priority": the old one}; nothing for an issue without one.
  [[nodiscard]] tessarel::platform::Future<void> setPriority(std::optional<std::string> priority);
  // The assignee diff by user id, as an edit of the project's tasks: the picked people show at once and the old ones
  // come back on a failure; a success fetches the issue again.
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
  struct Draft {
    bool open = false;
    std::string text;
  };
  enum class DescriptionPart { sprintGoal, visibleText };

  [[nodiscard]] const Draft& draftOf(Section section) const { return drafts_[static_cast<std::size_t>(section)]; }
  [[nodiscard]] Draft& draftOf(Section section) { return drafts_[static_cast<std::size_t>(section)]; }
  [[nodiscard]] tessarel::platform::Future<bool> write(tessarel::Json set, std::optional<tessarel::Json> remove,
                                                       std::string failurePrefix,
                                                       tessarel::Json alsoShown = tessarel::Json::object());
  // Holds the controller while `work` runs.
  template <class T>
  [[nodiscard]] tessarel::platform::Future<T> held(tessarel::platform::Future<T> work) {
    hold(work);
    return work;
  }
  static tessarel::platform::Future<bool> writing(std::shared_ptr<IssueDetailController> self, tessarel::Json set,
                                                  std::optional<tessarel::Json> remove, std::string failurePrefix,
                                                  tessarel::Json alsoShown);
  static tessarel::platform::Future<bool> writingDescriptionPart(std::shared_ptr<IssueDetailController> self,
                                                                 DescriptionPart part, std::string text);
  static tessarel::platform::Future<void> assigning(std::shared_ptr<IssueDetailController> self,
                                                    tessarel::platform::Future<bool> writing);
  static tessarel::platform::Future<void> linking(std::shared_ptr<IssueDetailController> self,
                                                  tessarel::platform::Future<bool> writing, Issue dependency,
                                                  std::optional<std::string> removedId);
  static tessarel::platform::Future<void> savingSection(std::shared_ptr<IssueDetailController> self, Section section,
                                                        std::string text);

  std::string issueId_;
  std::string projectId_;
  std::array<Draft, 3> drafts_;
  bool saving_ = false;
  ControllerNotices<> notices_;
};

// The detail controller of one issue of one project; auto-disposed once no view binds it and no write of it runs.
extern const tessarel::platform::NotifierProviderFamily<IssueDetailController, ProjectIssueKey>
    issueDetailControllerProvider;

}  // namespace cadix
