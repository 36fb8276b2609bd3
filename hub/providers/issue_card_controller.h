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
#include "shared/src/utils/date_time.h"

namespace tessarel {
class LineItem;
class User;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

// The in-place edits of one issue card, each one write through the project's issue state (updateIssue, so behind the
// issue's earlier writes). A choice that changes nothing sends nothing. The new value goes into the issue object at
// once, so the card shows it while the write runs; a failed write puts the old value back, is logged and is shown as
// "Failed to update task: " and the error through the error toast, while this controller lives. The writes run on
// when it goes. Main loop only; `container` outlives this.
class IssueCardController {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;
  using Users = std::vector<std::shared_ptr<tessarel::User>>;
  using ErrorToast = std::function<void(const std::string&)>;

  IssueCardController(tessarel::platform::ProviderContainer& container, Issue issue, std::string projectId);

  void setErrorToast(ErrorToast toast) { *toast_ = std::move(toast); }
  [[nodiscard]] const Issue& issue() const { return issue_; }

  // The type of the issue's parent in the project's current list; none without a parent, or while the parent is not
  // in the list (the type picker then offers the top-level types).
  [[nodiscard]] std::optional<tessarel::LineItemType> parentType() const;

  // Each completes once its write has ended; none fails.
  [[nodiscard]] tessarel::platform::Future<void> setStatus(tessarel::ProcessingStatus status);
  // None clears: an empty "set" and "remove" {"priority": the old one}.
  [[nodiscard]] tessarel::platform::Future<void> setPriority(std::optional<std::string> priority);
  [[nodiscard]] tessarel::platform::Future<void> setType(tessarel::LineItemType type);
  // By user id: the same people in another order send nothing.
  [[nodiscard]] tessarel::platform::Future<void> setAssignees(Users users);
  // The date editor's payload halves (both empty: nothing) and the dates it ends with.
  [[nodiscard]] tessarel::platform::Future<void> saveDates(tessarel::Json set, tessarel::Json remove,
                                                           std::optional<tessarel::DateTime> start,
                                                           std::optional<tessarel::DateTime> due);
  // One of the postpone menu's day counts, from now (the Clock's wall time).
  [[nodiscard]] tessarel::platform::Future<void> postpone(int days);

 private:
  [[nodiscard]] tessarel::platform::Future<void> write(tessarel::Json set, std::optional<tessarel::Json> remove,
                                                       std::function<void()> restore);

  tessarel::platform::ProviderContainer& container_;
  Issue issue_;
  std::string projectId_;
  std::shared_ptr<ErrorToast> toast_ = std::make_shared<ErrorToast>();
};

}  // namespace cadix
