/*
 * Files a new line item in two steps: the body is built and sent, and the refresh runs once the
 * create has finished.
 */
#include "app/screens/assessments/tender/estimation_tab_actions.h"

#include <utility>

#include "shared/src/models/line_item.h"

namespace tessarel {

Json estimationCreateBody(Json createData, const std::string& assessmentId) {
  if (!createData.is_object()) createData = Json::object();
  // Replaces an "assessment" the data may already carry.
  createData["assessment"] = Json{{"id", assessmentId}};
  return createData;
}

platform::Future<void> addEstimationLineItem(LineItemsApi api, Json createData, std::string assessmentId,
                                             std::function<platform::Future<void>()> refresh) {
  co_await api.create(estimationCreateBody(std::move(createData), assessmentId));
  // An empty refresh is allowed and skipped.
  if (refresh) co_await refresh();
}

}  // namespace tessarel
