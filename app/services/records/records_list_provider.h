#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/services/records/record_item.h"
#include "app/services/records/records_filter.h"
#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"
#include "platform/state/ref.h"
#include "platform/state/state_provider.h"
#include "shared/src/models/sort_direction.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

inline constexpr const char* kRecordsListPath = "/go-api/user/records";
inline constexpr std::chrono::seconds kRecordAudioUrlLifetime{3600};

// The signed-in user's records, newest first: empty while signed out (no request). A failure of the request or its
// decoding is logged ("[recordsList] ERROR: ...") and is the list's error at once (not retried: the HTTP client has
// retried), keeping the previous list: it is no empty list. Files without a stored key are left out; the rest are listed
// whatever their key. Rebuilt when the sign-in state changes and after every change of a recording published to the
// change hub (record_kinds::recording), keeping the previous list while it loads again. Disposed when nothing
// watches it.
[[nodiscard]] platform::Future<std::vector<RecordItem>> recordsList(platform::Ref ref);
extern const platform::FutureProvider<std::vector<RecordItem>> recordsListProvider;

// The inputs of the records screen's filter; kept for the application's life, so they survive leaving the screen.
extern const platform::StateProvider<std::string> recordsSearchQueryProvider;
extern const platform::StateProvider<RecordsSortField> recordsSortFieldProvider;
extern const platform::StateProvider<SortDirection> recordsSortDirectionProvider;
extern const platform::StateProvider<std::optional<DateTime>> recordsDateFromProvider;
extern const platform::StateProvider<std::optional<DateTime>> recordsDateToProvider;

// The list after the date range, the search and the sort (filterRecordItems); rebuilt whenever the list or one of
// the five inputs changes. Disposed when nothing watches it.
[[nodiscard]] platform::Future<std::vector<RecordItem>> filteredRecordsList(platform::Ref ref);
extern const platform::FutureProvider<std::vector<RecordItem>> filteredRecordsListProvider;

// A presigned GET URL of the record's audio, valid for an hour; fetched when a view first watches the key, forgotten
// when none does, never renewed. A failure of the storage client is the entry's error. The URL is a secret: it is
// never logged.
[[nodiscard]] platform::Future<std::string> recordAudioUrl(platform::Ref ref, std::string s3Key);
extern const platform::FutureProviderFamily<std::string, std::string> recordAudioUrlProvider;

// PATCH "/go-api/user/files/<id>" {"name"}, then publishes the recording's change (the list reads again, not
// awaited: its failure is the list's); answers the stored name. A failed request is thrown and publishes nothing.
[[nodiscard]] platform::Future<std::string> updateRecordName(platform::Ref ref, std::string fileId, std::string name);
// PUT "/go-api/records/<id>/speaker-labels", then publishes the recording's change; answers the stored labels. A
// failed request is thrown and publishes nothing.
[[nodiscard]] platform::Future<SpeakerLabels> updateRecordSpeakerLabels(platform::Ref ref, std::string recordId,
                                                                        SpeakerLabels labels);

}  // namespace tessarel
