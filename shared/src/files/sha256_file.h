#pragma once

#include <string>

#include "platform/async/future.h"

namespace tessarel {

// The lower-case hexadecimal SHA-256 of the file's contents. The file is read in fixed slices on a worker
// thread, so memory stays constant whatever its size and the main loop never waits. Fails with
// std::system_error when the file cannot be read.
[[nodiscard]] platform::Future<std::string> sha256File(std::string path);

}  // namespace tessarel
