#pragma once

#include <functional>
#include <string>

#include "app/services/api/line_items_api.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

// The create body of a new line item, filed under the assessment.
[[nodiscard]] Json estimationCreateBody(Json createData, const std::string& assessmentId);

// Creates the item, then refreshes the workspace; fails with the create's or the refresh's error, so "Line item
// added" is only shown once both worked.
[[nodiscard]] platform::Future<void> addEstimationLineItem(LineItemsApi api, Json createData, std::string assessmentId,
                                                           std::function<platform::Future<void>()> refresh);

}  // namespace tessarel
