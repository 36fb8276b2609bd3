#pragma once

#include <string>

#include "hub/screens/project/tabs/issue_tab_host.h"

namespace cadix {

class GanttTimelineView;

// The Gantt tab of a project at its natural height (it sits inside its host's scroll), or of a container issue when
// given its subtree, filling the tab with its own scrolling: the host's states ("Failed to load timeline: " and the
// error on a failure), the filter bar, then the timeline of the filtered issues. Named "GanttTab".
class GanttTab : public IssueTabHost {
 public:
  GanttTab(tessarel::platform::ProviderContainer& container, std::string projectId,
           SharedIssueList scopedItems = nullptr);

  // The timeline while one is shown.
  [[nodiscard]] GanttTimelineView* timeline();
};

}  // namespace cadix
