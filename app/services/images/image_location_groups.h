#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessarel {

class AssessmentImage;

// The group of every image whose location is missing or blank; a typed "No Location" falls into it too.
inline constexpr const char* kNoLocationGroup = "No Location";

// One location of the image panel: the display name fixed by its first image and its images in list order.
struct ImageLocationGroup {
  std::string name;
  std::vector<std::shared_ptr<AssessmentImage>> images;
};

// The images grouped by location: the trimmed location is the display name, matched case-blind, so "Kitchen" and
// "kitchen " are one group named after the first seen. "No Location" comes last, the others in code-unit order of
// their names ("Kitchen" before "bathroom").
[[nodiscard]] std::vector<ImageLocationGroup> groupImagesByLocation(
    const std::vector<std::shared_ptr<AssessmentImage>>& images);

// The case-blind key of a location: trimmed and lower-cased, "no location" for a missing or blank one.
[[nodiscard]] std::string locationGroupKey(const std::optional<std::string>& location);

// Whether an image dragged inside the panel may be dropped on the group: only onto another group than its own.
[[nodiscard]] bool acceptsImageDrop(const AssessmentImage& dragged, const std::string& groupName);

// The location a move onto the group sends: none (JSON null) for "No Location", else the group's name.
[[nodiscard]] std::optional<std::string> locationForGroup(const std::string& groupName);

// What "Add images" of a group gives the upload: the group's location ("" for "No Location", so the uploads get
// none) and the first non-empty name and description among its images.
struct GroupUploadDefaults {
  std::string location;
  std::optional<std::string> name;
  std::optional<std::string> description;
};
[[nodiscard]] GroupUploadDefaults uploadDefaultsForGroup(const ImageLocationGroup& group);

}  // namespace tessarel
