#pragma once

#include <string>
#include <vector>

#include "hub/models/cadix_schedule_projection.h"
#include "hub/models/my_task.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel {
class DateTime;
}

namespace cadix {

// The calendar date of a moment as the issue carries it: UTC fields for a UTC moment, local ones for a local one,
// so "2025-03-04T23:30:00Z" is 4 March on every device. As year * 10000 + month * 100 + day.
[[nodiscard]] int calendarDateAsRead(const tessarel::DateTime& moment);

// Every issue assigned to the signed-in user in the module's projects, by timeEnd (undated last). Empty while
// signed out or without projects; recomputed when the user, the project list or the client changes, and after every
// change of an issue (the change hub). One project's failure fails the whole list. Kept for the life of the program.
extern const tessarel::platform::FutureProvider<std::vector<MyTask>> myTasksProvider;

// The signed-in user's TODAY_ACTIVE issues, then the IN_PROGRESS ones whose dated span covers today's local date
// (each date as the issue carries it), each issue once. Both sweeps run together. Watches as myTasksProvider.
extern const tessarel::platform::FutureProvider<std::vector<MyTask>> todaysTasksProvider;

// The server's schedule summary per project id, kept for the life of the program and read again after every change
// of an issue; a reply that is no object is the error "Schedule projection returned no data".
extern const tessarel::platform::FutureProviderFamily<CadixScheduleProjection, std::string>
    cadixScheduleProjectionProvider;

}  // namespace cadix
