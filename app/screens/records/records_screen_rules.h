#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/services/records/record_item.h"
#include "platform/state/async_value.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// Below this window width the records toolbar takes two lines and an icon-only upload button.
inline constexpr int kRecordsToolbarWideWidth = 600;

[[nodiscard]] inline bool isNarrowRecordsToolbar(int windowWidth) { return windowWidth < kRecordsToolbarWideWidth; }

// What the records screen's body shows.
enum class RecordsBody { loading, failed, noRecords, noMatches, list };

// Loading or failed only while there is no list yet, so that reloads keep the list on screen; "No recordings yet"
// whenever the unfiltered list is empty, filters or not.
[[nodiscard]] RecordsBody recordsBodyFor(const platform::AsyncValue<std::vector<RecordItem>>& filtered,
                                         const platform::AsyncValue<std::vector<RecordItem>>& all);

// A reload failed while a list is held: the list stays on screen, and the failure is said above it with Retry.
[[nodiscard]] bool recordsReloadFailed(const platform::AsyncValue<std::vector<RecordItem>>& all);

// "Any date", or "5/3 – 12/3" (day/month), "?" for an open end.
[[nodiscard]] std::string recordsDateLabel(const std::optional<DateTime>& from, const std::optional<DateTime>& to);

// "Name", "Date", "Size", "Duration".
[[nodiscard]] const char* recordsSortFieldLabel(RecordsSortField field);

}  // namespace tessarel
