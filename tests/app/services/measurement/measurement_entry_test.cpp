/*
 * Covers the list of measurements built from the canvas: which shapes get an entry, how entries
 * are numbered, summarised, named, found and deleted. The list is rebuilt from the drawables and
 * polygons as a whole, and the previous list is passed in so that names given by the user carry
 * over. An entry points back to its shape by index, with -1 where there is no drawable. Those
 * indices describe the canvas at the moment of the rebuild, which matters once something is
 * deleted.
 */
#include "app/services/measurement/measurement_entry.h"

#include <gtest/gtest.h>

#include "app/services/measurement/measurement_painter_mixin.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/oval_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/painter_controller.h"
#include "shared/src/models/measurement_result.h"

namespace tessarel::measurement_entry_test {
namespace {

const Paint kMeasurementEntryPaint{.color = kBlack, .strokeWidth = 3, .style = PaintStyle::stroke};

// One view pixel is 52.5 mm: a 4000 x 3000 photo filling 800 x 600 as an A3 sheet at 1:100.
const MeasurementEntryScale kScale{
    .scaleDenominator = 100, .paperFormat = "A3", .imageSize = Size2D{4000, 3000}, .viewSize = Size2D{800, 600}};

// The length is in view pixels, so 40 stands for 40 × 52.5 = 2100 mm.
DrawablePtr measurementEntryLine(double length) {
  return std::make_shared<const LineDrawable>(Point2D{100, 100}, length, kMeasurementEntryPaint);
}
DrawablePtr measurementEntryRectangle(Size2D size) {
  return std::make_shared<const RectangleDrawable>(kMeasurementEntryPaint, Point2D{0, 0}, size);
}
// Goes right, down and back to the starting x, so the last point lies exactly endsApart below the
// first. The gap between the ends can thus be set without changing the rest of the path.
DrawablePtr stroke(double endsApart, Point2D start = {100, 100}) {
  return std::make_shared<const FreeStyleDrawable>(
      std::vector<Point2D>{
          start, {start.x + 100, start.y}, {start.x + 100, start.y + 100}, {start.x, start.y + endsApart}},
      3, kBlack);
}

std::vector<std::string> labels(const std::vector<MeasurementEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& entry : entries) out.push_back(entry.label);
  return out;
}

// A stroke counts as a freeform while its ends are at most 30 apart: 30 gets an entry, 31 does
// not. The two-point dot has ends about 7 apart and is still left out, so a small gap alone is not
// enough. Polygons go on from the freeform count, which is why the first polygon here is number 3.
TEST(MeasurementEntryTest, EntriesAreNumberedWithinTheirKindAndFreeformsAndPolygonsShareACount) {
  struct Case {
    const char* name;
    DrawableList drawables;
    std::vector<std::vector<Point2D>> polygons;
    std::vector<std::string> labels;
  };
  const std::vector<Point2D> triangle{{0, 0}, {40, 0}, {40, 40}};
  const Case cases[] = {
      {"line, rectangle, line",
       {measurementEntryLine(40), measurementEntryRectangle({40, 20}), measurementEntryLine(10)},
       {},
       {"Line 1", "Rectangle 1", "Line 2"}},
      {"two freeforms and a polygon", {stroke(10), stroke(30)}, {triangle}, {"Freeform 1", "Freeform 2", "Polygon 3"}},
      {"an open stroke, a dot and an oval get none",
       {stroke(31), std::make_shared<const FreeStyleDrawable>(std::vector<Point2D>{{0, 0}, {5, 5}}, 3, kBlack),
        std::make_shared<const OvalDrawable>(kMeasurementEntryPaint, Point2D{0, 0}, Size2D{10, 10})},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(labels(rebuildMeasurementEntries(c.drawables, {}, c.polygons, kScale, {})), c.labels);
  }
}

TEST(MeasurementEntryTest, SummariesGiveLengthsSizesAndAreasOrNothingWithoutAScale) {
  // The height is negative, as after a drag upwards, and the summary must still read 2.10 m by
  // 2.10 m. The stroke sits right at the limit of 30.
  const DrawableList drawables{measurementEntryLine(40), measurementEntryRectangle({40, -40}), stroke(30)};
  const auto entries = rebuildMeasurementEntries(drawables, {}, {}, kScale, {});
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].summary, "2.10 m");
  EXPECT_EQ(entries[1].summary, "2.10 m x 2.10 m = 4.41 m²");
  EXPECT_EQ(entries[2].type, "freeform");
  EXPECT_FALSE(entries[2].summary.empty());

  MeasurementEntryScale noScale = kScale;
  noScale.scaleDenominator.reset();
  for (const auto& entry : rebuildMeasurementEntries(drawables, {}, {}, noScale, {})) {
    EXPECT_EQ(entry.summary, "") << entry.label;
  }
  MeasurementEntryScale unknownPaper = kScale;
  unknownPaper.paperFormat = "Letter";
  // A format the scale does not know gives an area of 0 rather than an error.
  EXPECT_EQ(unknownPaper.pixelAreaToMM2(100), 0);
}

TEST(MeasurementEntryTest, PolygonEdgesGetNoEntryAndARestoredPolygonLinksToItsClosedLoop) {
  const std::vector<Point2D> square{{200, 200}, {300, 200}, {300, 300}, {200, 300}};
  const DrawableList drawables{measurementEntryLine(40), stroke(0, {201, 200}), measurementEntryLine(50)};
  const auto entries = rebuildMeasurementEntries(drawables, {2}, {square, {{0, 0}, {9, 0}, {9, 9}}}, kScale, {});
  ASSERT_EQ(labels(entries), (std::vector<std::string>{"Line 1", "Polygon 1", "Polygon 2"}));
  EXPECT_EQ(entries[1].drawableIndex, 1);
  EXPECT_EQ(entries[1].polygonIndex, 0);
  // No loop matches the second polygon, so it has no drawable and shows up in the polygon names
  // only.
  EXPECT_EQ(entries[2].drawableIndex, -1);
  EXPECT_EQ(buildDrawableDisplayNames(entries), (std::map<int, std::string>{{0, "Line 1"}, {1, "Polygon 1"}}));
  EXPECT_EQ(buildPolygonDisplayNames(entries), (std::map<int, std::string>{{0, "Polygon 1"}, {1, "Polygon 2"}}));
}

TEST(MeasurementEntryTest, CustomNamesFollowTheLabelAndSavedNamesReturnByPosition) {
  auto entries = rebuildMeasurementEntries({measurementEntryLine(40), measurementEntryLine(50)}, {}, {}, kScale, {});
  entries[1].customName = "Ridge";
  // The first line goes: the second takes over "Line 1", but the name stays under "Line 2".
  auto after = rebuildMeasurementEntries({measurementEntryLine(50), measurementEntryLine(60)}, {}, {}, kScale, entries);
  EXPECT_EQ(after[0].customName, std::nullopt);
  EXPECT_EQ(after[1].shownName(), "Ridge");

  // Saved names go by position, not by label. The second one equals the default label of its
  // entry, so it is no custom name and leaves "Ridge" in place; the third has no entry and is
  // ignored.
  std::vector<MeasurementResult> saved(3);
  saved[0].name = "Eaves";
  saved[1].name = "Line 2";
  saved[2].name = "Beyond the entries";
  restoreCustomNames(after, saved);
  EXPECT_EQ(after[0].shownName(), "Eaves");
  EXPECT_EQ(after[1].shownName(), "Ridge");
}

TEST(MeasurementEntryTest, ATappedLabelFindsItsEntryAndTheMenuAndDialogReadAsTheUserTypedThem) {
  const std::vector<Point2D> triangle{{0, 0}, {40, 0}, {40, 40}};
  auto entries = rebuildMeasurementEntries({measurementEntryLine(40), measurementEntryRectangle({5, 5})}, {},
                                           {triangle}, kScale, {});
  EXPECT_EQ(entryForTarget(entries, {.drawableIndex = 1}), 1u);
  EXPECT_EQ(entryForTarget(entries, {.drawableIndex = -1, .polygonIndex = 0}), 2u);
  EXPECT_EQ(entryForTarget(entries, {.drawableIndex = 7}), std::nullopt);
  // The polygon entry itself has -1 as its drawable index. A target with -1 and no polygon must
  // not match it, or a tap on nothing would pick the polygon.
  EXPECT_EQ(entryForTarget(entries, {.drawableIndex = -1}), std::nullopt);

  EXPECT_EQ(renameMenuText(entries[0]), "Rename \"Line 1\"");
  entries[0].customName = "Ridge";
  EXPECT_EQ(renameMenuText(entries[0]), "Rename \"Ridge\"");

  struct Case {
    std::string typed;
    std::optional<std::string> result;
  };
  // Surrounding blanks are cut off, and input made of blanks alone gives no name. Typing the
  // default label is not special here and comes back unchanged.
  for (const Case& c : {Case{"", std::nullopt}, Case{"   \t", std::nullopt}, Case{"  Hip rafter ", "Hip rafter"},
                        Case{"Line 1", "Line 1"}}) {
    EXPECT_EQ(renameResult(c.typed), c.result) << "\"" << c.typed << "\"";
  }
}

TEST(MeasurementEntryTest, DeletingANewPolygonRemovesItsEdgesAndDeletingALineRemovesJustIt) {
  platform::VirtualClock clock;
  platform::ScopedClock scoped(clock);
  // The canvas exists once initializePainter has run, so the controller is fetched after it.
  MeasurementPainterMixin painter(nullptr);
  painter.initializePainter();
  PainterController& canvas = *painter.painterController();
  const DrawablePtr kept = measurementEntryLine(40);
  canvas.addDrawables({kept, measurementEntryLine(60)});
  painter.onToolPolygon();
  // The fourth tap, at (1, 1), falls close to the first vertex and closes the triangle instead of
  // adding a corner.
  for (Point2D point : {Point2D{0, 0}, Point2D{100, 0}, Point2D{100, 100}, Point2D{1, 1}}) {
    painter.handleTapDown(point);
  }
  auto entries = rebuildMeasurementEntries(canvas.drawables(), painter.polygonEdgeIndices(),
                                           painter.completedPolygons(), kScale, {});
  ASSERT_EQ(labels(entries), (std::vector<std::string>{"Line 1", "Line 2", "Polygon 1"}));
  EXPECT_EQ(entries[2].drawableIndex, -1);

  // The entries are a snapshot and are not rebuilt between the deletions. This works because the
  // polygon edges were added after the two lines: removing them leaves the lines at indices 0 and
  // 1.
  deleteMeasurementEntry(painter, entries[2]);
  EXPECT_EQ(canvas.drawables().size(), 2u);
  EXPECT_TRUE(painter.completedPolygons().empty());
  deleteMeasurementEntry(painter, entries[1]);
  EXPECT_EQ(canvas.drawables(), (DrawableList{kept}));
  // A stale entry whose drawable is gone removes nothing.
  deleteMeasurementEntry(painter, entries[1]);
  EXPECT_EQ(canvas.drawables(), (DrawableList{kept}));
}

}  // namespace
}  // namespace tessarel::measurement_entry_test
