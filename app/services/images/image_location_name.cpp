/*
 * Cleans a typed location name and builds the texts shown when images are moved or their location
 * is edited.
 */
#include "app/services/images/image_location_name.h"

#include "app/services/images/image_location_groups.h"
#include "app/services/images/image_tile_rules.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::optional<std::string> acceptedLocationName(const std::string& typed) {
  const std::string_view trimmed = trimUnicodeSpace(typed);
  if (trimmed.empty()) return std::nullopt;
  return std::string(trimmed);
}

std::string initialLocationFieldText(const std::string& currentLocation) {
  // The comparison is exact, so a group whose first image spelled it "no location" keeps that text
  // in the field.
  return currentLocation == kNoLocationGroup ? std::string() : currentLocation;
}

std::string moveImagesSheetTitle(std::size_t imageCount) { return "Move " + imageCountText(imageCount); }

std::string editLocationPrompt(std::size_t imageCount) {
  return "Update location for " + std::to_string(imageCount) + " image(s)";
}

}  // namespace tessarel
