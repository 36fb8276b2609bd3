#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class Property;
class S3Object;

// What the property detail screen's header says and where its actions lead, decided without a window.

inline constexpr const char* kPropertyRefreshFailedMessage = "Failed to refresh property";

// "$1,235" for 1234.5: a dollar sign, thousands separators, whole units; "$0" without a value.
[[nodiscard]] std::string propertyCostText(std::optional<double> cost);
// "Mar 5, 2025" in the zone the date was read in; "Not available" without one.
[[nodiscard]] std::string propertyHeaderDateText(const std::optional<DateTime>& date);
// The property's total assessment value; 0 when it cannot be read, as the header says nothing of the failure.
[[nodiscard]] platform::Future<double> loadPropertyCost(platform::ProviderContainer& container, std::string propertyId);
// The property as stored now; none after a failure, which is logged as "Failed to refresh property: <error>".
// Never throws but for a cancellation.
[[nodiscard]] platform::Future<std::shared_ptr<Property>> refreshPropertyRecord(platform::ProviderContainer& container,
                                                                                std::string propertyId);

// The tab a swipe across the narrow pages leads to: the next one for a fling to the left, the previous one to the
// right, within the `count` tabs; a mostly vertical or slow swipe stays on `current`.
[[nodiscard]] int swipedTab(int current, int count, double velocityX, double velocityY);

// "View report for "<name, else Untitled Assessment>" functionality coming soon!".
[[nodiscard]] std::string assessmentReportMessage(const Assessment& assessment);
// "View <file name> functionality coming soon!".
[[nodiscard]] std::string documentViewMessage(const S3Object& document);
// "Downloading <file name>...".
[[nodiscard]] std::string documentDownloadingMessage(const S3Object& document);

}  // namespace tessarel
