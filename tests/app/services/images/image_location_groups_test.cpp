/*
 * Checks how images are gathered into groups by location and what a group then means for dragging
 * and uploading. Locations are compared trimmed and without regard to case, and images without one
 * share the "No Location" group. That label is for display: when a group is turned back into a
 * location, it becomes null for a request and an empty string for the upload defaults.
 */
#include "app/services/images/image_location_groups.h"

#include <gtest/gtest.h>

#include "shared/src/models/assessment_image.h"

namespace tessarel::image_location_groups_test {
namespace {

std::shared_ptr<AssessmentImage> imageAt(const std::string& id, std::optional<std::string> location,
                                         std::optional<std::string> name = {},
                                         std::optional<std::string> description = {}) {
  auto image = std::make_shared<AssessmentImage>();
  image->id = id;
  image->location = std::move(location);
  image->name = std::move(name);
  image->description = std::move(description);
  return image;
}

std::vector<std::string> namesOf(const std::vector<ImageLocationGroup>& groups) {
  std::vector<std::string> names;
  for (const auto& group : groups) names.push_back(group.name);
  return names;
}

std::vector<std::string> idsOf(const ImageLocationGroup& group) {
  std::vector<std::string> ids;
  // Dereferences the optional id, so images passed through here must have one.
  for (const auto& image : group.images) ids.push_back(*image->id);
  return ids;
}

TEST(ImageLocationGroupsTest, LocationsMatchCaseBlindAndTrimmedWithNoLocationLast) {
  const auto groups = groupImagesByLocation({imageAt("1", "Kitchen"), imageAt("2", std::nullopt),
                                             imageAt("3", "bathroom"), imageAt("4", "kitchen "), imageAt("5", "   "),
                                             imageAt("6", "No Location"), imageAt("7", " Attic")});
  // Names sort by character code, which puts capitals before "bathroom"; "No Location" comes last
  // whatever its spelling would give. Null, blank and the literal text "No Location" all land in
  // that last group.
  EXPECT_EQ(namesOf(groups), (std::vector<std::string>{"Attic", "Kitchen", "bathroom", "No Location"}));
  EXPECT_EQ(idsOf(groups[1]), (std::vector<std::string>{"1", "4"}));
  EXPECT_EQ(idsOf(groups[3]), (std::vector<std::string>{"2", "5", "6"}));
}

TEST(ImageLocationGroupsTest, TheFirstImageOfAGroupFixesItsName) {
  const auto groups = groupImagesByLocation({imageAt("1", " kitchen "), imageAt("2", "KITCHEN")});
  ASSERT_EQ(groups.size(), 1u);
  // The name is trimmed but keeps the case of the first image; the later "KITCHEN" joins without
  // changing it.
  EXPECT_EQ(groups[0].name, "kitchen");
  EXPECT_TRUE(groupImagesByLocation({}).empty());
}

TEST(ImageLocationGroupsTest, AnImageDropsOnlyOntoAnotherGroup) {
  // A drop is refused when the image already belongs to the target group under the same matching
  // as the grouping, so "kitchen " dropped on "Kitchen" changes nothing.
  const struct {
    const char* label;
    std::optional<std::string> location;
    const char* group;
    bool accepted;
  } cases[] = {
      {"own group, other case and spaces", "kitchen ", "Kitchen", false},
      {"another group", "Kitchen", "Bedroom 2", true},
      {"no location onto No Location", std::nullopt, "No Location", false},
      {"blank onto No Location", "  ", "No Location", false},
      {"located onto No Location", "Kitchen", "No Location", true},
      {"no location onto a named group", std::nullopt, "Kitchen", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(acceptsImageDrop(*imageAt("1", c.location), c.group), c.accepted);
  }
}

TEST(ImageLocationGroupsTest, NoLocationSendsNullAndAddsImagesWithoutALocation) {
  EXPECT_EQ(locationForGroup("No Location"), std::nullopt);
  EXPECT_EQ(locationForGroup("Bedroom 2"), std::optional<std::string>("Bedroom 2"));
  // Image 1 has an empty name and no description, so both defaults come from image 2; image 3 has
  // values too but comes later.
  const ImageLocationGroup kitchen{
      "Kitchen",
      {imageAt("1", "Kitchen", "", std::nullopt), imageAt("2", "Kitchen", "Sink", "Under the sink"),
       imageAt("3", "Kitchen", "Tap", "Dripping")}};
  const GroupUploadDefaults defaults = uploadDefaultsForGroup(kitchen);
  EXPECT_EQ(defaults.location, "Kitchen");
  EXPECT_EQ(defaults.name, std::optional<std::string>("Sink"));
  EXPECT_EQ(defaults.description, std::optional<std::string>("Under the sink"));
  const GroupUploadDefaults none = uploadDefaultsForGroup({"No Location", {imageAt("4", std::nullopt)}});
  // The location default is a plain string, so a group without a location gives "" here, while
  // name and description stay unset.
  EXPECT_EQ(none.location, "");
  EXPECT_EQ(none.name, std::nullopt);
  EXPECT_EQ(none.description, std::nullopt);
}

}  // namespace
}  // namespace tessarel::image_location_groups_test
