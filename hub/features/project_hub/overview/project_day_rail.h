#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <string>
#include <vector>

#include "hub/models/cadix_section.h"
#include "hub/models/day_rail_task.h"
#include "shared/src/utils/civil_date.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct ProjectDayRailOptions {
  std::vector<DayRailTask> tasks;
  DayRailScope scope = DayRailScope::mine;
  bool loading = false;
  // Empty in the portfolio.
  std::string projectId;
  bool showProject = false;
  tessarel::CivilDate anchorDay;
  std::function<void(tessarel::CivilDate)> onDayChanged;
};

// Three days around the host's anchor, with each day's tasks and an add row that opens the capture sheet on that
// day. Holds no state: the host rebuilds it with new options; "today" is read when it is built. Columns stand side
// by side from 780 px, stacked below. Named "project_day_rail". Main loop only; `container` outlives it.
class ProjectDayRail : public Gtk::Box {
 public:
  ProjectDayRail(tessarel::platform::ProviderContainer& container, ProjectDayRailOptions options);

  static constexpr int kSideBySideWidth = 780;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  Gtk::Widget* column(const tessarel::CivilDate& day, const std::vector<std::size_t>& rows);
  Gtk::Widget* taskRow(const DayRailTask& row);

  tessarel::platform::ProviderContainer& container_;
  ProjectDayRailOptions options_;
  tessarel::CivilDate today_;
  Gtk::Box* columns_ = nullptr;
};

}  // namespace cadix
