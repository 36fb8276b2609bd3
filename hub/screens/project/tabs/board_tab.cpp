/*
 * Supplies the issue host with a board as its body. `build` makes a BoardBody for the filtered
 * issues, and `update` hands a later list to that same widget, so its static_cast relies on
 * `build` having made a BoardBody.
 */
#include "hub/screens/project/tabs/board_tab.h"

#include <utility>

#include "hub/screens/project/tabs/board_body.h"

namespace cadix {

BoardTab::BoardTab(tessarel::platform::ProviderContainer& container, std::string projectId, SharedIssueList scopedItems)
    : IssueTabHost(container, std::move(projectId), std::move(scopedItems), "BoardTab", "Failed to load board: ") {
  start(Body{.build = [this](const SharedIssueList& issues) -> Gtk::Widget* {
               return Gtk::make_managed<BoardBody>(container_, this->projectId(), issues);
             },
             .update = [](Gtk::Widget& body,
                          const SharedIssueList& issues) { static_cast<BoardBody&>(body).setIssues(issues); }});
}

// Null while the host has no filtered view, or when that view's body is no board.
BoardBody* BoardTab::board() {
  FilteredIssuesView* view = filteredView();
  return view ? dynamic_cast<BoardBody*>(view->body()) : nullptr;
}

}  // namespace cadix
