/*
 * Backs the image metadata dialog: it fills the fields from an image, suggests locations, checks
 * the name's length and builds the JSON to save.
 */
#include "app/services/images/image_metadata_form.h"

#include <glib.h>

#include <algorithm>

#include "shared/src/models/assessment_image.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

Json trimmedOrNull(const std::string& text) {
  const std::string_view trimmed = trimText(text);
  if (trimmed.empty()) return nullptr;
  return std::string(trimmed);
}

}  // namespace

std::vector<std::string_view> locationSuggestions(std::string_view typed) {
  const std::string needle = lowerCaseAscii(typed);
  std::vector<std::string_view> suggestions;
  for (std::string_view preset : kLocationPresets) {
    // The typed text may match anywhere in a preset: "bed" offers "Master Bedroom" and "Bedroom".
    // It is not trimmed first, so a lone space offers the presets with a space in them.
    if (needle.empty() || lowerCaseAscii(preset).find(needle) != std::string::npos) suggestions.push_back(preset);
  }
  return suggestions;
}

std::optional<std::string_view> imageNameError(std::string_view name) {
  const std::string_view trimmed = trimText(name);
  // Counts UTF-8 characters, not bytes, so 100 accented letters still pass although they take more
  // than 100 bytes.
  const auto length = g_utf8_strlen(trimmed.data(), static_cast<gssize>(trimmed.size()));
  if (length > static_cast<glong>(kImageNameMaxLength)) return kImageNameTooLong;
  return std::nullopt;
}

ImageMetadataFields imageMetadataFieldsOf(const AssessmentImage& image) {
  return {image.name.value_or(""), image.description.value_or(""), image.location.value_or("")};
}

Json imageMetadataBody(const ImageMetadataFields& fields) {
  Json body = Json::object();
  body["name"] = trimmedOrNull(fields.name);
  body["description"] = trimmedOrNull(fields.description);
  body["location"] = trimmedOrNull(fields.location);
  return body;
}

}  // namespace tessarel
