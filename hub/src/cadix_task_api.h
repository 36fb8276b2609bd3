#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_schedule_projection.h"
#include "hub/models/my_task.h"
#include "platform/async/future.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {
class Assessment;
class HttpClientWrapper;
}  // namespace tessarel

namespace cadix {

// The issues of `projects` assigned to `userId`: one GET "/go-api/pm/projects/{id}/issues"
// ("listPMProjectIssuesForTasks") per project, one after another, in project order. With `statuses` given and not
// empty only issues whose status is among them are kept. The result is in project order, then server order, then
// sorted by timeEnd (undated last, stable). Any one failure fails the whole call.
[[nodiscard]] tessarel::platform::Future<std::vector<MyTask>> fetchAssignedTasks(
    std::shared_ptr<tessarel::HttpClientWrapper> client, std::vector<std::shared_ptr<tessarel::Assessment>> projects,
    std::string userId, std::optional<std::vector<tessarel::ProcessingStatus>> statuses = std::nullopt);

// GET "/go-api/pm/projects/{id}/schedule" ("getCadixScheduleProjection"). A reply that is no JSON object (an empty
// body included) fails with FormatError "Schedule projection returned no data".
[[nodiscard]] tessarel::platform::Future<CadixScheduleProjection> fetchScheduleProjection(
    std::shared_ptr<tessarel::HttpClientWrapper> client, std::string projectId);

}  // namespace cadix
