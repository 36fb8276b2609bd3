#pragma once

#include <string>

#include "hub/screens/project/tabs/issue_tab_host.h"

namespace cadix {

// The Flow tab of a project (its top-level issues only), or of a container issue when given its subtree (every
// level): the host's states, then the timeline of the filtered issues ("Failed to load timeline: " and the error on a
// failure). Named "FlowTab".
class FlowTab : public IssueTabHost {
 public:
  FlowTab(tessarel::platform::ProviderContainer& container, std::string projectId,
          SharedIssueList scopedItems = nullptr);
};

}  // namespace cadix
