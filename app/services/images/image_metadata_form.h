#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

class AssessmentImage;

inline constexpr std::size_t kImageNameMaxLength = 100;
inline constexpr std::size_t kImageLocationMaxLength = 50;
inline constexpr std::string_view kImageNameTooLong = "Name must be 100 characters or less";
inline constexpr std::string_view kImageMetadataUpdated = "Image metadata updated successfully";
inline constexpr std::string_view kImageMetadataFailed = "Failed to update metadata: ";

// The rooms the location field offers, in the order it lists them.
inline constexpr std::array<std::string_view, 23> kLocationPresets = {
    "Living Room",    "Master Bedroom", "Bedroom",  "Kitchen",        "Bathroom", "Toilet",   "Dining Room",
    "Entry",          "Lounge",         "Office",   "Master Ensuite", "Laundry",  "Garage",   "Walk-in Wardrobe",
    "Walk-in Pantry", "Rumpus Room",    "Driveway", "Patio",          "Deck",     "Sun Room", "Stairwell",
    "General",        "Other"};

// Every preset for an empty text, else the presets that contain it, compared in lower case, in preset order.
[[nodiscard]] std::vector<std::string_view> locationSuggestions(std::string_view typed);

// The name field's message on save: "Name must be 100 characters or less" past 100 characters (trimmed), else
// none; an empty name is valid.
[[nodiscard]] std::optional<std::string_view> imageNameError(std::string_view name);

// The three fields as the dialog opens them: the image's values, "" for each that is absent.
struct ImageMetadataFields {
  std::string name;
  std::string description;
  std::string location;
};
[[nodiscard]] ImageMetadataFields imageMetadataFieldsOf(const AssessmentImage& image);

// The save body: "name", "description", "location" in this order, each trimmed, null when blank, so a cleared
// field clears the stored value.
[[nodiscard]] Json imageMetadataBody(const ImageMetadataFields& fields);

}  // namespace tessarel
