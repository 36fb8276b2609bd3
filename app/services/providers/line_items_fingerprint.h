#pragma once

#include <string>

#include "app/services/api/assessments_api.h"
#include "platform/async/future.h"
#include "platform/state/ref.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kFingerprintFetchFailedLog = "Failed to fetch fingerprint: ";

// The assessment's line items fingerprint through the signed-in user's client. Any 2xx is a success (one without
// content is a zero fingerprint); a failure is the client's ApiError, also logged.
[[nodiscard]] platform::Future<LineItemsFingerprint> fetchLineItemsFingerprint(platform::Ref ref,
                                                                               std::string assessmentId);

}  // namespace tessarel
