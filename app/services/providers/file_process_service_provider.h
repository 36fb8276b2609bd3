#pragma once

#include <memory>

#include "app/services/api/file_process_service.h"
#include "platform/async/future.h"
#include "platform/state/future_provider.h"

namespace tessarel {

// The file-processing client (rate book, products, supplier summaries) on the current HTTP client; another
// signed-in user gives a new one. Disposed when unwatched.
[[nodiscard]] platform::Future<std::shared_ptr<FileProcessService>> loadFileProcessService(platform::Ref ref);
extern const platform::FutureProvider<std::shared_ptr<FileProcessService>> fileProcessServiceProvider;

}  // namespace tessarel
