#pragma once

#include <vector>

#include "hub/models/day_rail_task.h"
#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/async_notifier_provider.h"

namespace cadix {

// Today's open tasks of every project (not "SUCCEEDED", falling on today's local date, read at each build), each
// paired with its project, in rail order. Empty while signed out or without projects. A project whose request or
// reply fails is logged as a warning and skipped; the list itself never fails for one. At most kInFlight requests
// run at once and the answers are merged in project order, so the list is that of one-after-another requests.
// Read again after every change of an issue (the change hub). Main loop only.
class TeamTodaysNotifier : public tessarel::platform::AsyncNotifier<std::vector<DayRailTask>> {
 public:
  static constexpr int kInFlight = 6;

  [[nodiscard]] tessarel::platform::Future<std::vector<DayRailTask>> build() override;
};

// Kept for the life of the program.
extern const tessarel::platform::AsyncNotifierProvider<TeamTodaysNotifier> teamTodaysTasksProvider;

}  // namespace cadix
