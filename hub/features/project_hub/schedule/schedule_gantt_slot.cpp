#include "hub/features/project_hub/schedule/schedule_gantt_slot.h"

#include "hub/screens/project/tabs/gantt_tab.h"

namespace cadix {

Gtk::Widget* makeScheduleGantt(tessarel::platform::ProviderContainer& container, const std::string& projectId) {
  auto* gantt = Gtk::make_managed<GanttTab>(container, projectId);
  gantt->set_name("schedule_gantt");
  return gantt;
}

}  // namespace cadix
