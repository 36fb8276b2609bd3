#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace tessarel {

// The process's own directory for temporary files: made on first use under the system's temporary directory with a
// random name and mode 0700, and removed with everything in it when the process exits normally. Never a fixed
// shared path. Any thread.
[[nodiscard]] const std::filesystem::path& privateTempDirectory();

// A path in privateTempDirectory() named `prefix`, a number no other call of this process gave, and `extension`;
// nothing is made there. Any thread.
[[nodiscard]] std::filesystem::path privateTemporaryName(std::string_view prefix, std::string_view extension = {});

// Writes `bytes` to a new file `name` (a plain base name, no separators) in `directory`, created exclusively with
// mode 0600 and without following a link; a file of that name left by an earlier write is replaced. Throws
// std::runtime_error naming the failure. Any thread.
[[nodiscard]] std::filesystem::path writePrivateFile(const std::filesystem::path& directory, const std::string& name,
                                                     std::span<const std::uint8_t> bytes);

}  // namespace tessarel
