#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/state/provider_family.h"

namespace tessarel {

class Assessment;

// The assessment of that id from GET "/go-api/assessments/<id>" on the signed-in user's HTTP client: null for an
// empty answer; a failure (no signed-in user, an ApiError, an id that cannot be one path segment) is the load's
// error, so nothing is sent for "." or "..".
[[nodiscard]] platform::Future<std::shared_ptr<Assessment>> assessmentById(platform::Ref ref, std::string id);

// "assessmentByIdProvider(<id>)": disposed when nothing watches it, so leaving the route drops the record and a new
// visit fetches again. A failed load is not retried: the route page offers "Retry", which invalidates the member.
extern const platform::FutureProviderFamily<std::shared_ptr<Assessment>, std::string> assessmentByIdProvider;

}  // namespace tessarel
