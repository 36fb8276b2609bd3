/*
 * Paints a plain red picture into a box on a small surface and reads the pixels back as rows of
 * text. Comparing these rows shows where a contained or covering picture lands. A last test checks
 * that painting leaves the drawing context's transformation as it was.
 */
#include "shared/src/widgets/fitted_picture.h"

#include <cairomm/surface.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::fitted_picture_test {
namespace {

// A picture of one opaque red colour.
Glib::RefPtr<Gdk::Pixbuf> redPicture(int width, int height) {
  // A new pixbuf's memory is not cleared, so it has to be filled; the fill value is read as red,
  // green, blue, alpha.
  Glib::RefPtr<Gdk::Pixbuf> picture = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, true, 8, width, height);
  picture->fill(0xFF0000FF);
  return picture;
}

// Which 10 x 10 cells of a 40 x 40 surface the painted picture covers, read at their centres row by row ("#"
// painted, "." untouched): a cell's edge pixel is blended with what lies beyond the picture.
std::vector<std::string> painted(const Glib::RefPtr<Gdk::Pixbuf>& picture, const PaintRect& box, PictureFit fit) {
  // A new image surface starts out transparent, so an alpha of zero means that nothing was painted
  // there.
  const auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 40, 40);
  const auto cr = Cairo::Context::create(surface);
  paintFittedPicture(cr, picture, box, fit);
  // Drawing must be flushed before the surface's memory is read directly.
  surface->flush();
  std::vector<std::string> rows;
  for (int y = 5; y < 40; y += 10) {
    std::string row;
    for (int x = 5; x < 40; x += 10) {
      // The stride counts bytes, so it is applied before the cast; x counts whole 32-bit pixels
      // after it.
      const auto* pixel = reinterpret_cast<const std::uint32_t*>(surface->get_data() + y * surface->get_stride()) + x;
      // The top byte is alpha. Only a fully opaque centre counts, so a half-covered one reads as
      // untouched.
      row += (*pixel >> 24) == 0xFF ? '#' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

// The pictures are wrapped pixbufs, so gtkmm's wrappers must be up.
class FittedPictureTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

struct FitCase {
  const char* shows;
  int width, height;
  PaintRect box;
  PictureFit fit;
  std::vector<std::string> rows;
};

TEST_F(FittedPictureTest, APictureIsCentredWholeInItsBoxOrFillsItCutAtTheEdges) {
  // The 40 x 20 picture contained keeps its scale and sits 10 down, filling y 10 to 30, the rows
  // with centres 15 and 25. Covering doubles it to 80 x 40, and 20 are cut off at each side. The
  // last case shows that the box's own origin is added.
  const std::vector<FitCase> cases = {
      {"a wide picture contained: a band across the middle",
       40,
       20,
       {0, 0, 40, 40},
       PictureFit::contain,
       {"....", "####", "####", "...."}},
      {"a wide picture covering: the whole box",
       40,
       20,
       {0, 0, 40, 40},
       PictureFit::cover,
       {"####", "####", "####", "####"}},
      {"a tall picture contained: a band down the middle",
       20,
       40,
       {0, 0, 40, 40},
       PictureFit::contain,
       {".##.", ".##.", ".##.", ".##."}},
      {"a small box away from the origin",
       20,
       20,
       {20, 20, 20, 20},
       PictureFit::contain,
       {"....", "....", "..##", "..##"}},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(painted(redPicture(c.width, c.height), c.box, c.fit), c.rows) << c.shows;
  }
}

TEST_F(FittedPictureTest, NoPictureOrAnEmptyOnePaintsNothingAndTheTransformationIsKept) {
  const auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 40, 40);
  const auto cr = Cairo::Context::create(surface);
  paintFittedPicture(cr, {}, {0, 0, 40, 40}, PictureFit::cover);
  // This picture has to be moved 10 down to be centred, so a transformation left behind would show
  // as a y0 other than 0.
  paintFittedPicture(cr, redPicture(40, 20), {0, 0, 40, 40}, PictureFit::contain);
  Cairo::Matrix matrix;
  cr->get_matrix(matrix);
  EXPECT_EQ(matrix.xx, 1);
  EXPECT_EQ(matrix.x0, 0);
  EXPECT_EQ(matrix.y0, 0);
  EXPECT_EQ(painted({}, {0, 0, 40, 40}, PictureFit::cover), (std::vector<std::string>{"....", "....", "....", "...."}));
}

}  // namespace
}  // namespace tessarel::fitted_picture_test
