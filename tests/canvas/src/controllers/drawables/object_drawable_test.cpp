/*
 * Builds each kind of object drawable directly and checks what they share: scale limits, copying,
 * default paints, guides and turning. A table of builder functions lets the first two tests run
 * the same checks on the five kinds, while later tests use concrete classes for fields of their
 * own. Guides are tested twice, first as plain geometry through calculateBoxIntersections, then as
 * pixels after draw on an in-memory cairo surface. The tests share constants and no mutable state,
 * so their order does not matter.
 */
#include "canvas/src/controllers/drawables/object_drawable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "canvas/src/controllers/drawables/arrow_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/oval_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/drawables/text_drawable.h"
#include "tests/canvas/src/canvas_test_surface.h"

namespace tessarel {
namespace {

// Green differs from both guide colours, so a pixel read in the drawing tests tells whether the
// object or a guide painted it.
const Paint kPaint{.color = Color{0xFF00FF00}, .strokeWidth = 2, .style = PaintStyle::stroke};

// Every object kind built at one scale.
const std::vector<std::pair<std::string, std::function<std::shared_ptr<const ObjectDrawable>(double)>>> kKinds{
    {"line", [](double scale) { return std::make_shared<const LineDrawable>(Point2D{}, 10, kPaint, 0, scale); }},
    {"arrow", [](double scale) { return std::make_shared<const ArrowDrawable>(kPaint, Point2D{}, 10, 0, scale); }},
    {"oval",
     [](double scale) {
       return std::make_shared<const OvalDrawable>(kPaint, Point2D{}, Size2D{4, 4}, 0, scale);
     }},
    {"rectangle",
     [](double scale) {
       return std::make_shared<const RectangleDrawable>(kPaint, Point2D{}, Size2D{4, 4}, 0, scale);
     }},
    {"text", [](double scale) { return std::make_shared<const TextDrawable>(Point2D{}, TextStyle{}, "a", 0, scale); }},
};

TEST(ObjectDrawableTest, AScaleBelowTheMinimumIsStoredAsTheMinimumByConstructorsAndCopies) {
  // Values from 0.001 upwards are kept as given, and smaller ones, zero and negatives become
  // 0.001. For example 0.0005 is stored as 0.001, while 1.5 stays 1.5. The comparison is exact
  // because the limit itself is stored, not a computed value.
  const struct {
    double given;
    double stored;
  } cases[] = {{1.5, 1.5}, {0.001, 0.001}, {0.0005, 0.001}, {0, 0.001}, {-3, 0.001}};
  for (const auto& [name, make] : kKinds) {
    for (const auto& c : cases) {
      SCOPED_TRACE(name + " at " + std::to_string(c.given));
      EXPECT_EQ(make(c.given)->scale(), c.stored);
      // The copy starts from a valid scale of 1, so the limit has to be applied to the value
      // passed to copyWith as well as in the constructor.
      EXPECT_EQ(make(1)->copyWith({.scale = c.given})->scale(), c.stored);
    }
  }
}

TEST(ObjectDrawableTest, ACopyIsANewObjectOfTheSameKindThatKeepsWhatItIsNotGivenAndIsNeverHidden) {
  for (const auto& [name, make] : kKinds) {
    SCOPED_TRACE(name);
    const auto original = make(2);
    // Scale and rotation are left out and must come from the original, here 2 and 0. The hidden
    // flag is given as true on purpose: a copy reports false all the same.
    const auto copy = original->copyWith({.position = Point2D{3, 4}, .hidden = true});
    // Compares the pointers, so returning the original itself would fail even where the fields
    // match.
    EXPECT_NE(copy, original);
    // Both pointers have the base type, so the objects are dereferenced to compare their dynamic
    // types. A copy built as another kind would fail here.
    EXPECT_EQ(typeid(*copy), typeid(*original));
    EXPECT_EQ(copy->position(), (Point2D{3, 4}));
    EXPECT_EQ(copy->scale(), 2);
    EXPECT_EQ(copy->rotationAngle(), 0);
    EXPECT_FALSE(copy->hidden());
    EXPECT_EQ(original->position(), (Point2D{0, 0})) << "the original is unchanged";
  }
}

TEST(ObjectDrawableTest, EachKindCopiesItsOwnFields) {
  const LineDrawable line({1, 1}, 10, kPaint);
  const auto longer = line.copyWith({.length = 20, .rotation = 1.0});
  EXPECT_EQ(longer->length(), 20);
  EXPECT_EQ(longer->rotationAngle(), 1.0);
  EXPECT_EQ(longer->paint(), kPaint);

  const ArrowDrawable arrow(kPaint, {1, 1}, 10);
  // Only the stroke width differs between the two paints, so this shows that the arrow takes the
  // paint passed to copyWith instead of keeping its own.
  EXPECT_EQ(arrow.copyWith({.paint = kPaint.copyWith(6.0)})->paint().strokeWidth, 6);

  const RectangleDrawable rectangle(std::nullopt, {1, 1}, {2, 3});
  // A shape built without a paint reports the shared default, and a copy that changes just the
  // size must report the same one.
  EXPECT_EQ(rectangle.paint(), ShapeDrawable::defaultPaint());
  EXPECT_EQ(rectangle.copyWith({.size = Size2D{5, 6}})->size(), (Size2D{5, 6}));
  EXPECT_EQ(rectangle.copyWith({.size = Size2D{5, 6}})->paint(), ShapeDrawable::defaultPaint());

  const TextDrawable text({1, 1}, TextStyle{.fontSize = 20}, "old");
  // Font size is not among the given fields, so the style has to survive a change of text and
  // assists.
  const auto renamed = text.copyWith({.assists = ObjectDrawableAssists{ObjectDrawableAssist::vertical}, .text = "new"});
  EXPECT_EQ(renamed->text(), "new");
  EXPECT_EQ(renamed->style().fontSize, 20);
  EXPECT_EQ(renamed->assists(), ObjectDrawableAssists{ObjectDrawableAssist::vertical});
}

TEST(ObjectDrawableTest, TheSharedPaintsHaveTheirFixedValues) {
  EXPECT_EQ(ShapeDrawable::defaultPaint().strokeWidth, 2.0);
  EXPECT_EQ(ShapeDrawable::defaultPaint().color, kBlack);
  EXPECT_EQ(ShapeDrawable::defaultPaint().style, PaintStyle::stroke);
  EXPECT_EQ(ShapeDrawable::defaultPaint().strokeCap, StrokeCap::round);
  EXPECT_EQ(ObjectDrawable::defaultAssistPaint(), (Paint{.color = Color{0xFF2196F3}, .strokeWidth = 1.5}));
  EXPECT_EQ(ObjectDrawable::defaultRotationAssistPaint(), (Paint{.color = Color{0xFFE91E63}, .strokeWidth = 1.5}));
  // Compares addresses, not values: both calls must return a reference to one object.
  EXPECT_EQ(&ShapeDrawable::defaultPaint(), &ShapeDrawable::defaultPaint()) << "created once";
  EXPECT_EQ(LineDrawable({0, 0}, 1).paint(), ShapeDrawable::defaultPaint());
}

TEST(ObjectDrawableTest, AssistsReadAsTheirMemberNames) {
  EXPECT_EQ(toString(ObjectDrawableAssist::horizontal), "ObjectDrawableAssist.horizontal");
  EXPECT_EQ(toString(ObjectDrawableAssist::vertical), "ObjectDrawableAssist.vertical");
  EXPECT_EQ(toString(ObjectDrawableAssist::rotation), "ObjectDrawableAssist.rotation");
}

TEST(ObjectDrawableTest, TheRotationGuideMeetsTheCanvasBorderAtTwoPointsUnlessItRunsThroughACorner) {
  const Size2D box{100, 50};
  using Points = std::vector<Point2D>;
  // The third argument acts as a slope, not an angle. The line y = 20 meets the left and right
  // edges at height 20. Reaching the top or bottom edge would need a division by 0, whose infinite
  // result lies outside the box.
  EXPECT_EQ(ObjectDrawable::calculateBoxIntersections({40, 20}, box, 0), (Points{{0, 20}, {100, 20}}))
      << "slope 0 drops the top and bottom edges";
  // With slope 1 through (25, 25) the line is y = x. It meets the top edge at (0, 0), the bottom
  // edge at (50, 50) and the left edge at (0, 0) again. Callers therefore cannot rely on two
  // points; duplicates are not merged.
  EXPECT_EQ(ObjectDrawable::calculateBoxIntersections({25, 25}, box, 1), (Points{{0, 0}, {50, 50}, {0, 0}}))
      << "through the top-left corner: that corner twice";
  // The point lies on the top edge itself, so the top edge gives 0 / 0. The left and right edges
  // still give their two points.
  EXPECT_EQ(ObjectDrawable::calculateBoxIntersections({40, 0}, box, 0), (Points{{0, 0}, {100, 0}}))
      << "0 divided by 0 is no number and is left out";
  EXPECT_TRUE(ObjectDrawable::calculateBoxIntersections({-50, -50}, box, 0).empty());
  // The line rises 4 for each step to the right, so it is 25 above and below the centre at 25 / 4
  // = 6.25 to either side: 50 - 6.25 = 43.75 at the top and 50 + 6.25 = 56.25 at the bottom.
  const auto steep = ObjectDrawable::calculateBoxIntersections({50, 25}, box, 4);
  ASSERT_EQ(steep.size(), 2u);
  EXPECT_NEAR(steep[0].x, 43.75, 1e-9);
  EXPECT_NEAR(steep[1].x, 56.25, 1e-9);
}

TEST(ObjectDrawableTest, GuidesAreDrawnUnderTheObjectInCanvasCoordinates) {
  const auto paintGuides = [](ObjectDrawableAssists assists, Point2D position, double rotation) {
    auto surface = std::make_unique<test::CanvasTestSurface>(100, 50);
    // The line has length 0, so the pixels read further along the guides are well clear of the
    // object itself.
    LineDrawable(position, 0, kPaint, rotation, 1, std::move(assists)).draw(surface->cr(), surface->size());
    return surface;
  };
  // The half coordinates put the 1.5 wide guide on the middle of a pixel: it covers 19.75 to
  // 21.25, so row 20 is fully painted. The rotation of 1.0 must not tilt it.
  const auto horizontal = paintGuides({ObjectDrawableAssist::horizontal}, {30.5, 20.5}, 1.0);
  EXPECT_EQ(horizontal->pixel(99, 20) & 0xFFFFFF, 0x2196F3u) << "across the whole canvas, not turned";
  EXPECT_EQ(horizontal->pixel(50, 40), 0u);

  const auto vertical = paintGuides({ObjectDrawableAssist::vertical}, {30.5, 20.5}, 0);
  EXPECT_EQ(vertical->pixel(30, 49) & 0xFFFFFF, 0x2196F3u);

  const auto rotation = paintGuides({ObjectDrawableAssist::rotation}, {30.5, 20.5}, 0);
  EXPECT_EQ(rotation->pixel(1, 20) & 0xFFFFFF, 0xE91E63u);
  EXPECT_EQ(rotation->pixel(98, 20) & 0xFFFFFF, 0xE91E63u);

  // Position and guide both lie at y = -50, where no border point is found, so drawing has to cope
  // with an empty list of intersections.
  const auto outside = paintGuides({ObjectDrawableAssist::rotation}, {-50, -50}, 0);
  EXPECT_EQ(outside->pixel(1, 1), 0u) << "the guide misses the canvas";
}

TEST(ObjectDrawableTest, AnObjectIsTurnedAboutItsCentre) {
  test::CanvasTestSurface surface(40, 40);
  // Unturned, the line would cover x from 5 to 35 at y = 20. A quarter turn about (20, 20) makes
  // it cover y from 5 to 35 at x = 20, so (20, 7) and (20, 33) are painted and (7, 20) is not.
  LineDrawable({20, 20}, 30, kPaint, std::numbers::pi / 2).draw(surface.cr(), surface.size());
  EXPECT_EQ(surface.pixel(20, 7) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(surface.pixel(20, 33) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(surface.pixel(7, 20), 0u);
}

}  // namespace
}  // namespace tessarel
