/*
 * Exercises the controller's editing operations and the undo and redo they feed, then the equality
 * of its values, then the mapping of drawables under an existing history. The fixture counts two
 * channels that behave differently: listeners run inside the call that changes the value, while
 * events arrive only once the main loop has run, so a test goes through deliveredEvents to read
 * that count. Drawables are told apart by object and not by content, which is why the tests keep
 * the pointers they pass in and compare lists of pointers.
 */
#include "canvas/src/controllers/painter_controller.h"

#include <gtest/gtest.h>

#include <map>

#include "canvas/src/controllers/actions/add_drawables_action.h"
#include "canvas/src/controllers/actions/grouped_action.h"
#include "canvas/src/controllers/actions/replace_drawable_action.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/grouped_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/factories/line_factory.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// Each call makes a new object, so two strokes with the same x are still different drawables to
// the controller.
DrawablePtr stroke(double x = 1) {
  return std::make_shared<const FreeStyleDrawable>(std::vector<Point2D>{{x, x}}, 3, kBlack);
}

// Returns the concrete type so that a test can hand the result to selectObjectDrawable without a
// cast.
std::shared_ptr<const LineDrawable> line(double x = 1) {
  return std::make_shared<const LineDrawable>(Point2D{x, x}, 10);
}

class PainterControllerTest : public testing::Test {
 protected:
  PainterControllerTest() {
    listening_ = controller_.addListener([this] { ++notifications_; });
    subscription_ = controller_.events().listen([this](const auto&) { ++events_; });
  }

  // Runs the loop until the events raised so far have arrived.
  int deliveredEvents() {
    // The flag is queued behind the events already posted, so once it is set they have been
    // counted. The count runs on through the test and is not reset: a second call includes the
    // earlier events as well.
    bool flushed = false;
    platform::postToMainLoop([&flushed] { flushed = true; });
    EXPECT_TRUE(test::runLoopUntil([&flushed] { return flushed; }));
    return events_;
  }

  // Declared ahead of the counters and subscriptions, the controller is destroyed after them; each
  // counter likewise outlives the subscription whose callback increments it.
  PainterController controller_{PainterControllerValue(std::make_shared<const PainterSettings>())};
  int notifications_ = 0;
  platform::Subscription listening_;
  int events_ = 0;
  platform::Subscription subscription_;
};

TEST_F(PainterControllerTest, AnAddThenARemoveAreTwoUndoSteps) {
  const auto a = stroke();
  controller_.addDrawables({a});
  EXPECT_TRUE(controller_.removeDrawable(a));
  EXPECT_EQ(controller_.doneActions().size(), 2u);
  controller_.undo();
  EXPECT_EQ(controller_.drawables(), DrawableList{a});
  controller_.undo();
  EXPECT_TRUE(controller_.drawables().empty());
  EXPECT_FALSE(controller_.canUndo());
}

TEST_F(PainterControllerTest, AStrokeReplacedTenTimesWithinItsGestureIsOneUndoStep) {
  DrawablePtr current = stroke(0);
  controller_.addDrawables({current});
  for (int i = 1; i <= 10; ++i) {
    DrawablePtr longer = stroke(i);
    EXPECT_TRUE(controller_.replaceDrawable(current, longer, false));
    // The next replacement has to name the stroke now in the list; one that was already replaced
    // would not be found.
    current = longer;
  }
  // The add and its ten continuing replacements count as one action, so a single undo takes the
  // stroke away without passing through stroke(9) down to stroke(0).
  ASSERT_EQ(controller_.doneActions().size(), 1u);
  controller_.undo();
  EXPECT_TRUE(controller_.drawables().empty());
  controller_.redo();
  EXPECT_EQ(controller_.drawables(), DrawableList{current}) << "the final stroke comes back";
}

TEST_F(PainterControllerTest, AnAddThatContinuesTheStepJoinsItAsAGroup) {
  const auto a = stroke(1), b = stroke(2);
  controller_.addDrawables({a});
  controller_.addDrawables({b}, false);
  ASSERT_EQ(controller_.doneActions().size(), 1u);
  EXPECT_EQ(controller_.doneActions()[0]->toString(), "GroupedAction: [, AddDrawablesAction, AddDrawablesAction]");
  controller_.undo();
  EXPECT_TRUE(controller_.drawables().empty());
}

// x belongs to the first step, while the replacements continue the second, which added only d, so
// they cannot be absorbed into that add. They become a second member of the step's group, and x to
// y followed by y to z is kept as x to z, with y gone from the history.
TEST_F(PainterControllerTest, ReplacementsOfReplacementsAfterAnAddFoldIntoOneReplacement) {
  const auto x = stroke(1), d = stroke(2), y = stroke(3), z = stroke(4);
  controller_.addDrawables({x});
  controller_.addDrawables({d});
  controller_.replaceDrawable(x, y, false);
  controller_.replaceDrawable(y, z, false);
  ASSERT_EQ(controller_.doneActions().size(), 2u);
  const auto* group = dynamic_cast<const GroupedAction*>(controller_.doneActions()[1].get());
  ASSERT_TRUE(group);
  ASSERT_EQ(group->actions().size(), 2u);
  const auto* add = dynamic_cast<const AddDrawablesAction*>(group->actions()[0].get());
  const auto* replace = dynamic_cast<const ReplaceDrawableAction*>(group->actions()[1].get());
  ASSERT_TRUE(add && replace);
  EXPECT_EQ(add->drawables(), DrawableList{d});
  EXPECT_EQ(replace->oldDrawable(), x);
  EXPECT_EQ(replace->newDrawable(), z);
  controller_.undo();
  EXPECT_EQ(controller_.drawables(), DrawableList{x});
}

TEST_F(PainterControllerTest, TheSelectionFollowsItsObjectAndIsLostWhenAnotherDrawableIsReplaced) {
  const auto a = line(1), b = line(2), a2 = line(3), b2 = line(4);
  controller_.addDrawables({a, b});
  controller_.selectObjectDrawable(a);
  controller_.replaceDrawable(a, a2);
  EXPECT_EQ(controller_.selectedObjectDrawable(), a2);
  // Here the replaced drawable is not the selected one, and the selection is dropped without an
  // event.
  controller_.replaceDrawable(b, b2);
  EXPECT_EQ(controller_.selectedObjectDrawable(), nullptr);
  EXPECT_EQ(deliveredEvents(), 0) << "losing it so is no removal";

  controller_.selectObjectDrawable(a2);
  controller_.replaceDrawable(a2, stroke());
  EXPECT_EQ(controller_.selectedObjectDrawable(), nullptr) << "a stroke cannot be selected";
  EXPECT_EQ(deliveredEvents(), 1);
}

TEST_F(PainterControllerTest, RemovingTheSelectedDrawableAnnouncesItAfterTheOperation) {
  const auto a = line();
  controller_.addDrawables({a});
  controller_.selectObjectDrawable(a);
  controller_.removeDrawable(a);
  EXPECT_EQ(controller_.selectedObjectDrawable(), nullptr);
  EXPECT_EQ(events_, 0) << "not from inside the operation";
  EXPECT_EQ(deliveredEvents(), 1);
}

TEST_F(PainterControllerTest, ClearingOrGroupingAnnouncesARemovalOnlyWhenSomethingWasSelected) {
  const auto a = line(1), b = line(2);
  controller_.addDrawables({a, b});
  controller_.groupDrawables();
  controller_.undo();
  controller_.clearDrawables();
  EXPECT_EQ(deliveredEvents(), 0);

  // Puts a and b back into the list, since selecting a drawable that is not in it is ignored.
  controller_.undo();
  controller_.selectObjectDrawable(b);
  controller_.clearDrawables();
  EXPECT_EQ(deliveredEvents(), 1);
  controller_.undo();
  controller_.selectObjectDrawable(a);
  controller_.groupDrawables();
  // Two is the running total: one from the clear and one from the grouping, while the undo between
  // them adds none.
  EXPECT_EQ(deliveredEvents(), 2);
}

TEST_F(PainterControllerTest, GroupingAnEmptyCanvasGivesOneEmptyGroupUndoneToNothing) {
  controller_.groupDrawables();
  ASSERT_EQ(controller_.drawables().size(), 1u);
  const auto group = std::dynamic_pointer_cast<const GroupedDrawable>(controller_.drawables()[0]);
  ASSERT_TRUE(group);
  EXPECT_TRUE(group->drawables().empty());
  controller_.undo();
  EXPECT_TRUE(controller_.drawables().empty());
}

TEST_F(PainterControllerTest, UndoingAClearRestoresTheSameDrawablesInTheSameOrder) {
  const DrawableList drawables{stroke(1), line(2), stroke(3)};
  controller_.addDrawables(drawables);
  controller_.clearDrawables();
  EXPECT_TRUE(controller_.drawables().empty());
  controller_.undo();
  EXPECT_EQ(controller_.drawables(), drawables);
}

// Unlike a replacement whose drawable is missing, which records nothing, a failed removal returns
// false and still counts as a new step, so the undone add can no longer be redone.
TEST_F(PainterControllerTest, RemovingWhatIsNotThereStillRecordsAStepAndDropsTheRedoStack) {
  controller_.addDrawables({stroke()});
  controller_.undo();
  ASSERT_TRUE(controller_.canRedo());
  EXPECT_FALSE(controller_.removeDrawable(stroke()));
  EXPECT_TRUE(controller_.canUndo());
  EXPECT_FALSE(controller_.canRedo());
}

TEST_F(PainterControllerTest, ReplacingWhatIsNotThereRecordsNothing) {
  EXPECT_FALSE(controller_.replaceDrawable(stroke(), stroke()));
  EXPECT_FALSE(controller_.canUndo());
}

TEST_F(PainterControllerTest, UndoAndRedoWithEmptyStacksChangeNothingAndTellNobody) {
  const PainterControllerValue before = controller_.value();
  controller_.undo();
  controller_.redo();
  EXPECT_EQ(controller_.value(), before);
  EXPECT_EQ(notifications_, 0);
}

TEST_F(PainterControllerTest, SelectingIgnoresDrawablesNotInTheListAndTheCurrentSelection) {
  const auto a = line();
  controller_.addDrawables({a});
  const int afterAdd = notifications_;
  // Has the same position as a but is another object, so it does not count as being in the list.
  // The null that follows equals the current selection, as nothing is selected yet.
  controller_.selectObjectDrawable(line());
  controller_.selectObjectDrawable(nullptr);
  EXPECT_EQ(notifications_, afterAdd);
  controller_.selectObjectDrawable(a);
  controller_.selectObjectDrawable(a);
  EXPECT_EQ(notifications_, afterAdd + 1);
  EXPECT_EQ(controller_.doneActions().size(), 1u) << "selection records no step";
}

TEST_F(PainterControllerTest, SettingAnEqualValueTellsNobodyAndADifferentOneTellsAtOnce) {
  controller_.setValue(controller_.value());
  EXPECT_EQ(notifications_, 0);
  controller_.setValue(controller_.value().copyWith({.drawables = DrawableList{line()}}));
  EXPECT_EQ(notifications_, 1);
}

TEST_F(PainterControllerTest, SettingsChangesAlwaysNotifyAndRecordNoStep) {
  const auto factory = std::make_shared<const LineFactory>();
  controller_.setShapeFactory(factory);
  EXPECT_EQ(controller_.shapeFactory(), factory);
  const auto* first = controller_.value().settings().get();
  // The same factory still makes a new settings record, and values compare settings by object, so
  // this counts as a change and listeners run a second time.
  controller_.setShapeFactory(factory);
  EXPECT_NE(controller_.value().settings().get(), first) << "a new record for the same factory";
  EXPECT_EQ(notifications_, 2);
  controller_.setShapeFactory(nullptr);
  EXPECT_EQ(controller_.shapeFactory(), nullptr);
  EXPECT_FALSE(controller_.canUndo());
}

TEST(PainterControllerValueTest, ValuesAreEqualWhenTheyHoldTheSameObjects) {
  const auto settings = std::make_shared<const PainterSettings>();
  const auto a = line(1), b = line(2);
  const PainterControllerValue value(settings, {a, b});
  EXPECT_EQ(value, PainterControllerValue(settings, {a, b}));
  EXPECT_EQ(value.hash(), PainterControllerValue(settings, {a, b}).hash());
  EXPECT_NE(value, PainterControllerValue(settings, {b, a}));
  EXPECT_NE(value, PainterControllerValue(settings, {a, line(2)}));
  EXPECT_NE(value, PainterControllerValue(std::make_shared<const PainterSettings>(), {a, b}));
  EXPECT_NE(value, value.copyWith({.selectedObjectDrawable = a}));
  EXPECT_EQ(value.copyWith({.selectedObjectDrawable = a}).copyWith({}).selectedObjectDrawable(), a)
      << "a selection not given is kept";
  // copyWith tells a field left out from one given as null: {} keeps the selection, an explicit
  // nullptr clears it.
  EXPECT_EQ(value.copyWith({.selectedObjectDrawable = a}).copyWith({.selectedObjectDrawable = nullptr}), value)
      << "a selection given as null is cleared";
}

}  // namespace
}  // namespace tessarel

namespace tessarel {
namespace {

// Each line moved to twice its position, the same object for the same line on every call.
class Doubling {
 public:
  // The history refers to one drawable from several places, the list as well as done and undone
  // actions, and finds it again by object. Answering from the cache gives them all one mapped
  // object; a new copy per call would leave the redone replacement looking for a line that is not
  // in the list.
  DrawablePtr operator()(const DrawablePtr& drawable) {
    auto found = mapped_.find(drawable.get());
    if (found != mapped_.end()) return found->second;
    DrawablePtr result = drawable;
    if (const auto* line = dynamic_cast<const LineDrawable*>(drawable.get())) {
      const Point2D at = line->position();
      result = line->copyWith({.position = Point2D{at.x * 2, at.y * 2}});
    }
    // The key is a bare address that does not keep the original alive, so the originals must
    // outlive the map; in the test first, second and third hold them. Drawables other than lines
    // are cached unchanged.
    mapped_.emplace(drawable.get(), result);
    return result;
  }

 private:
  std::map<const Drawable*, DrawablePtr> mapped_;
};

Point2D positionOf(const DrawablePtr& drawable) { return dynamic_cast<const LineDrawable&>(*drawable).position(); }

TEST(PainterControllerMapTest, MappingTheDrawablesRecordsNoStepAndUndoAndRedoGoOnOverTheMappedOnes) {
  PainterController controller{PainterControllerValue(std::make_shared<const PainterSettings>())};
  const auto first = std::make_shared<const LineDrawable>(Point2D{1, 1}, 10);
  const auto second = std::make_shared<const LineDrawable>(Point2D{2, 2}, 10);
  const auto third = std::make_shared<const LineDrawable>(Point2D{3, 3}, 10);
  controller.addDrawables({first});
  controller.addDrawables({second});
  controller.replaceDrawable(second, third);
  controller.clearDrawables();
  controller.undo();  // the clear
  controller.undo();  // the replacement: redo brings it back
  ASSERT_EQ(controller.doneActions().size(), 2u);

  // Shared, so that copies of the lambda still use one cache.
  auto doubling = std::make_shared<Doubling>();
  controller.mapDrawables([doubling](const DrawablePtr& drawable) { return (*doubling)(drawable); });
  EXPECT_EQ(controller.doneActions().size(), 2u);
  EXPECT_EQ(controller.undoneActions().size(), 2u);
  ASSERT_EQ(controller.drawables().size(), 2u);
  EXPECT_EQ(positionOf(controller.drawables()[0]), (Point2D{2, 2}));
  EXPECT_EQ(positionOf(controller.drawables()[1]), (Point2D{4, 4}));

  controller.redo();  // the replacement finds the mapped second line
  ASSERT_EQ(controller.drawables().size(), 2u);
  // third was only in undone actions when the mapping ran, and still comes back doubled, from (3,
  // 3) to (6, 6).
  EXPECT_EQ(positionOf(controller.drawables()[1]), (Point2D{6, 6}));
  controller.redo();  // the clear, then its undo puts back the mapped lines
  EXPECT_TRUE(controller.drawables().empty());
  // The three undos take back the clear, the replacement and the second add in turn, leaving first
  // at its doubled position, (1, 1) to (2, 2).
  controller.undo();
  controller.undo();
  controller.undo();
  ASSERT_EQ(controller.drawables().size(), 1u);
  EXPECT_EQ(positionOf(controller.drawables()[0]), (Point2D{2, 2}));
}

}  // namespace
}  // namespace tessarel
