/*
 * Checks the page and zoom state behind a PDF preview without a viewer: the test plays the viewer
 * by reporting pages and scales. A jump opens a window in which page reports are ignored, and a
 * virtual clock steps to its exact end. Zoom targets are only computed; the stored zoom changes
 * when it is set or reported.
 */
#include "hub/providers/pdf_preview_pager.h"

#include <gtest/gtest.h>

namespace cadix::pdf_preview_pager_test {
namespace {

using tessarel::platform::ScopedClock;
using tessarel::platform::VirtualClock;

TEST(PdfPreviewPagerTest, ForHalfASecondAfterAJumpTheViewersPageReportsAreIgnored) {
  VirtualClock clock;
  ScopedClock installed(clock);
  PdfPreviewPager pager;
  pager.setPageCount(3);
  // Pages are counted from 0 here and in currentPage, but from 1 in the returned number, the text
  // and the viewer's reports: index 2 is page 3.
  EXPECT_EQ(pager.goToPage(2), 3);
  EXPECT_EQ(pager.pageText(), "Page 3 of 3");
  EXPECT_FALSE(pager.pageReported(2)) << "a page scrolled past during the jump";
  clock.advance(std::chrono::milliseconds(499));
  EXPECT_FALSE(pager.pageReported(1));
  EXPECT_EQ(pager.currentPage(), 2);
  // 499 + 1 = 500 ms, the first moment at which reports count again.
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_FALSE(pager.navigating());
  EXPECT_FALSE(pager.pageReported(std::nullopt));
  EXPECT_FALSE(pager.pageReported(3)) << "the page shown already";
  EXPECT_TRUE(pager.pageReported(1));
  EXPECT_EQ(pager.pageText(), "Page 1 of 3");
}

TEST(PdfPreviewPagerTest, AOnePageFileCanGoNeitherWay) {
  PdfPreviewPager pager;
  pager.setPageCount(1);
  EXPECT_EQ(pager.pageText(), "Page 1 of 1");
  EXPECT_FALSE(pager.canGoBack());
  EXPECT_FALSE(pager.canGoForward());
  pager.setPageCount(2);
  EXPECT_TRUE(pager.canGoForward());
}

TEST(PdfPreviewPagerTest, TheZoomStepsStayInsideTheRangeAndFollowOnlyReportedScales) {
  PdfPreviewPager pager;
  EXPECT_EQ(pager.percentText(), "100%");
  EXPECT_DOUBLE_EQ(pager.zoomInTarget(), 1.25);
  EXPECT_EQ(pager.zoom(), 1.0) << "the stored zoom waits for the viewer";
  pager.setZoom(4.0);
  EXPECT_DOUBLE_EQ(pager.zoomInTarget(), 4.0);
  EXPECT_EQ(pager.percentText(), "400%");
  pager.setZoom(0.5);
  EXPECT_DOUBLE_EQ(pager.zoomOutTarget(), 0.5);
  EXPECT_EQ(pager.percentText(), "50%");
  // A difference of 0.005 from the stored 0.5 is too small to count as a change.
  EXPECT_FALSE(pager.scaleReported(0.505));
  EXPECT_TRUE(pager.scaleReported(1.44));
  EXPECT_EQ(pager.percentText(), "144%");
}

}  // namespace
}  // namespace cadix::pdf_preview_pager_test
