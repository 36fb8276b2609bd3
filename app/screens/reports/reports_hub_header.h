#pragma once

#include <gtkmm/box.h>

#include <functional>

#include "app/screens/reports/reports_hub_view.h"
#include "app/services/providers/report_controller.h"

namespace tessarel {

// The hub's head: under 600 wide only the view selector at full width ("reports_hub_compact_header"); otherwise the
// title "Reports", its line, the refresh button when `onRefresh` is given and the selector, 320 wide. Choosing a
// view calls `onSelectView`. Main loop only.
class ReportsHubHeader : public Gtk::Box {
 public:
  ReportsHubHeader(ReportsHubView view, bool compact, std::function<void(ReportsHubView)> onSelectView,
                   std::function<void()> onRefresh);
};

// "My reports" / "Team reports" at full width ("reports_hub_scope_selector"); choosing one calls `onScopeChanged`.
class ReportsScopeSelector : public Gtk::Box {
 public:
  ReportsScopeSelector(ReportsScope scope, std::function<void(ReportsScope)> onScopeChanged);
};

}  // namespace tessarel
