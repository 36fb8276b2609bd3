#pragma once

#include <cstdint>

#include "platform/json/json_reader.h"

namespace tessarel {

// The backend's month-on-month counts of the signed-in user's work.
struct DashboardStats {
  std::int64_t assessmentsThisMonth = 0;
  std::int64_t assessmentsLastMonth = 0;
  std::int64_t lineItemsThisMonth = 0;
  std::int64_t lineItemsLastMonth = 0;
  std::int64_t filesImagesThisMonth = 0;
  std::int64_t filesImagesLastMonth = 0;

  // Each key as any JSON number, truncated; missing or null is 0, any other type a JsonTypeError.
  [[nodiscard]] static DashboardStats fromJson(const Json& object);
  bool operator==(const DashboardStats&) const = default;
};

// The backend's working hours of this month and the last, in hours.
struct DashboardWorkingHours {
  double workingHoursThisMonth = 0.0;
  double workingHoursLastMonth = 0.0;

  // Each key as any JSON number; missing or null is 0.0, any other type a JsonTypeError.
  [[nodiscard]] static DashboardWorkingHours fromJson(const Json& object);
  bool operator==(const DashboardWorkingHours&) const = default;
};

}  // namespace tessarel
