/*
 * Makes the Gantt tab as a plain widget, so callers need not include its header.
 */
#include "hub/features/project_hub/schedule/schedule_gantt_slot.h"

#include "hub/screens/project/tabs/gantt_tab.h"

namespace cadix {

Gtk::Widget* makeScheduleGantt(tessarel::platform::ProviderContainer& container, const std::string& projectId) {
  return Gtk::make_managed<GanttTab>(container, projectId);
}

}  // namespace cadix
