#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/controller_notices.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {
class LineItem;
}  // namespace tessarel

namespace cadix {

struct GanttDatePlan;

// What the Gantt timeline of one project writes: a bar's new dates, a dependency dragged from one bar onto another,
// and the removal of one or all of an issue's dependencies. Every write goes through the project's issue state
// (updateIssue: behind the issue's earlier writes, in the application's save scope); on success the change is in the
// shown issue at once and the project's issues and schedule are fetched again. The outcome is a message for the
// timeline shown when it comes; failures are logged whether or not one is. One bar's dates are saved at a time: its
// bar stays put until the save ended. Held while a write runs. Main loop only.
class GanttController final : public tessarel::platform::ControllerNotifier {
 public:
  using Issue = std::shared_ptr<tessarel::LineItem>;
  // A message for the timeline's bar; `onErrorColour`: that of a failed date save, drawn on the error colour.
  struct Message {
    std::string text;
    bool onErrorColour = false;

    friend bool operator==(const Message&, const Message&) = default;
  };

  explicit GanttController(std::string projectId);

  [[nodiscard]] const std::string& projectId() const { return projectId_; }
  // The messages to show, once.
  [[nodiscard]] std::vector<Message> takeMessages() { return messages_.take(); }
  // The issue whose dates are being saved; none while no save runs.
  [[nodiscard]] const std::optional<std::string>& savingId() const { return savingId_; }

  // Each completes once the write has ended and never fails. Nothing while another save of dates runs.
  [[nodiscard]] tessarel::platform::Future<void> saveDates(Issue issue, const GanttDatePlan& plan);
  // Makes `target` wait for the issue `sourceId` of `issues`; refused with "Already linked" or "Would create a
  // cycle" (any loop, however long), and silently onto the source itself.
  [[nodiscard]] tessarel::platform::Future<void> link(std::vector<Issue> issues, std::string sourceId, Issue target);
  // Nothing when the issue does not wait for `predecessorId`.
  [[nodiscard]] tessarel::platform::Future<void> unlink(Issue issue, std::string predecessorId);
  // Nothing for an issue without dependencies.
  [[nodiscard]] tessarel::platform::Future<void> unlinkAll(Issue issue);

 private:
  void say(std::string text, bool onErrorColour = false);
  // Holds the controller while `work` runs.
  tessarel::platform::Future<void> held(tessarel::platform::Future<void> work);
  static tessarel::platform::Future<void> savingDates(std::shared_ptr<GanttController> self, Issue issue,
                                                      GanttDatePlan plan);
  static tessarel::platform::Future<void> linking(std::shared_ptr<GanttController> self, Issue source, Issue target);
  static tessarel::platform::Future<void> unlinking(std::shared_ptr<GanttController> self, Issue issue,
                                                    std::vector<std::string> predecessorIds, std::string removedName);

  std::string projectId_;
  std::optional<std::string> savingId_;
  ControllerNotices<Message> messages_;
};

// The Gantt controller of one project; auto-disposed once no timeline binds it and no write of it runs.
extern const tessarel::platform::NotifierProviderFamily<GanttController, std::string> ganttControllerProvider;

}  // namespace cadix
