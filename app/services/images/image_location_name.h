#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tessarel {

inline constexpr const char* kLocationNameEmptyMessage = "Location name cannot be empty";

// The typed name trimmed of surrounding white space, or none when nothing is left. No length limit, no case change.
[[nodiscard]] std::optional<std::string> acceptedLocationName(const std::string& typed);

// The rename field's first text: the current name, empty for "No Location".
[[nodiscard]] std::string initialLocationFieldText(const std::string& currentLocation);

// "Move 1 image", "Move 3 images".
[[nodiscard]] std::string moveImagesSheetTitle(std::size_t imageCount);

// "Update location for 4 image(s)".
[[nodiscard]] std::string editLocationPrompt(std::size_t imageCount);

}  // namespace tessarel
