/*
 * Decides which body the records page shows and words its labels, from the arguments alone,
 * without widgets or stored state.
 */
#include "app/screens/records/records_screen_rules.h"

#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {
namespace {

std::string recordsDayMonth(const std::optional<DateTime>& value) {
  // A missing date and one that cannot be split into local fields both end as "?"; 5 March gives
  // "5/3", without leading zeros.
  const std::optional<LocalDateTimeFields> day = value ? localDateTimeFields(*value) : std::nullopt;
  return day ? std::to_string(day->day) + "/" + std::to_string(day->month) : "?";
}

}  // namespace

// The order of the tests is the rule. A held value outranks an error, so a failed reload passes
// the first two lines. The unfiltered list is tested before the filtered one, or an empty
// collection would be reported as noMatches.
RecordsBody recordsBodyFor(const platform::AsyncValue<std::vector<RecordItem>>& filtered,
                           const platform::AsyncValue<std::vector<RecordItem>>& all) {
  if (!filtered.hasValue() && filtered.hasError()) return RecordsBody::failed;
  if (!filtered.hasValue()) return RecordsBody::loading;
  if (!all.value() || all.value()->empty()) return RecordsBody::noRecords;
  return filtered.value()->empty() ? RecordsBody::noMatches : RecordsBody::list;
}

bool recordsReloadFailed(const platform::AsyncValue<std::vector<RecordItem>>& all) {
  return all.hasError() && all.hasValue();
}

std::string recordsDateLabel(const std::optional<DateTime>& from, const std::optional<DateTime>& to) {
  if (!from && !to) return "Any date";
  return recordsDayMonth(from) + " \u2013 " + recordsDayMonth(to);
}

const char* recordsSortFieldLabel(RecordsSortField field) {
  switch (field) {
    case RecordsSortField::name:
      return "Name";
    case RecordsSortField::date:
      return "Date";
    case RecordsSortField::size:
      return "Size";
    case RecordsSortField::duration:
      return "Duration";
  }
  // Reached only by a value outside the enumerators.
  return "Date";
}

}  // namespace tessarel
