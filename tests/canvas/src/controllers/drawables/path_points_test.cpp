/*
 * Checks that strokes can grow point by point without copying their earlier points, while each
 * path still behaves as an unchangeable value. Appending returns a new path; the newest path
 * extends the common store, and an older one branches into a store of its own. The last test
 * carries such a path through copyWith of the stroke drawables.
 */
#include "canvas/src/controllers/drawables/path_points.h"

#include <gtest/gtest.h>

#include <vector>

#include "canvas/src/controllers/drawables/erase_drawable.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"

namespace tessarel {
namespace {

TEST(PathPointsTest, EachPathOfAStrokeKeepsItsOwnPointsWhileTheNextOnesShareTheStore) {
  const PathPoints one{{0, 0}};
  const PathPoints two = one.appended({1, 1});
  const PathPoints three = two.appended({2, 2});
  EXPECT_EQ(one, (std::vector<Point2D>{{0, 0}}));
  EXPECT_EQ(two, (std::vector<Point2D>{{0, 0}, {1, 1}}));
  EXPECT_EQ(three, (std::vector<Point2D>{{0, 0}, {1, 1}, {2, 2}}));
  // Equal begin iterators mean the same storage, so the shorter path is just a shorter view of it.
  EXPECT_EQ(two.begin(), three.begin()) << "the newest path appends in place";
}

TEST(PathPointsTest, AppendingToAnOlderPathBranchesWithoutChangingTheNewerOne) {
  const PathPoints one{{0, 0}};
  const PathPoints two = one.appended({1, 1});
  // The slot after the first point already holds (1, 1), which belongs to the newer path. Writing
  // (9, 9) there would change that path, so the branch needs its own store.
  const PathPoints branch = one.appended({9, 9});
  EXPECT_EQ(two, (std::vector<Point2D>{{0, 0}, {1, 1}}));
  EXPECT_EQ(branch, (std::vector<Point2D>{{0, 0}, {9, 9}}));
  EXPECT_NE(branch.begin(), two.begin());
}

TEST(PathPointsTest, PathsAreEqualByTheirPointsNotByTheirStore) {
  const PathPoints shared = PathPoints{{0, 0}}.appended({1, 1});
  const PathPoints copied{{0, 0}, {1, 1}};
  EXPECT_EQ(shared, copied);
  EXPECT_FALSE(shared == PathPoints({{0, 0}}));
  EXPECT_TRUE(PathPoints() == PathPoints(std::vector<Point2D>{}));
}

TEST(PathPointsTest, AStrokeCopiedAlongALongerPathKeepsItsKindAndPaint) {
  const FreeStyleDrawable stroke({{1, 1}}, 3, Color{0xFFFF0000});
  const auto longer = stroke.copyWith(stroke.path().appended({2, 2}));
  EXPECT_EQ(longer->color(), Color{0xFFFF0000});
  EXPECT_EQ(longer->strokeWidth(), 3);
  EXPECT_EQ(longer->path(), (std::vector<Point2D>{{1, 1}, {2, 2}}));
  EXPECT_EQ(stroke.path().size(), 1u);

  const EraseDrawable eraser({{1, 1}}, 5);
  // The cast makes the call go through the base class, as code that knows only PathDrawable would
  // make it. The copy must still be an eraser.
  const std::shared_ptr<const PathDrawable> erased = static_cast<const PathDrawable&>(eraser).copyWith({{3, 3}});
  ASSERT_TRUE(std::dynamic_pointer_cast<const EraseDrawable>(erased));
  EXPECT_EQ(erased->strokeWidth(), 5);
}

}  // namespace
}  // namespace tessarel
