#include "hub/screens/project/tabs/gantt_tab.h"

#include <utility>

#include "hub/screens/project/tabs/gantt_timeline_view.h"

namespace cadix {

GanttTab::GanttTab(tessarel::platform::ProviderContainer& container, std::string projectId, SharedIssueList scopedItems)
    : IssueTabHost(container, std::move(projectId), scopedItems, "GanttTab", "Failed to load timeline: ") {
  // A container's subtree fills the tab with its own scrolling; the project's timeline keeps its natural height.
  start(Body{.build = [this, fillHeight = scopedItems != nullptr](const SharedIssueList& issues) -> Gtk::Widget* {
               return Gtk::make_managed<GanttTimelineView>(container_, this->projectId(), issues, fillHeight);
             },
             .update = [](Gtk::Widget& body,
                          const SharedIssueList& issues) { static_cast<GanttTimelineView&>(body).setIssues(issues); }});
}

GanttTimelineView* GanttTab::timeline() {
  return filteredView() ? dynamic_cast<GanttTimelineView*>(filteredView()->body()) : nullptr;
}

}  // namespace cadix
