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
#include "shared/src/utils/date_time.h"

namespace tessarel {
class LineItem;
class User;
}  // namespace tessarel

namespace cadix {

// The in-place edits of one issue's cards (its list row, its board card), each one edit of the project's tasks
// (setFields, so behind the issue's earlier writes), which shows the new value at once and puts it back on a failure.
// A choice that changes nothing sends nothing. The field's control stays off until the write ended, whichever card is
// shown by then; a failed write is logged and leaves "Failed to update task: " and the error for the card shown then.
// Held while a write runs; the writes run on when every card went. Main loop only.
class IssueCardController final : public tessarel::platform::ControllerNotifier {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;
  using Users = std::vector<std::shared_ptr<tessarel::User>>;
  // The fields a card edits; the postpone menu writes the dates.
  enum class Field { status, priority, type, assignees, dates };

  explicit IssueCardController(ProjectIssueKey key);

  [[nodiscard]] const ProjectIssueKey& key() const { return key_; }
  // A write of `field` runs: its control is off.
  [[nodiscard]] bool writing(Field field) const { return writing_[static_cast<std::size_t>(field)] > 0; }
  // The failures to show, once.
  [[nodiscard]] std::vector<ControllerNotice> takeNotices() { return notices_.take(); }

  // The type of the issue's parent in the project's current list; none without a parent, or while the parent is not
  // in the list (the type picker then offers the top-level types).
  [[nodiscard]] std::optional<tessarel::LineItemType> parentType(const tessarel::LineItem& issue);

  // Each edits `issue`, the object the card shows, and completes once its write has ended; none fails. Nothing is
  // sent while a write of the same field runs.
  [[nodiscard]] tessarel::platform::Future<void> setStatus(Issue issue, tessarel::ProcessingStatus status);
  // None clears: an empty "set" and "remove" {"priority": the old one}.
  [[nodiscard]] tessarel::platform::Future<void> setPriority(Issue issue, std::optional<std::string> priority);
  [[nodiscard]] tessarel::platform::Future<void> setType(Issue issue, tessarel::LineItemType type);
  // By user id: the same people in another order send nothing.
  [[nodiscard]] tessarel::platform::Future<void> setAssignees(Issue issue, Users users);
  // The date editor's payload halves (both empty: nothing) and the dates it ends with.
  [[nodiscard]] tessarel::platform::Future<void> saveDates(Issue issue, tessarel::Json set, tessarel::Json remove,
                                                           std::optional<tessarel::DateTime> start,
                                                           std::optional<tessarel::DateTime> due);
  // One of the postpone menu's day counts, from now (the Clock's wall time).
  [[nodiscard]] tessarel::platform::Future<void> postpone(Issue issue, int days);

 private:
  [[nodiscard]] tessarel::platform::Future<void> write(Field field, Issue issue, tessarel::Json set,
                                                       std::optional<tessarel::Json> remove,
                                                       tessarel::Json alsoShown = tessarel::Json::object());
  static tessarel::platform::Future<void> writing(std::shared_ptr<IssueCardController> self, Field field, Issue issue,
                                                  tessarel::Json set, std::optional<tessarel::Json> remove,
                                                  tessarel::Json alsoShown);

  ProjectIssueKey key_;
  std::array<int, 5> writing_{};
  ControllerNotices<> notices_;
};

// The card controller of one issue of one project; auto-disposed once no card binds it and no write of it runs.
extern const tessarel::platform::NotifierProviderFamily<IssueCardController, ProjectIssueKey>
    issueCardControllerProvider;

}  // namespace cadix
