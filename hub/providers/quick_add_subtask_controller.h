#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

// The state and the create of the quick add row under an issue's sub-tasks: the child type among those the parent's
// type allows (TASK when allowed, else the first), the optional start and due dates and the creating flag. The create
// runs in the application's saves scope, so a row that goes meanwhile cancels nothing; it calls detach() and is told
// nothing more. Holds no view. Main loop only; the container outlives it.
class QuickAddSubtaskController : public std::enable_shared_from_this<QuickAddSubtaskController> {
 public:
  using ErrorToast = std::function<void(const std::string&)>;

  static std::shared_ptr<QuickAddSubtaskController> create(tessarel::platform::ProviderContainer& container,
                                                           std::shared_ptr<tessarel::LineItem> parent,
                                                           std::string projectId);

  // Runs after each change of the type, the dates or the creating flag.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  void setErrorToast(ErrorToast toast) { toast_ = std::move(toast); }
  void detach();

  // Empty for a parent that holds no children (a milestone, an unknown type): the row is not shown.
  [[nodiscard]] const std::vector<tessarel::LineItemType>& allowedTypes() const { return allowed_; }
  [[nodiscard]] tessarel::LineItemType type() const { return type_; }
  [[nodiscard]] bool submitting() const { return submitting_; }
  [[nodiscard]] const std::optional<tessarel::DateTime>& startDate() const { return start_; }
  [[nodiscard]] const std::optional<tessarel::DateTime>& dueDate() const { return due_; }
  // "Add a story…", "Add a feature…", "Add a bug…", "Add an epic…", else "Add a task…".
  [[nodiscard]] std::string hint() const;

  void chooseType(tessarel::LineItemType type);
  // The date the picker opens on: for the start the start, else the due, else `today`; for the due the reverse.
  [[nodiscard]] tessarel::DateTime pickerDate(bool start, const tessarel::DateTime& today) const;
  // A start after the due moves the due to it; a due before the start moves the start to it.
  void picked(bool start, tessarel::DateTime date);
  void clear(bool start);

  // Creates the trimmed title under the parent with the type's wire name and the dates, appends it to the parent's
  // children and fetches the parent's detail again; then clears the dates and gives true, so the row empties its
  // field. A blank title or a create under way gives false at once; a failure gives false with "Failed to create
  // subtask: " and the error, keeping the dates. Never fails.
  [[nodiscard]] tessarel::platform::Future<bool> submit(std::string title);

 private:
  QuickAddSubtaskController(tessarel::platform::ProviderContainer& container,
                            std::shared_ptr<tessarel::LineItem> parent, std::string projectId);
  static tessarel::platform::Future<bool> creating(std::shared_ptr<QuickAddSubtaskController> self, std::string title);
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<tessarel::LineItem> parent_;
  std::string projectId_;
  std::vector<tessarel::LineItemType> allowed_;
  tessarel::LineItemType type_;
  std::optional<tessarel::DateTime> start_;
  std::optional<tessarel::DateTime> due_;
  bool submitting_ = false;
  bool shown_ = true;
  std::function<void()> changed_;
  ErrorToast toast_;
};

}  // namespace cadix
