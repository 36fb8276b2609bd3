#include "hub/models/cadix_schedule_projection.h"

#include <algorithm>
#include <cmath>

namespace cadix {
namespace {

using tessarel::Json;

const Json* memberOf(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found != object.end() ? &*found : nullptr;
}

std::optional<tessarel::DateTime> localMomentOf(const Json& object, const char* key) {
  const Json* value = memberOf(object, key);
  if (!value || !value->is_string()) return std::nullopt;
  try {
    const tessarel::DateTime read = tessarel::DateTime::parse(value->get_ref<const std::string&>());
    return tessarel::DateTime::fromMicrosecondsSinceEpoch(read.microsecondsSinceEpoch(), false);
  } catch (const tessarel::DateFormatError&) {
    return std::nullopt;
  }
}

}  // namespace

CadixScheduleActivity CadixScheduleActivity::fromJson(const Json& object) {
  CadixScheduleActivity activity;
  if (const Json* id = memberOf(object, "id"); id && id->is_string()) activity.id = id->get<std::string>();
  activity.baselineStart = localMomentOf(object, "baselineStart");
  return activity;
}

CadixScheduleProjection CadixScheduleProjection::fromJson(const Json& object) {
  CadixScheduleProjection projection;
  projection.forecastFinish = localMomentOf(object, "forecastFinish");
  if (const Json* calendar = memberOf(object, "calendar")) {
    if (const Json* days = memberOf(*calendar, "workingDays"); days && days->is_array()) {
      for (const Json& day : *days) {
        if (day.is_number_integer()) {
          projection.workingDays.push_back(static_cast<int>(day.get<std::int64_t>()));
        } else if (day.is_number() && std::abs(day.get<double>()) < 2147483648.0) {
          projection.workingDays.push_back(static_cast<int>(std::trunc(day.get<double>())));
        }
      }
    }
  }
  if (const Json* activities = memberOf(object, "activities"); activities && activities->is_array()) {
    for (const Json& activity : *activities) {
      if (activity.is_object()) projection.activities.push_back(CadixScheduleActivity::fromJson(activity));
    }
  }
  if (const Json* path = memberOf(object, "criticalPath"); path && path->is_array()) {
    for (const Json& id : *path) {
      if (id.is_string()) projection.criticalPath.push_back(id.get<std::string>());
    }
  }
  return projection;
}

std::size_t CadixScheduleProjection::baselineCount() const {
  return static_cast<std::size_t>(std::ranges::count_if(
      activities, [](const CadixScheduleActivity& activity) { return activity.baselineStart.has_value(); }));
}

}  // namespace cadix
