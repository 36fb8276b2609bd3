/*
 * Feeds one issue list to a tab's body, taken either from the subtree given at construction or
 * from the project's issue provider. The provider's loading and error states replace the list with
 * a centred widget, and the next list builds a fresh view.
 */
#include "hub/screens/project/tabs/issue_tab_host.h"

#include <memory>
#include <utility>

#include "hub/providers/issue_notifier.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"

namespace cadix {

IssueTabHost::IssueTabHost(tessarel::platform::ProviderContainer& container, std::string projectId,
                           SharedIssueList scopedItems, std::string name, std::string failurePrefix)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      projectId_(std::move(projectId)),
      scopedItems_(std::move(scopedItems)),
      name_(std::move(name)),
      failurePrefix_(std::move(failurePrefix)) {
  set_name(name_);
}

// The body is stored before anything is shown because showIssues reads it for each view it builds,
// including one built after an error.
void IssueTabHost::start(Body body) {
  body_ = std::move(body);
  if (scopedItems_) {
    showIssues(scopedItems_);
    return;
  }
  tessarel::platform::bindProvider(
      *this, container_, issueProvider(projectId_),
      [this](const tessarel::platform::AsyncValue<IssueNotifier::Issues>& state) {
        if (state.isLoading()) {
          showState(tessarel::makeCentredProgress(name_ + "_loading"));
        } else if (state.hasError()) {
          showState(tessarel::makeCentredText(name_ + "_error", failurePrefix_ + state.error()->message()));
        } else if (const IssueNotifier::Issues* issues = state.value()) {
          // Every notification is a new list: an issue replaced in place is new to the body too.
          showIssues(std::make_shared<const IssueList>(*issues));
        }
      });
}

void IssueTabHost::showIssues(SharedIssueList issues) {
  if (view_) {
    view_->setIssues(std::move(issues));
    return;
  }
  // With no view yet, the box may still hold the progress or error widget, which has to go first.
  tessarel::discardChildren(*this);
  view_ = Gtk::make_managed<FilteredIssuesView>(std::move(issues), body_.build, true, body_.update);
  pack_start(*view_, true, true);
  view_->show();
}

void IssueTabHost::showState(Gtk::Widget* state) {
  // Cleared along with the children, so the next list builds a new view instead of updating one
  // that was discarded.
  view_ = nullptr;
  tessarel::discardChildren(*this);
  pack_start(*state, true, true);
  state->show_all();
}

}  // namespace cadix
