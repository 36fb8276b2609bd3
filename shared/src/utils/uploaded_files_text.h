#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessarel {

// What an upload run announces: "Uploaded 1 file successfully" or "Uploaded <count> files successfully", then
// `ending` (the files lanes and the chats end it with "."; the template and calibration guides with nothing).
[[nodiscard]] std::string uploadedFilesText(std::size_t count, std::string_view ending = "");

}  // namespace tessarel
