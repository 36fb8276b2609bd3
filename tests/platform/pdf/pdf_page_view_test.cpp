/*
 * Runs a PdfPageView in a real GTK window and checks what it shows, renders, reports and does with
 * input. The fixture builds the window and view, records the view's signals in events_, and waits
 * for running renders before taking both down. Most tests start with openAndWait, which returns
 * once the view is ready and idle, and then compare the view's state or painted pixels with
 * PdfPageLayout, PdfViewTransform and PdfTilePlan.
 */
#include "platform/pdf/pdf_page_view.h"

#include <gtest/gtest.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "tests/support/gtk_test_helpers.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel::platform {
namespace {

using test::runLoopUntil;

std::shared_ptr<const PdfDocument::Bytes> pdfPageViewBytesOf(std::vector<std::uint8_t> bytes) {
  return std::make_shared<const PdfDocument::Bytes>(std::move(bytes));
}

// What the view has signalled so far, in order of arrival, so that a test can check counts and
// order as well as values.
struct Events {
  std::vector<int> opened;
  int ready = 0;
  // Page numbers as signalled, which count from 1: going to index 3 records 4.
  std::vector<int> pages;
  std::vector<std::string> failures;
};

class PdfPageViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(640, 480);
    view_ = std::make_unique<PdfPageView>();
    // The handlers are connected before any document is opened, so no signal of an open can be
    // missed.
    view_->signalDocumentOpened().connect([this](int count) { events_.opened.push_back(count); });
    view_->signalReady().connect([this] { ++events_.ready; });
    view_->signalPageChanged().connect([this](int page) { events_.pages.push_back(page); });
    view_->signalRenderFailed().connect([this](const std::string& error) { events_.failures.push_back(error); });
    window_->add(*view_);
    window_->show_all();
  }

  void TearDown() override {
    // Renders still on a worker at exit would outlive the libraries they use.
    if (view_) {
      // view_ is already null when a test has destroyed the view itself, and then there is nothing
      // to wait for.
      EXPECT_TRUE(runLoopUntil([this] { return view_->rendersInFlight() == 0; }));
    }
    // The view goes while its window still exists, and before events_, which its signal handlers
    // write to through this.
    view_.reset();
    window_.reset();
  }

  void openAndWait(std::vector<std::uint8_t> pdf, int initialPage = 0) {
    // The empty source name keeps the document out of the engine's sharing, so each test opens its
    // own. Readiness alone is not enough: tests count held renders and read pixels, which settle
    // only when none is in flight.
    view_->open({"", pdfPageViewBytesOf(std::move(pdf))}, initialPage);
    ASSERT_TRUE(runLoopUntil([this] { return view_->isReady() && view_->rendersInFlight() == 0; }));
  }

  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<PdfPageView> view_;
  Events events_;
};

TEST_F(PdfPageViewTest, OpensOnTheAskedPageWithPagesEightApartAndReportsOpenedThenReady) {
  openAndWait(test::makePdf(5), 2);
  EXPECT_EQ(events_.opened, std::vector<int>{5});
  EXPECT_EQ(events_.ready, 1);
  EXPECT_EQ(view_->currentPageIndex(), 2);
  const PdfRect second = *view_->pageViewRect(1);
  const PdfRect third = *view_->pageViewRect(2);
  EXPECT_NEAR(third.top - second.bottom(), PdfPageLayout::kMargin, 1e-6);
  // The view is scrolled so that the asked page begins one margin below its top, with the page
  // before ending right at the edge.
  EXPECT_NEAR(third.top, PdfPageLayout::kMargin, 1e-6);
  // Only the current page and its neighbours hold renderings.
  for (int page : view_->heldPages()) EXPECT_LE(std::abs(page - 2), 1);
  ASSERT_TRUE(test::waitForPaintedFrame(*view_));
  // The third page starts at 8, so the point (2, 2) falls in the gap above it, while 40 below its
  // top is well inside the page. The mask on the first comparison leaves the alpha byte out.
  const auto image = test::renderWidget(*view_);
  // Grey around the pages, white on them.
  EXPECT_EQ(test::pixelAt(image, 2, 2) & 0xFFFFFF, 0x9E9E9Eu);
  EXPECT_EQ(test::pixelAt(image, 320, static_cast<int>(third.top) + 40), 0xFFFFFFFFu);
}

// What shows is asked for before the neighbours' previews, and a page that shows whole is rendered once, at the
// screen's scale, with no preview of it beside.
TEST_F(PdfPageViewTest, APageThatShowsWholeIsRenderedOnceAndItsNeighboursAsPreviews) {
  // In a view 640 by 480 these pages scale to 624 by about 441, so the third shows whole from 8 to
  // 449 and the fourth begins near 457, still inside the view.
  openAndWait(test::makePdf(5, test::kA1LandscapeWidth, test::kA1LandscapeHeight), 2);
  const PdfPoint viewSize{static_cast<double>(view_->get_allocated_width()),
                          static_cast<double>(view_->get_allocated_height())};
  // The plan is recomputed from the view's own layout, transform and size, so the expected count
  // follows the size the window really got.
  const std::vector<PdfTile> tiles =
      PdfTilePlan::visibleTiles(view_->layout(), view_->transform(), viewSize, view_->get_scale_factor());
  // Checks the premise first: if the third page did not show whole, it could rightly hold a
  // preview too and the count below would mean nothing.
  ASSERT_TRUE(std::ranges::any_of(tiles, [&](const PdfTile& tile) {
    return tile.pageIndex == 2 && PdfTilePlan::coversPage(tile, view_->pageSize(2));
  })) << "at fit the third page shows whole";
  // The regions that show (the third page and the top of the fourth) and the previews of the second and fourth.
  EXPECT_EQ(view_->heldRenderCount(), tiles.size() + 2);
  EXPECT_EQ(view_->heldPages(), (std::set<int>{1, 2, 3}));
}

TEST_F(PdfPageViewTest, ZoomsAboutAPointWithinItsLimitsAndGoesToAPage) {
  openAndWait(test::makePdf(4));
  const PdfPoint anchor{200, 150};
  const PdfPoint before = view_->transform().toDocument(anchor);
  view_->zoomAbout(anchor, 2);
  EXPECT_DOUBLE_EQ(view_->zoom(), 2);
  const PdfPoint after = view_->transform().toDocument(anchor);
  EXPECT_NEAR(after.x, before.x, 1e-6);
  EXPECT_NEAR(after.y, before.y, 1e-6);
  // Requests beyond the limits are clamped, not refused: 9 gives the largest zoom and 0.1 the
  // smallest.
  view_->zoomAboutCentre(9);
  EXPECT_DOUBLE_EQ(view_->zoom(), PdfViewTransform::kMaxZoom);
  view_->zoomAboutCentre(0.1);
  EXPECT_DOUBLE_EQ(view_->zoom(), PdfViewTransform::kMinZoom);

  view_->zoomAboutCentre(1);
  view_->goToPage(3);
  EXPECT_EQ(view_->currentPageIndex(), 3);
  EXPECT_EQ(events_.pages.back(), 4);
  PdfViewTransform set(1.5, {-10, -300});
  view_->setTransform(set);
  EXPECT_DOUBLE_EQ(view_->zoom(), 1.5);
}

TEST_F(PdfPageViewTest, OverlaysAndThePaintCallbackFollowTheTransform) {
  openAndWait(test::makePdf(2));
  std::vector<std::pair<int, PdfRect>> painted;
  view_->setPaintCallback([&](cairo_t*, const PdfRect& rect, int page) { painted.emplace_back(page, rect); });
  Gtk::EventBox* overlay = nullptr;
  view_->setOverlayBuilder([&](int page) -> std::unique_ptr<Gtk::Widget> {
    // A null answer leaves the page without an overlay, so only the first page gets one.
    if (page != 0) return nullptr;
    auto box = std::make_unique<Gtk::EventBox>();
    // The pointer is kept before ownership passes to the view; it stays usable for as long as the
    // view keeps the overlay.
    overlay = box.get();
    return box;
  });
  // Setting the builder calls it at once for an open document, without waiting for a new frame.
  ASSERT_NE(overlay, nullptr);
  view_->zoomAbout({0, 0}, 2);
  // The paint callback runs only while the view draws, so a frame has to pass before its
  // rectangles can be read.
  ASSERT_TRUE(test::waitForPaintedFrame(*view_));
  const PdfRect page = *view_->pageViewRect(0);
  int x = 0;
  int y = 0;
  ASSERT_TRUE(overlay->translate_coordinates(*view_, 0, 0, x, y));
  // Widget positions and sizes are whole pixels while page rectangles are not, hence a tolerance
  // of one pixel; the paint callback receives the exact rectangle.
  EXPECT_NEAR(x, page.left, 1);
  EXPECT_NEAR(y, page.top, 1);
  EXPECT_NEAR(overlay->get_allocation().get_width(), page.width, 1);
  ASSERT_FALSE(painted.empty());
  EXPECT_EQ(painted.back().first, 0);
  EXPECT_NEAR(painted.back().second.width, page.width, 1e-6);
}

TEST_F(PdfPageViewTest, TheWheelPansAndWithControlZoomsOnlyWhileGesturesAreOn) {
  openAndWait(test::makePdf(3));
  GdkEvent* event = gdk_event_new(GDK_SCROLL);
  // gdk_event_free releases the event's window, so the event needs a reference of its own; without
  // it the view's window would lose one it still needs.
  event->scroll.window = GDK_WINDOW(g_object_ref(view_->get_window()->gobj()));
  event->scroll.direction = GDK_SCROLL_SMOOTH;
  event->scroll.delta_y = 1;
  event->scroll.x = 100;
  event->scroll.y = 100;
  auto scroll = [&](bool control) {
    event->scroll.state = control ? GDK_CONTROL_MASK : 0;
    // One event serves for all four scrolls, and only its modifier state changes between them. It
    // goes straight to the view's child, without passing through the display server.
    gtk_widget_event(GTK_WIDGET(view_->get_child()->gobj()), event);
  };
  const double top = view_->transform().offset().y;
  scroll(false);
  EXPECT_LT(view_->transform().offset().y, top);
  scroll(true);
  // One step down with Control divides the zoom by 1.2, from 1 to about 0.833.
  EXPECT_NEAR(view_->zoom(), 1 / 1.2, 1e-9);

  view_->setGesturesEnabled(false);
  const PdfViewTransform held = view_->transform();
  scroll(false);
  scroll(true);
  // Neither the plain scroll nor the one with Control may change anything while gestures are off.
  EXPECT_EQ(view_->transform(), held);
  gdk_event_free(event);
}

TEST_F(PdfPageViewTest, BytesThatAreNoPdfReportARenderFailure) {
  const std::vector<std::uint8_t> junk{'n', 'o', 't', ' ', 'a', ' ', 'p', 'd', 'f'};
  // openAndWait cannot serve here, because it waits for a readiness that never comes with such
  // bytes.
  view_->open({"", pdfPageViewBytesOf(junk)});
  ASSERT_TRUE(runLoopUntil([this] { return !events_.failures.empty(); }));
  EXPECT_FALSE(view_->isReady());
  EXPECT_TRUE(events_.opened.empty());
}

TEST_F(PdfPageViewTest, DestroyedWhileOpeningItReportsNothing) {
  auto pdf = pdfPageViewBytesOf(test::makePdf(3));
  // The source name is not empty, so the open made after the view has gone can join this one and
  // tell when it has finished.
  view_->open({"page-view-destroyed", pdf});
  bool reported = false;
  view_->signalDocumentOpened().connect([&](int) { reported = true; });
  view_->signalReady().connect([&] { reported = true; });
  // Takes the view out of the window before destroying it, with the open still under way.
  window_->remove();
  view_.reset();
  // The same shared open completes for this holder too, and comes back to a loop where no view waits for it.
  std::shared_ptr<PdfDocument> document =
      test::runUntilComplete(PdfEngine::instance().open({"page-view-destroyed", pdf}));
  // Lets callbacks already queued in the loop run, so that a late report to the destroyed view
  // would show before the check.
  test::pumpEvents();
  // The open did succeed, so the silence checked next is not merely the result of a failed one.
  EXPECT_EQ(document->pageCount(), 3);
  EXPECT_FALSE(reported);
}

}  // namespace
}  // namespace tessarel::platform
