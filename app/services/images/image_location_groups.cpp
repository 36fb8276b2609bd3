/*
 * Groups the panel's images by location and derives from a group's name what a move or an upload
 * into it should use. Names are compared through one lower-cased form, while the group shows the
 * trimmed text of its first image.
 */
#include "app/services/images/image_location_groups.h"

#include <glib.h>

#include <algorithm>
#include <map>

#include "shared/src/models/assessment_image.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// Must stay equal to kNoLocationGroup in lower case, since lower-cased group names are compared
// with it.
constexpr const char* kNoLocationKey = "no location";

std::string lowerCase(std::string_view text) {
  gchar* lowered = g_utf8_strdown(text.data(), static_cast<gssize>(text.size()));
  std::string result = lowered;
  g_free(lowered);
  return result;
}

// The display name of a location: its trimmed text, "No Location" when missing or blank.
std::string displayNameOf(const std::optional<std::string>& location) {
  if (!location) return kNoLocationGroup;
  const std::string_view trimmed = trimUnicodeSpace(*location);
  return trimmed.empty() ? std::string(kNoLocationGroup) : std::string(trimmed);
}

// The member pointer picks the field to search, so the name and the description may come from
// different images of the group.
std::optional<std::string> firstNonEmpty(const ImageLocationGroup& group,
                                         std::optional<std::string> AssessmentImage::*field) {
  for (const auto& image : group.images) {
    const auto& value = (*image).*field;
    if (value && !value->empty()) return value;
  }
  return std::nullopt;
}

}  // namespace

std::string locationGroupKey(const std::optional<std::string>& location) { return lowerCase(displayNameOf(location)); }

std::vector<ImageLocationGroup> groupImagesByLocation(const std::vector<std::shared_ptr<AssessmentImage>>& images) {
  std::vector<ImageLocationGroup> groups;
  std::map<std::string, std::size_t> indexByKey;
  for (const auto& image : images) {
    if (!image) continue;
    const std::string name = displayNameOf(image->location);
    // emplace leaves an existing key alone and returns its entry, so the index is right in both
    // cases: "Kitchen", "Deck", "kitchen " go to groups 0, 1 and 0.
    const auto [entry, added] = indexByKey.emplace(lowerCase(name), groups.size());
    if (added) groups.push_back({name, {}});
    groups[entry->second].images.push_back(image);
  }
  // Sorting waits until every image is placed, because indexByKey holds positions in the unsorted
  // list.
  std::stable_sort(groups.begin(), groups.end(), [](const ImageLocationGroup& a, const ImageLocationGroup& b) {
    const bool aLast = lowerCase(a.name) == kNoLocationKey;
    const bool bLast = lowerCase(b.name) == kNoLocationKey;
    // When one of the two is the no-location group, a goes first exactly if b is that group.
    if (aLast != bLast) return bLast;
    return a.name < b.name;
  });
  return groups;
}

bool acceptsImageDrop(const AssessmentImage& dragged, const std::string& groupName) {
  return locationGroupKey(dragged.location) != lowerCase(groupName);
}

std::optional<std::string> locationForGroup(const std::string& groupName) {
  if (lowerCase(groupName) == kNoLocationKey) return std::nullopt;
  return groupName;
}

GroupUploadDefaults uploadDefaultsForGroup(const ImageLocationGroup& group) {
  return {locationForGroup(group.name).value_or(std::string()), firstNonEmpty(group, &AssessmentImage::name),
          firstNonEmpty(group, &AssessmentImage::description)};
}

}  // namespace tessarel
