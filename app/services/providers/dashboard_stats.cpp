/*
 * Turns the backend's two dashboard replies into plain value structs, key by key, so that a reply
 * lacking some figures still gives a complete struct.
 */
#include "app/services/providers/dashboard_stats.h"

namespace tessarel {

DashboardStats DashboardStats::fromJson(const Json& object) {
  // The reader gives no value for a missing or null key, which becomes 0 here; a count sent as
  // 12.9 is stored as 12.
  const auto count = [&object](const char* key) { return readTruncatedInt(object, key).value_or(0); };
  return DashboardStats{
      .assessmentsThisMonth = count("assessmentsThisMonth"),
      .assessmentsLastMonth = count("assessmentsLastMonth"),
      .lineItemsThisMonth = count("lineItemsThisMonth"),
      .lineItemsLastMonth = count("lineItemsLastMonth"),
      .filesImagesThisMonth = count("filesImagesThisMonth"),
      .filesImagesLastMonth = count("filesImagesLastMonth"),
  };
}

DashboardWorkingHours DashboardWorkingHours::fromJson(const Json& object) {
  return DashboardWorkingHours{
      .workingHoursThisMonth = readDouble(object, "workingHoursThisMonth").value_or(0.0),
      .workingHoursLastMonth = readDouble(object, "workingHoursLastMonth").value_or(0.0),
  };
}

}  // namespace tessarel
