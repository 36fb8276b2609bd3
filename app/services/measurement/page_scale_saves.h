#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/providers/measurement_requests.h"
#include "platform/json/json_reader.h"
#include "shared/src/api/retry_config.h"

namespace tessarel {

// A drawing scale as the user chose it in the scale dialog.
struct ScaleChoice {
  double denominator = 0;
  std::string paperFormat;
};

// A drawing scale a user set on a page, as its PUT: the page's scale URL (measurement_requests::pageScaleUrl) and
// what the request sends. It holds copies and the provider container, never a view.
struct PageScaleSave {
  // Gives the signed-in client; it outlives the save.
  platform::ProviderContainer* container = nullptr;
  std::string url;
  // The client's name of the request.
  std::string operation;
  Json body;
  RetryConfig retry;
  std::optional<std::chrono::milliseconds> timeout;
  // Logged once the backend took it; a failure is logged as "<failedLog><error>".
  std::string savedLog;
  std::string failedLog;
};

// Saves the scale of a page (a PDF page, or an image as page 0 of its file): one PUT per page at a time, a newer scale
// of the page replacing one that waits. The saves belong to the application's SaveScope, so a scale set just before
// its view closed, or the application quit, still reaches the backend. Main loop only.
void savePageScale(PageScaleSave save);

}  // namespace tessarel
