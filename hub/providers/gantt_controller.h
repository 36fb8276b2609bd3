#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

struct GanttDatePlan;

// What the Gantt timeline of one project writes: a bar's new dates, a dependency dragged from one bar onto another,
// and the removal of one or all of an issue's dependencies. Every write goes through the project's issue state
// (updateIssue: behind the issue's earlier writes, in the application's save scope); on success the change is in the
// shown issue at once and the project's issues and schedule are fetched again. The outcome is said through the
// message callback, only while this controller lives; failures are logged whether or not it does. Main loop only;
// `container` outlives this.
class GanttController {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;
  // `onErrorColour`: the message of a failed date save, drawn on the error colour.
  using Message = std::function<void(const std::string& text, bool onErrorColour)>;

  GanttController(tessarel::platform::ProviderContainer& container, std::string projectId);

  void setMessage(Message message) { *message_ = std::move(message); }
  [[nodiscard]] const std::string& projectId() const { return projectId_; }

  // Each completes once the write has ended and never fails.
  [[nodiscard]] tessarel::platform::Future<void> saveDates(Issue issue, const GanttDatePlan& plan);
  // Makes `target` wait for the issue `sourceId` of `issues`; refused with "Already linked" or "Would create a
  // cycle" (any loop, however long), and silently onto the source itself.
  [[nodiscard]] tessarel::platform::Future<void> link(std::vector<Issue> issues, std::string sourceId, Issue target);
  // Nothing when the issue does not wait for `predecessorId`.
  [[nodiscard]] tessarel::platform::Future<void> unlink(Issue issue, std::string predecessorId);
  // Nothing for an issue without dependencies.
  [[nodiscard]] tessarel::platform::Future<void> unlinkAll(Issue issue);

 private:
  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::shared_ptr<Message> message_ = std::make_shared<Message>();
};

}  // namespace cadix
