#pragma once

#include <string>

#include "hub/screens/project/tabs/issue_tab_host.h"

namespace cadix {

class BoardBody;

// The Board tab of a project, or of a container issue when given its subtree: the host's states, then the board of
// the filtered issues ("Failed to load board: " and the error on a failure). Named "BoardTab".
class BoardTab : public IssueTabHost {
 public:
  BoardTab(tessarel::platform::ProviderContainer& container, std::string projectId,
           SharedIssueList scopedItems = nullptr);

  // The board while one is shown.
  [[nodiscard]] BoardBody* board();
};

}  // namespace cadix
