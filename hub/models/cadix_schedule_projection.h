#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace cadix {

// One activity of the server's schedule; only what the schedule view counts is kept.
struct CadixScheduleActivity {
  std::string id;
  std::optional<tessarel::DateTime> baselineStart;

  // Lenient: a missing or mistyped "id" is "", a "baselineStart" that is no readable ISO-8601 text none.
  [[nodiscard]] static CadixScheduleActivity fromJson(const tessarel::Json& object);
};

// The server's computed schedule summary of one project. Read leniently: malformed members read as none or empty,
// never as a failure of the reply.
struct CadixScheduleProjection {
  std::optional<tessarel::DateTime> forecastFinish;  // in local time
  std::vector<int> workingDays;                      // "calendar"."workingDays", numbers truncated
  std::vector<CadixScheduleActivity> activities;
  std::vector<std::string> criticalPath;

  [[nodiscard]] static CadixScheduleProjection fromJson(const tessarel::Json& object);
  // How many activities carry a baseline start.
  [[nodiscard]] std::size_t baselineCount() const;
};

}  // namespace cadix
