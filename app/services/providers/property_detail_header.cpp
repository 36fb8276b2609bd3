/*
 * Formats the cost and date of a property's header, loads the cost and a fresh record, words a few
 * notices and works out which tab a swipe leads to. Both loads run their requests inside an inner
 * coroutine and await its failure outside, so an error in obtaining the client or in the request
 * ends in a fallback value: 0.0 for the cost, null for the record.
 */
#include "app/services/providers/property_detail_header.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "app/services/api/properties_api.h"
#include "app/services/providers/property_documents.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/number_format.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/property.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {

std::string propertyCostText(std::optional<double> cost) {
  // Parsed once, on the first call, and reused. The quotes make the dollar sign literal, and the
  // rest groups thousands without decimals: 12345 gives "$12,345" and a missing cost "$0".
  static const NumberFormat dollars = NumberFormat::parse("\"$\"#,##0");
  return dollars.text(cost.value_or(0.0));
}

std::string propertyHeaderDateText(const std::optional<DateTime>& date) {
  const std::optional<LocalDateTimeFields> fields = date ? dateTimeFieldsAsRead(*date) : std::nullopt;
  // Covers both a missing date and one whose fields cannot be read.
  if (!fields) return "Not available";
  return monthDayYearText(fields->year, fields->month, fields->day);
}

platform::Future<double> loadPropertyCost(platform::ProviderContainer& container, std::string propertyId) {
  // The lambda has no captures; the id is a parameter by value and so lives in the coroutine after
  // the closure is gone. The container is only referred to and must outlive the load.
  platform::Future<double> attempt = [](platform::ProviderContainer& container,
                                        std::string propertyId) -> platform::Future<double> {
    platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = container.future(httpClientControllerProvider);
    PropertiesApi api(co_await obtaining);
    platform::Future<double> costing = api.getCost(std::move(propertyId));
    const double cost = co_await costing;
    co_return cost;
  }(container, std::move(propertyId));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  // The failure is dropped without a log entry, and the caller cannot tell it from a real cost of
  // zero.
  co_return 0.0;
}

platform::Future<std::shared_ptr<Property>> refreshPropertyRecord(platform::ProviderContainer& container,
                                                                  std::string propertyId) {
  platform::Future<std::shared_ptr<Property>> attempt =
      [](platform::ProviderContainer& container,
         std::string propertyId) -> platform::Future<std::shared_ptr<Property>> {
    platform::Future<std::shared_ptr<HttpClientWrapper>> obtaining = container.future(httpClientControllerProvider);
    PropertiesApi api(co_await obtaining);
    platform::Future<Property> getting = api.get(std::move(propertyId));
    Property fresh = co_await getting;
    // The fresh data goes into a new object, so a record that views or running writes still hold
    // is not changed under them.
    co_return std::make_shared<Property>(std::move(fresh));
  }(container, std::move(propertyId));
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (!failure) co_return attempt.get();
  // Null tells the caller that the refresh failed; the reason goes only to the log.
  logError(std::string(kPropertyRefreshFailedMessage) + ": " + describeException(failure).text);
  co_return nullptr;
}

std::string assessmentReportMessage(const Assessment& assessment) {
  return "View report for \"" + assessment.name.value_or("Untitled Assessment") + "\" functionality coming soon!";
}

std::string documentViewMessage(const S3Object& document) {
  return "View " + documentFileName(document) + " functionality coming soon!";
}

std::string documentDownloadingMessage(const S3Object& document) {
  return "Downloading " + documentFileName(document) + "...";
}

int swipedTab(int current, int count, double velocityX, double velocityY) {
  constexpr double kFling = 300;
  // A swipe must reach 300 and be faster sideways than up or down; equal speeds count as vertical
  // and keep the tab.
  if (std::abs(velocityX) < kFling || std::abs(velocityX) <= std::abs(velocityY)) return current;
  // Moving left leads to the next tab and moving right to the previous one, stopping at the ends.
  // With 3 tabs, a velocity of -500 across and 100 down takes tab 1 to 2 and leaves tab 2 where it
  // is. The count must be at least 1, as clamp needs its upper bound not below 0.
  return std::clamp(current + (velocityX < 0 ? 1 : -1), 0, count - 1);
}

}  // namespace tessarel
