#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <string>

#include "app/services/providers/report_status_filter.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// Search ("reports_hub_search_field"), status ("reports_hub_status_filter") and the list/card switch
// ("reports_hub_view_mode_toggle", which writes reportsViewModeProvider): in one row when `oneRow` (a window 700 wide
// or more), else the search above the other two. Every change of the search calls `onSearchChanged` with the text
// as typed. Main loop only; `container` outlives the bar.
class ReportsFilterBar : public Gtk::Box {
 public:
  ReportsFilterBar(platform::ProviderContainer& container, const std::string& searchText,
                   ReportStatusFilter statusFilter, bool oneRow, std::function<void(std::string)> onSearchChanged,
                   std::function<void(ReportStatusFilter)> onStatusChanged);
};

}  // namespace tessarel
