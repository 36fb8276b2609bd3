#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/async/future.h"
#include "platform/state/ref.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kFingerprintFetchFailedLog = "Failed to fetch fingerprint: ";

// A cheap summary of one assessment's line items as the backend counts them, by which a poller sees that the tree
// changed without fetching it. Equal when both parts are exactly equal.
struct LineItemsFingerprint {
  std::int64_t count = 0;
  double totalCost = 0;

  friend bool operator==(const LineItemsFingerprint&, const LineItemsFingerprint&) = default;
};

// GET "/go-api/assessments/<id>/line-items-fingerprint" through the signed-in user's client. A status from 200 to 299
// other than 200 fails with "Failed to fetch fingerprint: <status>" (also logged); error statuses fail with the
// client's ApiError.
[[nodiscard]] platform::Future<LineItemsFingerprint> fetchLineItemsFingerprint(platform::Ref ref,
                                                                               std::string assessmentId);

}  // namespace tessarel

template <>
struct std::hash<tessarel::LineItemsFingerprint> {
  std::size_t operator()(const tessarel::LineItemsFingerprint& fingerprint) const noexcept {
    return std::hash<std::int64_t>()(fingerprint.count) ^ (std::hash<double>()(fingerprint.totalCost) << 1);
  }
};
