/*
 * Narrows a list of records by local calendar days and by search text, then orders what is left by
 * one field. filterRecordItems turns the filter into two bounds and one lower-cased query before
 * its loop, so a record costs only comparisons. The field comparators give a three-way result,
 * which lets a single sign turn ascending into descending. Both sorts are stable, so records that
 * tie keep the order they came in.
 */
#include "app/services/records/records_filter.h"

#include <string.h>

#include <algorithm>
#include <cstdint>

#include "shared/src/models/model_text.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

std::int64_t epochStartLocalMicros() {
  // Worked out on the first call and kept, so a sort does not build a local date for each
  // comparison.
  static const std::int64_t start = DateTime::local(1970, 1, 1).microsecondsSinceEpoch();
  return start;
}

std::int64_t createdMicrosOrEpoch(const RecordItem& record) {
  return record.createdAt() ? record.createdAt()->microsecondsSinceEpoch() : epochStartLocalMicros();
}

// The local calendar day of `value` from its first to its last microsecond.
std::optional<std::int64_t> localDayBound(const std::optional<DateTime>& value, bool end) {
  if (!value) return std::nullopt;
  const std::optional<LocalDateTimeFields> day = localDateTimeFields(*value);
  // Without local fields the value's own instant is the bound, so the filter stays closed at this
  // end.
  if (!day) return value->microsecondsSinceEpoch();
  const DateTime bound = end ? DateTime::local(day->year, day->month, day->day, 23, 59, 59, 999000)
                             : DateTime::local(day->year, day->month, day->day);
  return bound.microsecondsSinceEpoch();
}

template <class T>
int compareValues(const T& a, const T& b) {
  // Needs only operator<: two values of which neither is less count as equal.
  if (a < b) return -1;
  return b < a ? 1 : 0;
}

// A present value before a missing one; two missing ones are equal.
template <class T>
int compareOptional(const std::optional<T>& a, const std::optional<T>& b) {
  if (a && b) return compareValues(*a, *b);
  if (a) return -1;
  return b ? 1 : 0;
}

int compareRecordsBy(RecordsSortField field, const RecordItem& a, const RecordItem& b) {
  switch (field) {
    case RecordsSortField::name:
      return compareValues(a.searchTitle(), b.searchTitle());
    case RecordsSortField::date:
      return compareValues(createdMicrosOrEpoch(a), createdMicrosOrEpoch(b));
    case RecordsSortField::size:
      return compareOptional(a.sizeBytes(), b.sizeBytes());
    case RecordsSortField::duration:
      return compareOptional(a.durationSec(), b.durationSec());
  }
  return 0;
}

// glibc's memmem scans long texts several times faster than std::string::find, which tries every occurrence of the
// query's first character.
bool containsText(const std::string& text, const std::string& query) {
  // Both lengths are passed, so a zero byte inside a text does not end the scan.
  return memmem(text.data(), text.size(), query.data(), query.size()) != nullptr;
}

bool matchesQuery(const RecordItem& record, const std::string& query) {
  // A false answer here ends the match before the three scans, so it must never be false for a
  // record that does contain the query.
  if (!record.mayContainSearchText(query)) return false;
  return containsText(record.searchTitle(), query) || containsText(record.searchSummary(), query) ||
         containsText(record.searchTranscript(), query);
}

}  // namespace

std::vector<RecordItem> filterRecordItems(const std::vector<RecordItem>& records, const RecordsFilter& filter) {
  const std::optional<std::int64_t> lower = localDayBound(filter.from, false);
  const std::optional<std::int64_t> upper = localDayBound(filter.to, true);
  const std::string query = lowerCaseUnicode(trimText(filter.query));
  std::vector<RecordItem> kept;
  kept.reserve(records.size());
  for (const RecordItem& record : records) {
    if (lower || upper) {
      if (!record.createdAt()) continue;
      const std::int64_t created = record.createdAt()->microsecondsSinceEpoch();
      if ((lower && created < *lower) || (upper && created > *upper)) continue;
    }
    // A query of nothing but spaces is empty after trimming and keeps every record in the range.
    if (!query.empty() && !matchesQuery(record, query)) continue;
    kept.push_back(record);
  }
  const int sign = filter.direction == SortDirection::descending ? -1 : 1;
  std::stable_sort(kept.begin(), kept.end(), [&filter, sign](const RecordItem& a, const RecordItem& b) {
    // Descending, sizes 5 and 9 compare as -1, and times -1 that is 1, so 5 does not go before 9.
    // The test is strictly below 0 because stable_sort needs equal records to be unordered.
    return sign * compareRecordsBy(filter.sortField, a, b) < 0;
  });
  return kept;
}

void sortRecordsNewestFirst(std::vector<RecordItem>& records) {
  std::stable_sort(records.begin(), records.end(), [](const RecordItem& a, const RecordItem& b) {
    return createdMicrosOrEpoch(a) > createdMicrosOrEpoch(b);
  });
}

}  // namespace tessarel
