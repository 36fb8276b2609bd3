/*
 * Supplies the issue host with a timeline body and passes each later list to that same widget.
 */
#include "hub/screens/project/tabs/flow_tab.h"

#include <utility>

#include "hub/screens/project/tabs/flow_timeline_view.h"

namespace cadix {

FlowTab::FlowTab(tessarel::platform::ProviderContainer& container, std::string projectId, SharedIssueList scopedItems)
    : IssueTabHost(container, std::move(projectId), scopedItems, "FlowTab", "Failed to load timeline: ") {
  // Decided once, from the scope given at construction. The base gets a copy of `scopedItems`,
  // because moving it could leave it null here and cut a subtree down to its roots.
  const bool rootsOnly = !scopedItems;
  start(Body{.build = [this, rootsOnly](const SharedIssueList& issues) -> Gtk::Widget* {
               return Gtk::make_managed<FlowTimelineView>(this->projectId(), issues, rootsOnly);
             },
             .update = [](Gtk::Widget& body,
                          const SharedIssueList& issues) { static_cast<FlowTimelineView&>(body).setIssues(issues); }});
}

}  // namespace cadix
