#include "hub/features/project_hub/overview/overview_interim_column.h"

#include <gtkmm/label.h>

#include <utility>
#include <vector>

#include "hub/features/project_hub/overview/project_day_rail.h"
#include "hub/providers/day_rail_providers.h"
#include "platform/async/clock.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/widgets/box_children.h"

namespace cadix {

namespace platform = tessarel::platform;
using RailValue = platform::AsyncValue<std::vector<DayRailTask>>;

OverviewInterimColumn::OverviewInterimColumn(platform::ProviderContainer& container,
                                             std::optional<std::string> projectId, DayRailScope scope)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      container_(container),
      projectId_(std::move(projectId)),
      scope_(scope),
      anchor_(tessarel::localDate(
          tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true))) {
  set_name("overview_interim_column");
  pack_start(holder_, false, false);
  bind();
}

void OverviewInterimColumn::setScope(DayRailScope scope) {
  if (scope == scope_) return;
  scope_ = scope;
  bind();
}

void OverviewInterimColumn::bind() {
  platform::unbindProviders(holder_);
  const auto rebuild = [this](const RailValue&) { showRail(); };
  if (projectId_) {
    platform::bindProvider(holder_, container_, projectDayRailTasksProvider(DayRailKey{*projectId_, scope_}), rebuild);
  } else {
    platform::bindProvider(holder_, container_, portfolioDayRailTasksProvider(scope_), rebuild);
  }
}

void OverviewInterimColumn::showRail() {
  const RailValue& value = projectId_ ? container_.read(projectDayRailTasksProvider(DayRailKey{*projectId_, scope_}))
                                      : container_.read(portfolioDayRailTasksProvider(scope_));
  tessarel::discardChildren(holder_);
  if (value.hasError() && !value.isLoading()) {
    auto* error = Gtk::make_managed<Gtk::Label>("Day rail unavailable: " +
                                                tessarel::describeException(value.error()->exception).text);
    error->set_name("overview_rail_error");
    error->set_xalign(0);
    holder_.pack_start(*error, false, false);
  } else {
    holder_.pack_start(
        *Gtk::make_managed<ProjectDayRail>(
            container_, ProjectDayRailOptions{.tasks = value.value() ? *value.value() : std::vector<DayRailTask>{},
                                              .scope = scope_,
                                              .loading = value.isLoading() && !value.value(),
                                              .projectId = projectId_.value_or(""),
                                              .showProject = !projectId_,
                                              .anchorDay = anchor_,
                                              .onDayChanged =
                                                  [this](tessarel::CivilDate day) {
                                                    anchor_ = day;
                                                    rebuildLater_.request();
                                                  }}),
        false, false);
  }
  holder_.show_all();
}

}  // namespace cadix
