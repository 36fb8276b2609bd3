#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/services/records/record_item.h"
#include "shared/src/models/sort_direction.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// What the records screen narrows and orders the list by.
struct RecordsFilter {
  // As typed: trimmed and lower-cased when matched.
  std::string query;
  RecordsSortField sortField = RecordsSortField::date;
  SortDirection direction = SortDirection::descending;
  // Calendar days in local time, both inclusive; either end may be open.
  std::optional<DateTime> from;
  std::optional<DateTime> to;
};

// The records within the date range whose title, else summary, else transcript text contains the query, sorted by
// the field. With a date range a record without a creation time is left out; a missing size or duration sorts
// after the present ones ascending and before them descending; a missing date counts as 1 January 1970 local.
[[nodiscard]] std::vector<RecordItem> filterRecordItems(const std::vector<RecordItem>& records,
                                                        const RecordsFilter& filter);

// Newest first, a missing creation time as 1 January 1970 local.
void sortRecordsNewestFirst(std::vector<RecordItem>& records);

}  // namespace tessarel
