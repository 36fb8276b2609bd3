/*
 * Sorts assessment lists by a chosen date, with both public orders sharing one stable sort that
 * differs only in date field and comparison.
 */
#include "app/services/providers/assessment_ordering.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/async/clock.h"
#include "shared/src/models/assessment.h"

namespace tessarel {

namespace {

template <class Date, class Before>
void sortByDate(std::vector<std::shared_ptr<Assessment>>& assessments, Date date, Before before) {
  // The clock is read once, so undated items compare as equal throughout the sort. Milliseconds
  // are scaled to microseconds to match the dates: 1,500 becomes 1,500,000.
  const std::int64_t now = platform::Clock::current().wallMillis() * 1000;
  const auto instant = [&](const std::shared_ptr<Assessment>& assessment) {
    const std::optional<DateTime>& value = date(*assessment);
    return value ? value->microsecondsSinceEpoch() : now;
  };
  std::stable_sort(assessments.begin(), assessments.end(),
                   [&](const auto& a, const auto& b) { return before(instant(a), instant(b)); });
}

}  // namespace

// An undated assessment therefore comes before those created in the past.
void sortNewestCreatedFirst(std::vector<std::shared_ptr<Assessment>>& assessments) {
  sortByDate(
      assessments, [](const Assessment& assessment) -> const auto& { return assessment.createdAt; }, std::greater<>());
}

void sortEarliestInspectedFirst(std::vector<std::shared_ptr<Assessment>>& assessments) {
  sortByDate(
      assessments, [](const Assessment& assessment) -> const auto& { return assessment.dateInspected; }, std::less<>());
}

}  // namespace tessarel
