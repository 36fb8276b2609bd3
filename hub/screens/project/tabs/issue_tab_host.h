#pragma once

#include <gtkmm/box.h>

#include <string>

#include "hub/features/project_hub/list/filtered_issues_view.h"
#include "hub/providers/issue_list_filter.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// What the Board and Flow tabs share: over the project's issue state a centred progress while it loads
// (`name` + "_loading"), the centred `failurePrefix` and the error on a failure (`name` + "_error"), else the filtered
// issue list, starting with its default status filter, whose filtered issues go to the tab's body. Given a subtree
// (a container issue's descendants) it shows that and loads nothing. The body is built once and then handed each new
// list. Main loop only; `container` outlives the tab.
class IssueTabHost : public Gtk::Box {
 public:
  struct Body {
    FilteredIssuesView::Builder build;
    FilteredIssuesView::Updater update;
  };

  // The filtered view while one is shown.
  [[nodiscard]] FilteredIssuesView* filteredView() { return view_; }
  [[nodiscard]] const std::string& projectId() const { return projectId_; }

 protected:
  IssueTabHost(tessarel::platform::ProviderContainer& container, std::string projectId, SharedIssueList scopedItems,
               std::string name, std::string failurePrefix);

  // Called once by the tab, when it can build its body.
  void start(Body body);

  tessarel::platform::ProviderContainer& container_;

 private:
  void showIssues(SharedIssueList issues);
  void showState(Gtk::Widget* state);

  std::string projectId_;
  SharedIssueList scopedItems_;
  std::string name_;
  std::string failurePrefix_;
  Body body_;
  FilteredIssuesView* view_ = nullptr;
};

}  // namespace cadix
