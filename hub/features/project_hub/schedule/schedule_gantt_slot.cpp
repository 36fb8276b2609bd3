#include "hub/features/project_hub/schedule/schedule_gantt_slot.h"

#include "hub/shared/cadix/cadix_view_frame.h"

namespace cadix {

Gtk::Widget* makeScheduleGantt(tessarel::platform::ProviderContainer&, const std::string&) {
  auto* pending = Gtk::make_managed<CadixViewPending>("Gantt");
  pending->set_name("schedule_gantt");
  return pending;
}

}  // namespace cadix
