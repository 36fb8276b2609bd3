/*
 * Checks the arithmetic that places PDF pages in a view, moves and zooms them, and picks the
 * regions to render. PdfPageLayout turns page sizes and a view width into rectangles,
 * PdfViewTransform maps between those document coordinates and the view, and PdfTilePlan combines
 * both into pixel regions. No window or PDF is needed, so expected values follow from the
 * constants.
 */
#include "platform/pdf/pdf_page_layout.h"

#include <gtest/gtest.h>

namespace tessarel::platform {
namespace {

constexpr PdfPageSize kA4{595.28, 841.89};
constexpr PdfPageSize kA1Landscape{2383.94, 1683.78};

TEST(PdfPageLayout, PagesStandEightApartWithTheWidestFittingTheViewWidth) {
  // A margin of 8 on both sides leaves 984 of the 1000 for the widest page, here the A1 one, a
  // scale of about 0.4128. The A4 page takes the same scale, is about 246 wide and is centred.
  const PdfPageLayout layout({kA4, kA1Landscape}, 1000);
  ASSERT_EQ(layout.pageCount(), 2);
  EXPECT_NEAR(layout.fitScale(), 984 / kA1Landscape.width, 1e-9);
  const PdfRect first = *layout.pageRect(0);
  const PdfRect second = *layout.pageRect(1);
  EXPECT_DOUBLE_EQ(first.top, 8);
  EXPECT_DOUBLE_EQ(second.top, first.bottom() + 8);
  EXPECT_DOUBLE_EQ(second.left, 8);
  EXPECT_DOUBLE_EQ(second.width, 984);
  EXPECT_NEAR(first.left + first.width / 2, 500, 1e-9);  // centred
  EXPECT_DOUBLE_EQ(layout.height(), second.bottom() + 8);
  EXPECT_FALSE(layout.pageRect(2));
  // Height 0 lies in the margin above the first page and still answers that page, and a height far
  // below the end answers the last. Only a layout without pages has no answer.
  EXPECT_EQ(layout.pageAt(0), 0);
  EXPECT_EQ(layout.pageAt(second.top + 1), 1);
  EXPECT_EQ(layout.pageAt(1e9), 1);
  EXPECT_FALSE(PdfPageLayout({}, 1000).pageAt(0));
}

TEST(PdfViewTransform, ZoomingAboutAPointKeepsItsDocumentPointInPlaceWithinHalfAndFour) {
  struct Case {
    double target;
    double expected;
  };
  const Case cases[] = {{2.0, 2.0}, {4.0, 4.0}, {9.0, 4.0}, {0.5, 0.5}, {0.1, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    PdfViewTransform transform(1.5, {-30, -200});
    const PdfPoint pointer{320, 240};
    // Taken before the zoom, so that mapping it back afterwards shows whether the point under the
    // pointer has moved, also when the target was clamped.
    const PdfPoint before = transform.toDocument(pointer);
    transform.zoomAbout(pointer, c.target);
    EXPECT_DOUBLE_EQ(transform.zoom(), c.expected);
    const PdfPoint after = transform.toView(before);
    EXPECT_NEAR(after.x, pointer.x, 1e-9);
    EXPECT_NEAR(after.y, pointer.y, 1e-9);
  }
  // The constructor clamps as well, so a transform never starts outside the limits.
  EXPECT_DOUBLE_EQ(PdfViewTransform(10, {}).zoom(), 4.0);
}

TEST(PdfViewTransform, GoingToAPagePutsItsTopAMarginBelowTheViewTop) {
  const PdfPageLayout layout({kA4, kA4, kA4}, 800);
  PdfViewTransform transform(2, {15, 0});
  transform.goToPage(layout, 2);
  // The margin of 8 is in document units and grows with the zoom: 8 at zoom 2 is 16 in the view.
  // The horizontal offset stays at 15.
  EXPECT_DOUBLE_EQ(transform.toView(PdfPoint{0, layout.pageRect(2)->top}).y, 16);
  EXPECT_DOUBLE_EQ(transform.offset().x, 15);
  transform.panBy({-5, 10});
  EXPECT_DOUBLE_EQ(transform.offset().x, 10);
}

TEST(PdfTilePlan, OnlyWhatMeetsTheViewIsRenderedAtTwiceTheDeviceScale) {
  const PdfPageLayout layout({kA1Landscape, kA1Landscape}, 1280);
  const PdfPoint view{1280, 800};
  const PdfViewTransform fit;
  EXPECT_DOUBLE_EQ(PdfTilePlan::renderScale(layout, fit, 1), layout.fitScale() * 2);
  const std::vector<PdfTile> atFit = PdfTilePlan::visibleTiles(layout, fit, view, 1);
  ASSERT_FALSE(atFit.empty());
  // The first page is 1264 wide at fit: 2528 rendered pixels; the view shows 792 of its height, 1584 rendered
  // pixels, snapped out to 2048 rows of the grid. The second page starts below the view.
  ASSERT_EQ(atFit.size(), 1u);
  // Snapping to the grid is cut back at the page's edge: its height is 1683.78 × 1.0604, about
  // 1785.5, so 1786 rows instead of 2048. The region thereby covers the whole page, although the
  // view cuts its foot off.
  EXPECT_EQ(atFit[0].pageIndex, 0);
  EXPECT_EQ(atFit[0].region, (PdfPixelRect{0, 0, 2528, 1786}));
  EXPECT_TRUE(PdfTilePlan::coversPage(atFit[0], kA1Landscape));

  // At zoom 4 about the view's centre, a page rendering would be some 10 000 pixels wide; only what shows is asked.
  PdfViewTransform zoomed;
  zoomed.zoomAbout({640, 400}, 4);
  const std::vector<PdfTile> atFour = PdfTilePlan::visibleTiles(layout, zoomed, view, 1);
  std::int64_t pixels = 0;
  for (const PdfTile& tile : atFour) pixels += std::int64_t{tile.region.width} * tile.region.height;
  // The view at twice the scale is 2560 by 1600 pixels, and snapping may add up to 512 on each
  // side: 3584 by 2624, some 9.4 million pixels, against some 72 million for the whole page.
  EXPECT_LE(pixels, std::int64_t{(2 * 1280 + 2 * 512) * (2 * 800 + 2 * 512)});
  EXPECT_DOUBLE_EQ(atFour.front().scale, layout.fitScale() * 4 * 2);
  for (const PdfTile& tile : atFour) EXPECT_FALSE(PdfTilePlan::coversPage(tile, kA1Landscape));

  // Scrolled past the end, nothing shows.
  EXPECT_TRUE(PdfTilePlan::visibleTiles(layout, PdfViewTransform(1, {0, -1e6}), view, 1).empty());
}

TEST(PdfTilePlan, APreviewIsTheWholePageAtMost1024OnItsLongerSide) {
  const PdfTile preview = PdfTilePlan::preview(3, kA1Landscape);
  EXPECT_EQ(preview.pageIndex, 3);
  EXPECT_EQ(preview.region.width, 1024);
  // 1683.78 × 1024 / 2383.94 is about 723.25, which gives 723. The small page below keeps its 200,
  // since a preview is not enlarged to reach 1024.
  EXPECT_EQ(preview.region.height, 723);
  EXPECT_TRUE(PdfTilePlan::coversPage(preview, kA1Landscape));
  EXPECT_EQ(PdfTilePlan::preview(0, {200, 100}).region.width, 200);
}

TEST(PdfTilePlan, OnlyTheCurrentPageAndItsNeighboursAreKept) {
  EXPECT_TRUE(PdfTilePlan::isKept(4, 4));
  EXPECT_TRUE(PdfTilePlan::isKept(3, 4));
  EXPECT_TRUE(PdfTilePlan::isKept(5, 4));
  EXPECT_FALSE(PdfTilePlan::isKept(2, 4));
  EXPECT_FALSE(PdfTilePlan::isKept(6, 4));
}

}  // namespace
}  // namespace tessarel::platform
