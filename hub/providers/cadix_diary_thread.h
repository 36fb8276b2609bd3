#pragma once

#include <string>
#include <vector>

#include "hub/models/cadix_diary_comment.h"
#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/provider_family.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// A daily log's comment thread, by daily-log id: fetched once per build, a reply that is no array an empty thread.
// It changes only by invalidation (the posting view invalidates it). Kept for the life of the program.
extern const tessarel::platform::FutureProviderFamily<std::vector<CadixDiaryComment>, std::string>
    cadixDiaryThreadProvider;

// Posts {"body": the text as given, "audience"} with the container's current HTTP client and answers the created
// comment; a reply that is no object fails with StateError kDiaryCommentWithoutBody. Changes no provider. Main loop.
[[nodiscard]] tessarel::platform::Future<CadixDiaryComment> postDiaryComment(
    tessarel::platform::ProviderContainer& container, std::string dailyLogId, std::string body,
    CadixDiaryAudience audience);

}  // namespace cadix
