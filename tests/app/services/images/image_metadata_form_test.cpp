/*
 * Checks the helpers behind the image metadata form: location suggestions while typing, the limit
 * on the name, and the conversions between an image, the text fields and the request body.
 * Surrounding blanks are ignored both when the name is measured and when the body is written.
 */
#include "app/services/images/image_metadata_form.h"

#include <gtest/gtest.h>

#include "shared/src/models/assessment_image.h"

namespace tessarel::image_metadata_form_test {
namespace {

TEST(ImageMetadataFormTest, RoomSuggestsTheRoomsInPresetOrderInAnyCase) {
  // The query matches anywhere in a preset, so "room" also finds Bedroom and Bathroom; the presets
  // keep their own order.
  const std::vector<std::string_view> rooms = {"Living Room", "Master Bedroom", "Bedroom", "Bathroom",
                                               "Dining Room", "Rumpus Room",    "Sun Room"};
  EXPECT_EQ(locationSuggestions("room"), rooms);
  EXPECT_EQ(locationSuggestions("ROOM"), rooms);
  EXPECT_EQ(locationSuggestions("pantry"), (std::vector<std::string_view>{"Walk-in Pantry"}));
  // An empty query matches all 23 presets.
  EXPECT_EQ(locationSuggestions("").size(), 23u);
  EXPECT_EQ(locationSuggestions("").front(), "Living Room");
  EXPECT_EQ(locationSuggestions("").back(), "Other");
  EXPECT_TRUE(locationSuggestions("Attic").empty());
}

TEST(ImageMetadataFormTest, NamesUpToOneHundredCharactersAreAccepted) {
  EXPECT_EQ(imageNameError(std::string(100, 'n')), std::nullopt);
  // Trimming comes before counting: 104 characters typed, 100 counted.
  EXPECT_EQ(imageNameError("  " + std::string(100, 'n') + "  "), std::nullopt);
  EXPECT_EQ(imageNameError(""), std::nullopt);
  std::string wide;
  // Each é takes two bytes in UTF-8, so this name has 200 bytes but 100 characters and passes; one
  // more character fails.
  for (int i = 0; i < 100; ++i) wide += "\u00e9";
  EXPECT_EQ(imageNameError(wide), std::nullopt);
  EXPECT_EQ(imageNameError(std::string(101, 'n')), "Name must be 100 characters or less");
  EXPECT_EQ(imageNameError(wide + "e"), "Name must be 100 characters or less");
}

TEST(ImageMetadataFormTest, TheBodyHasThreeKeysInOrderWithBlanksAsNull) {
  const struct {
    ImageMetadataFields fields;
    const char* body;
  } cases[] = {
      {{" Kitchen bench ", "Chip on the edge\n", "Walk-in Pantry"},
       R"({"name":"Kitchen bench","description":"Chip on the edge","location":"Walk-in Pantry"})"},
      {{"", "  ", "   "}, R"({"name":null,"description":null,"location":null})"},
  };
  // Comparing the dumped text also pins the key order. Blank fields are sent as null, not left
  // out.
  for (const auto& c : cases) EXPECT_EQ(imageMetadataBody(c.fields).dump(), c.body);
}

TEST(ImageMetadataFormTest, TheFieldsOpenWithTheImagesValues) {
  AssessmentImage image;
  image.name = "Front door";
  image.location = "Entry";
  const auto fields = imageMetadataFieldsOf(image);
  EXPECT_EQ(fields.name, "Front door");
  // A field the image lacks opens as empty text.
  EXPECT_EQ(fields.description, "");
  EXPECT_EQ(fields.location, "Entry");
}

}  // namespace
}  // namespace tessarel::image_metadata_form_test
