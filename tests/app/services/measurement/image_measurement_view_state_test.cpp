/*
 * Drives an ImageMeasurementViewState through its public calls and checks what it derives from
 * them: entries, annotations, the zoom transform, rescaled shapes and the outcome of waiting for
 * an image size. The fixture builds and attaches one state per test under a virtual clock, so
 * deadlines pass only when a test advances time. Tests feed it an image size, a view size, tool
 * choices and taps, then read the results back from the state, its painter or the canvas beneath.
 * Measurements depend on the image size, so a test that needs them supplies it first or through
 * knowSizes.
 */
#include "app/services/measurement/image_measurement_view_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/painter_controller.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace tessarel::image_measurement_view_state_test {
namespace {

using namespace std::chrono_literals;

const Paint kImageMeasurementViewStateUserPaint{.color = kBlack, .strokeWidth = 3, .style = PaintStyle::stroke};

// Counts matching lines, not occurrences: each comparison yields a bool that adds 0 or 1, so a
// line holding the text twice still counts once.
int imageMeasurementViewStateCountContaining(const std::vector<std::string>& lines, const std::string& text) {
  int count = 0;
  for (const std::string& line : lines) count += line.find(text) != std::string::npos;
  return count;
}

class ImageMeasurementViewStateTest : public ::testing::Test {
 protected:
  // The state already exists here, since member initializers run before this body; telemetry is
  // set up before attach so that whatever attaching logs goes through the test setup.
  ImageMeasurementViewStateTest() {
    test::useTelemetryInThisTest();
    state_->attach();
  }

  // Reaches through state_, so it must not be called once a test has reset that pointer.
  PainterController& canvas() { return *state_->painter().painterController(); }

  // Both defaults have the same 2:1 shape, 2000/800 = 1000/400 = 2.5, so the image fills the view
  // without margins. Sizes of different proportions would change the image rectangle tests rely
  // on.
  void knowSizes(Size2D image = {2000, 1000}, Size2D view = {800, 400}) {
    state_->setImageSize(image);
    state_->handleSizeChanged(view);
  }

  // Adding to the canvas alone is not the whole step: drawableCreated tells the state afterwards,
  // when the new line is already among the drawables.
  DrawablePtr addLine(Point2D at, double length = 100) {
    auto line = std::make_shared<const LineDrawable>(at, length, kImageMeasurementViewStateUserPaint);
    canvas().addDrawables({line});
    state_->drawableCreated();
    return line;
  }

  // Declaration order matters: the clock, its scope and the counter come before state_, so they
  // exist while it is constructed and outlive it on destruction, when its callback and pending
  // waits may still refer to them.
  platform::VirtualClock clock_;
  platform::ScopedClock scoped_{clock_};
  int redraws_ = 0;
  std::unique_ptr<ImageMeasurementViewState> state_ = std::make_unique<ImageMeasurementViewState>(
      ImageMeasurementViewParams{.scaleDenominator = 100, .paperFormat = "A1", .unitSystem = "metric"},
      [this] { ++redraws_; });
};

TEST_F(ImageMeasurementViewStateTest, BeforeTheImageSizeBothGettersGiveNothingAndAnEmptyCanvasGivesNoAnnotations) {
  state_->handleSizeChanged({800, 400});
  addLine({100, 100});
  EXPECT_FALSE(state_->getCurrentDrawables());
  EXPECT_FALSE(state_->getAnnotationsForChat());
  EXPECT_EQ(state_->entries().size(), 1u);
  EXPECT_EQ(state_->entries()[0].summary, "") << "no summary without the image size";

  // The line was added before this size was known; setting it must also fill in the summary of the
  // entry that already exists.
  state_->setImageSize({2000, 1000});
  const auto drawables = state_->getCurrentDrawables();
  ASSERT_TRUE(drawables);
  EXPECT_EQ(std::get<0>(*drawables).size(), 1u);
  EXPECT_EQ(std::get<1>(*drawables), (Size2D{2000, 1000}));
  EXPECT_EQ(std::get<2>(*drawables), (Rect2D{0, 0, 800, 400}));
  ASSERT_TRUE(state_->getAnnotationsForChat());
  EXPECT_EQ(state_->getAnnotationsForChat()->size(), 1u);
  EXPECT_NE(state_->entries()[0].summary, "");

  state_->clearAnnotations();
  EXPECT_FALSE(state_->getAnnotationsForChat()) << "nothing drawn gives none, not an empty list";
  EXPECT_TRUE(state_->entries().empty());
}

TEST_F(ImageMeasurementViewStateTest, PolygonEdgeLinesAreInTheDrawablesButNotAmongTheAnnotations) {
  knowSizes();
  state_->painter().onToolPolygon();
  // The fourth tap misses the first vertex by (10, 5), about 11 units, yet closes the polygon
  // instead of adding a vertex, leaving three vertices and three edges.
  for (Point2D point : {Point2D{100, 100}, Point2D{200, 100}, Point2D{200, 200}, Point2D{110, 105}}) {
    EXPECT_FALSE(state_->tapDown(point));
  }
  EXPECT_FALSE(state_->painter().isDrawingPolygon());
  ASSERT_EQ(state_->entries().size(), 1u) << "closing the polygon rebuilt the entries";
  EXPECT_EQ(state_->entries()[0].label, "Polygon 1");
  // A polygon entry stands for several edge lines, so it has no single drawable to point to and
  // carries -1.
  EXPECT_EQ(state_->entries()[0].drawableIndex, -1);
  EXPECT_EQ(std::get<0>(*state_->getCurrentDrawables()).size(), 3u);
  ASSERT_TRUE(state_->getAnnotationsForChat());
  EXPECT_EQ(state_->getAnnotationsForChat()->size(), 1u) << "the polygon, not its three edges";
}

TEST_F(ImageMeasurementViewStateTest, ZoomStepsStopAtTheLimitsTestedBeforeTheStepAndMovePansAlone) {
  knowSizes();
  // The limit is tested before a step: from 1.25^7 (4.77) one more step passes 5, then nothing moves.
  for (int step = 0; step < 8; ++step) state_->zoomIn();
  EXPECT_NEAR(state_->currentScale(), std::pow(1.25, 8), 1e-9);
  state_->zoomIn();
  EXPECT_NEAR(state_->currentScale(), std::pow(1.25, 8), 1e-9) << "nothing above 5";
  state_->resetZoom();
  // The lower limit works the same way: 0.8^3 = 0.512 is still above 0.5, so a fourth step is
  // taken and lands on 0.4096; the fifth is refused.
  for (int step = 0; step < 4; ++step) state_->zoomOut();
  EXPECT_NEAR(state_->currentScale(), std::pow(0.8, 4), 1e-9);
  state_->zoomOut();
  EXPECT_NEAR(state_->currentScale(), std::pow(0.8, 4), 1e-9) << "nothing below 0.5";
  EXPECT_EQ(canvas().viewTransform.value(), state_->transform());
  state_->resetZoom();
  EXPECT_EQ(state_->currentScale(), 1);
  EXPECT_EQ(canvas().viewTransform.value(), kIdentityMatrix4) << "the canvas draws under the same transform";

  const struct {
    const char* tool;
    bool canvasInput;
  } tools[] = {{"select", false},   {"move", false}, {"polygon", false}, {"line", true},
               {"rectangle", true}, {"draw", true},  {"erase", true}};
  for (const auto& c : tools) {
    SCOPED_TRACE(c.tool);
    const std::string tool = c.tool;
    if (tool == "select") state_->painter().onToolSelect();
    if (tool == "move") state_->painter().onToolMove();
    if (tool == "polygon") state_->painter().onToolPolygon();
    if (tool == "line") state_->painter().onToolLine();
    if (tool == "rectangle") state_->painter().onToolRectangle();
    if (tool == "draw") state_->painter().onToolDraw();
    if (tool == "erase") state_->painter().onToolErase();
    EXPECT_EQ(state_->canvasTakesInput(), c.canvasInput);
    // Read afresh for each tool, so the comparison reflects this pan alone and not what earlier
    // rows left behind.
    const Matrix4 before = state_->transform();
    state_->pan(10, 5);
    EXPECT_EQ(state_->transform() != before, tool == "move") << "only the move tool pans";
    state_->resetZoom();
  }
}

TEST_F(ImageMeasurementViewStateTest, AResizeRescalesShapesAndPolygonsAndTheSameSizeAgainChangesNothing) {
  knowSizes({2000, 1000}, {800, 400});
  addLine({400, 200}, 100);
  state_->painter().onToolPolygon();
  for (Point2D point : {Point2D{100, 100}, Point2D{200, 100}, Point2D{200, 200}, Point2D{100, 100}}) {
    (void)state_->tapDown(point);
  }
  ASSERT_EQ(state_->painter().completedPolygons().size(), 1u);
  state_->handleSizeChanged({1600, 800});
  // Fetched from the canvas again because drawables are shared as pointers to const: a resize puts
  // a new line in place rather than altering the old one. Doubling both sides takes (400, 200) to
  // (800, 400).
  const auto* line = dynamic_cast<const LineDrawable*>(canvas().drawables()[0].get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->position(), (Point2D{800, 400}));
  EXPECT_EQ(state_->painter().completedPolygons()[0][1], (Point2D{400, 200}));
  EXPECT_EQ(state_->viewSize(), (Size2D{1600, 800}));
  const DrawableList before = canvas().drawables();
  const std::size_t steps = canvas().doneActions().size();
  state_->handleSizeChanged({1600, 800});
  // The elements are pointers, so equality means the very same objects; rebuilding identical
  // shapes would fail here.
  EXPECT_EQ(canvas().drawables(), before) << "the same size again maps nothing";
  EXPECT_EQ(canvas().doneActions().size(), steps) << "a resize records no step";
  state_->handleSizeChanged({0, 300});
  EXPECT_EQ(state_->viewSize(), (Size2D{1600, 800})) << "an area without width stores no size";
}

TEST_F(ImageMeasurementViewStateTest, ASelectTapOnALabelSelectsItsEntryWhileRenameAndDeleteIgnoreStaleIndices) {
  knowSizes();
  addLine({100, 100});
  addLine({300, 300});
  state_->painter().onToolLine();
  // A label lies at this point, as the later select tap shows, so the tool alone decides that
  // nothing is hit.
  EXPECT_FALSE(state_->tapDown({300, 300})) << "not with the line tool";
  state_->painter().onToolSelect();
  EXPECT_FALSE(state_->tapDown({600, 50}));
  const std::optional<ImageMeasurementTap> tap = state_->tapDown({300, 300});
  ASSERT_TRUE(tap);
  EXPECT_EQ(tap->entryIndex, 1u);
  EXPECT_EQ(state_->selectedEntryIndex(), 1u);
  EXPECT_EQ(state_->overlayParams().selectedDrawableIndex, 1);

  state_->renameEntry(1, "Fascia");
  state_->renameEntry(7, "Ignored");
  EXPECT_EQ(state_->entries()[1].shownName(), "Fascia");
  EXPECT_EQ(state_->overlayParams().drawableDisplayNames.at(1), "Fascia");
  state_->deleteEntry(9);
  EXPECT_EQ(state_->entries().size(), 2u);
  state_->deleteEntry(0);
  ASSERT_EQ(state_->entries().size(), 1u);
  // The selected entry was 1 and the deleted one 0, yet the selection is dropped rather than
  // shifted to the new index.
  EXPECT_FALSE(state_->selectedEntryIndex());
  EXPECT_EQ(state_->entries()[0].label, "Line 1");
  EXPECT_EQ(state_->entries()[0].customName, std::nullopt) << "custom names follow the label";
}

TEST_F(ImageMeasurementViewStateTest, WaitingForTheImageSizeEndsWithItOrAfterTenSecondsOfTheClock) {
  platform::Future<bool> late = state_->waitForImageSize();
  // One millisecond short of ten seconds, so the next advance pins the deadline to exactly 10000
  // ms.
  clock_.advance(9999ms);
  EXPECT_FALSE(late.isReady());
  clock_.advance(1ms);
  ASSERT_TRUE(late.isReady());
  EXPECT_FALSE(late.get());
  platform::Future<bool> coming = state_->waitForImageSize();
  clock_.advance(3s);
  state_->setImageSize({10, 10});
  ASSERT_TRUE(coming.isReady());
  EXPECT_TRUE(coming.get());
  // The second wait began at 10 s and was met at 13 s; this moves to 23 s, past its own deadline
  // at 20 s, where a leftover timer would have fired.
  clock_.advance(10s);
  EXPECT_TRUE(coming.get()) << "the deadline of a met wait does nothing";
  EXPECT_TRUE(state_->waitForImageSize().isReady()) << "a known size answers at once";
}

TEST_F(ImageMeasurementViewStateTest, AFailingImageLogsAndReportsOnceAndLeavesTheSizeUnknown) {
  std::vector<std::string> errors;
  platform::Future<void> resolving = state_->resolveImageSize(
      [] { return platform::Future<Size2D>::failed(std::make_exception_ptr(std::runtime_error("not an image"))); },
      [&errors](const std::string& message) { errors.push_back(message); });
  test::runUntilComplete(resolving);
  // The callback and the log carry the same exception text behind different prefixes, and
  // comparing the whole vector also proves a single report.
  EXPECT_EQ(errors, std::vector<std::string>{"Failed to load image details: not an image"});
  EXPECT_EQ(imageMeasurementViewStateCountContaining(test::bufferedLogMessages(),
                                                     "Failed to resolve image size: not an image"),
            1);
  EXPECT_FALSE(state_->imageSize());
}

TEST_F(ImageMeasurementViewStateTest, AStateDestroyedWhileTheSizeIsReadTakesNothingReportsNothingAndLogsNothing) {
  platform::Completer<Size2D> reading;
  std::vector<std::string> errors;
  platform::Future<void> resolving = state_->resolveImageSize(
      [reading] { return reading.future(); }, [&errors](const std::string& message) { errors.push_back(message); });
  platform::Future<bool> waiting = state_->waitForImageSize();
  // Taken before the reset, so a message logged by the destruction itself would also show up in
  // the final comparison.
  const std::size_t logged = test::bufferedLogMessages().size();
  state_.reset();
  ASSERT_TRUE(waiting.isReady());
  EXPECT_FALSE(waiting.get()) << "a waiter hears the size did not come";
  reading.completeError(std::make_exception_ptr(std::runtime_error("late failure")));
  // Lets the resumed work run to its end after the late failure; without it the checks below could
  // pass merely because nothing had run yet.
  test::runUntilComplete(resolving);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(test::bufferedLogMessages().size(), logged);
}

}  // namespace
}  // namespace tessarel::image_measurement_view_state_test
