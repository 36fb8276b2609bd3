/*
 * Replays scripts of editing steps against a controller and checks that undo and redo walk through
 * the very lists the script produced. HistoryRunner keeps one list per number of done steps: apply
 * performs a step and stores the resulting list under that number, and run then undoes everything
 * and redoes everything, comparing at each count. One test runs hand-written histories, the other
 * a thousand steps drawn at random.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "canvas/src/controllers/drawables/erase_drawable.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/painter_controller.h"

namespace tessarel {
namespace {

// One step of a history script: "add", "add~" (continuing the step), "stroke" (a free-hand gesture of several
// replacements), "erase" (an eraser gesture), "replace" / "replace~" (of the latest drawable), "remove" (of the
// first), "select", "group", "clear", "undo", "redo".
using Script = std::vector<std::string>;

// Runs a script and checks that undoing every step, then redoing every step, passes through exactly the lists
// (the same drawable objects, in the same order) that the script produced.
class HistoryRunner {
 public:
  void run(const Script& script) {
    for (const std::string& step : script) apply(step);
    const std::size_t done = controller_.doneActions().size();
    // Undoing step k leaves k - 1 steps done, hence the index. With three steps done, the undos
    // are compared with lists 2, 1 and 0, the last being the empty list the runner starts with.
    for (std::size_t k = done; k > 0; --k) {
      controller_.undo();
      ASSERT_EQ(controller_.drawables(), snapshots_[k - 1]) << "after undoing step " << k;
    }
    ASSERT_FALSE(controller_.canUndo());
    // Taken after everything is undone, so it includes steps that were still waiting to be redone
    // when the script ended.
    const std::size_t undone = controller_.undoneActions().size();
    for (std::size_t k = 1; k <= undone; ++k) {
      controller_.redo();
      ASSERT_EQ(controller_.drawables(), snapshots_[k]) << "after redoing step " << k;
    }
  }

 private:
  DrawablePtr fresh() {
    ++made_;
    // Alternates strokes and lines, starting with a stroke, so that lists can hold both drawables
    // that can be selected and ones that cannot.
    if (made_ % 2 == 0) return std::make_shared<const LineDrawable>(Point2D{double(made_), 1}, double(made_));
    return std::make_shared<const FreeStyleDrawable>(std::vector<Point2D>{{double(made_), 2}}, 3, kBlack);
  }

  void apply(const std::string& step) {
    // A copy: every change replaces the controller's list.
    const DrawableList list = controller_.drawables();
    if (step == "undo") {
      controller_.undo();
      ASSERT_EQ(controller_.drawables(), snapshots_[controller_.doneActions().size()]) << step;
      return;
    }
    if (step == "redo") {
      const bool could = controller_.canRedo();
      controller_.redo();
      if (could) {
        ASSERT_EQ(controller_.drawables(), snapshots_[controller_.doneActions().size()]) << step;
      }
      return;
    }
    if (step == "add" || step == "add~") {
      controller_.addDrawables({fresh(), fresh()}, step == "add");
    } else if (step == "stroke") {
      DrawablePtr current = fresh();
      controller_.addDrawables({current});
      for (int i = 0; i < 5; ++i) {
        DrawablePtr longer = fresh();
        controller_.replaceDrawable(current, longer, false);
        current = longer;
      }
    } else if (step == "erase") {
      // The grouping opens the step, and the add and replacements after it pass false to continue
      // it, so the whole gesture is meant to be undone at once.
      controller_.groupDrawables();
      DrawablePtr current = std::make_shared<const EraseDrawable>(std::vector<Point2D>{{1, 1}}, 4);
      controller_.addDrawables({current}, false);
      for (int i = 0; i < 3; ++i) {
        auto longer = std::make_shared<const EraseDrawable>(std::vector<Point2D>{{1, 1}, {double(i), 2}}, 4);
        controller_.replaceDrawable(current, longer, false);
        current = longer;
      }
    } else if ((step == "replace" || step == "replace~") && !list.empty()) {
      controller_.replaceDrawable(list.back(), fresh(), step == "replace");
    } else if (step == "remove") {
      // On an empty list this removes a drawable that was never added, which still records a step
      // and leaves the list as it was.
      controller_.removeDrawable(list.empty() ? fresh() : list.front());
    } else if (step == "select") {
      for (const auto& drawable : list) {
        if (auto object = std::dynamic_pointer_cast<const ObjectDrawable>(drawable))
          controller_.selectObjectDrawable(object);
      }
    } else if (step == "group") {
      controller_.groupDrawables();
    } else if (step == "clear") {
      controller_.clearDrawables();
    }
    // A step that recorded nothing (a selection) keeps what can still be redone.
    const std::size_t done = controller_.doneActions().size();
    // A new step empties the undone actions, so the resize cuts off lists that can no longer be
    // reached: 3 done and 2 undone make 6 lists, and one more step, with 4 done and 0 undone,
    // leaves 5. A continued step keeps its count, and the list stored for it is overwritten.
    snapshots_.resize(done + 1 + controller_.undoneActions().size());
    snapshots_[done] = controller_.drawables();
  }

  PainterController controller_{PainterControllerValue(std::make_shared<const PainterSettings>())};
  std::vector<DrawableList> snapshots_{DrawableList{}};
  int made_ = 0;
};

TEST(UndoHistoryTest, UndoAndRedoRestoreEveryListOfTheseHistoriesExactly) {
  const struct {
    const char* name;
    Script script;
  } cases[] = {
      {"adds", {"add", "add", "add~", "add"}},
      {"gestures", {"stroke", "stroke", "erase", "stroke", "erase"}},
      {"replacements", {"add", "replace", "replace~", "replace~", "replace", "add~", "replace~"}},
      {"removals of the selection", {"add", "select", "remove", "select", "replace", "remove", "remove"}},
      {"groups and clears", {"add", "group", "add", "clear", "add", "group", "group", "clear", "clear"}},
      {"undos in between", {"add", "stroke", "undo", "add", "undo", "undo", "redo", "erase", "undo", "redo", "add"}},
      {"a new step drops what was undone", {"add", "add", "undo", "undo", "stroke", "redo", "add"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HistoryRunner().run(c.script);
  }
}

TEST(UndoHistoryTest, AThousandStepHistoryIsRestoredExactlyBothWays) {
  const std::vector<std::string> steps{"add",    "add~",   "stroke", "erase", "replace", "replace~",
                                       "remove", "select", "group",  "clear", "undo",    "redo"};
  // The fixed seed repeats the same script on each run with the same standard library. The weights
  // below stand in the order of the step names; group and clear have 2 against 20 for add, which
  // leaves lists room to grow.
  std::mt19937 random(20240501);
  std::discrete_distribution<std::size_t> pick({20, 6, 12, 4, 10, 8, 8, 4, 2, 2, 12, 8});
  Script script;
  for (int i = 0; i < 1000; ++i) script.push_back(steps[pick(random)]);
  HistoryRunner().run(script);
}

}  // namespace
}  // namespace tessarel
