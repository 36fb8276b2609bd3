#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"

namespace tessarel {
class LineItem;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

class IssueDetailBody;
class SprintOverviewTab;

// `IssueDetailPane`: one issue beside the list, named "pane_" + the issue id. The header "Details" with Refresh
// ("refresh_pane_" + id), Open full page ("open_full_page_" + id, which pushes the issue's page) and Close
// ("close_pane_" + id, which runs `onClose`), then by the issue's detail state: a progress while it first loads; the
// error ("pane_error_text") with "Retry" ("pane_retry"); "Issue not found" ("pane_not_found"); a sprint's overview;
// else the detail body, an issue with children too. A new record of the same kind updates the shown view in place.
// Main loop only; `container` outlives this.
class IssueDetailPane : public Gtk::Box {
 public:
  IssueDetailPane(tessarel::platform::ProviderContainer& container, std::string issueId, std::string projectId,
                  std::function<void()> onClose);
  ~IssueDetailPane() override;

 private:
  void showIssue(const std::shared_ptr<tessarel::LineItem>& issue);
  void showState(Gtk::Widget& state);
  void refresh();

  tessarel::platform::ProviderContainer& container_;
  std::string issueId_;
  std::string projectId_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  IssueDetailBody* detail_ = nullptr;
  SprintOverviewTab* sprint_ = nullptr;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
