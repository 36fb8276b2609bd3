#pragma once

#include <string>

namespace Gtk {
class Widget;
}

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The project's Gantt timeline under the schedule section's programme strip, reading the project's tasks itself and
// as tall as its content; managed, named "GanttTab".
[[nodiscard]] Gtk::Widget* makeScheduleGantt(tessarel::platform::ProviderContainer& container,
                                             const std::string& projectId);

}  // namespace cadix
