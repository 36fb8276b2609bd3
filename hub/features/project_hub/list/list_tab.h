#pragma once

#include <gtkmm/box.h>

#include <string>

#include "hub/providers/issue_list_filter.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class HierarchicalIssueView;

// The List tab of a project, or of a container issue when given that issue's subtree (then it loads nothing). Over
// the project's issue state: a progress while it loads, "Failed to load issues" with "Retry" ("issue_list_retry",
// which loads again) on a failure, else the hierarchical view keyed "issue_list_" + project id (+ "_scoped" for a
// given list). Named "ListTab". Main loop only; `container` outlives the tab.
class ListTab : public Gtk::Box {
 public:
  ListTab(tessarel::platform::ProviderContainer& container, std::string projectId, SharedIssueList issues = nullptr);

  // The view while it shows one.
  [[nodiscard]] HierarchicalIssueView* issueView() { return view_; }

 private:
  void showList(SharedIssueList issues, const std::string& key);
  void showProgress();
  void showError();
  void refresh();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  HierarchicalIssueView* view_ = nullptr;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
