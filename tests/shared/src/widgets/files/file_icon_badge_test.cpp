/*
 * Builds a PDF badge at four sizes and reads back its decoration, glyph markup and size request.
 * The colour comes from the file type lookup, so the expectations follow the palette and hold no
 * fixed colour value.
 */
#include "shared/src/widgets/files/file_icon_badge.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include "shared/src/services/files/file_type_utils.h"
#include "shared/src/widgets/line_icon.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

TEST(FileIconBadgeTest, ABadgeIsRoundedByAQuarterAndDrawsItsGlyphAtHalfItsSizeInItsColour) {
  TESSAREL_REQUIRE_DISPLAY();
  struct Case {
    int size;
    double radius;
    int glyph;
  };
  const Color red = FileTypeUtils::fileTypeColor(SupportedFileType::pdf);
  // The expected numbers are written out, so the test doesn't repeat a formula: size 40 needs
  // radius 40 / 4 = 10 and glyph 40 / 2 = 20.
  for (const Case& c : {Case{40, 10, 20}, Case{32, 8, 16}, Case{44, 11, 22}, Case{56, 14, 28}}) {
    FileIconBadge badge(FileTypeUtils::fileTypeIcon(SupportedFileType::pdf), red, c.size);
    EXPECT_EQ(badge.decoration().radius, BorderRadius::circular(c.radius)) << c.size;
    EXPECT_EQ(badge.decoration().color.argb, red.withOpacity(0.1).argb) << c.size;
    EXPECT_EQ(badge.glyph().get_label(), lineIconMarkup(U'\uE0CC', c.glyph, red)) << c.size;
    int width = 0;
    int height = 0;
    badge.get_size_request(width, height);
    EXPECT_EQ(width, c.size);
    EXPECT_EQ(height, c.size);
  }
}

}  // namespace
}  // namespace tessarel
