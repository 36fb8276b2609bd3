// Speed of the drawing canvas's model, against one frame (16 ms at 60 Hz).
//   BM_HitTestShapes: the object taking a pointer among 5,000 turned lines, arrows, rectangles and ovals, at a
//   point that misses them all (every box is tried) and at one that only the bottom object holds.
//   BM_HitTestTexts: the same over 5,000 texts, whose sizes come from their layouts.
//   BM_UndoInLongHistory: one undo at the top of a 10,000-step history of adds, gestures and removals (the redo
//   that restores the state is not timed); BM_UndoRedoInLongHistory times both.

#include <benchmark/benchmark.h>

#include <random>

#include "canvas/src/controllers/drawables/arrow_drawable.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/oval_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/drawables/text_drawable.h"
#include "canvas/src/controllers/helpers/object_hit_test.h"
#include "canvas/src/controllers/painter_controller.h"

namespace {

using namespace tessarel;

constexpr int kDrawables = 5000;
constexpr int kHistory = 10000;
constexpr double kMargin = 25;
constexpr double kCanvas = 2000;
const Paint kPaint{.color = Color{0xFF2563EB}, .strokeWidth = 3, .style = PaintStyle::stroke};

// Objects spread over the canvas, none near its top-left corner but the first, which sits alone
// under the probe.
DrawableList scatteredObjects(bool texts) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> place(400, kCanvas - 200);
  std::uniform_real_distribution<double> turn(0, 6.28);
  DrawableList drawables;
  for (int i = 0; i < kDrawables; ++i) {
    const Point2D at = i == 0 ? Point2D{150, 150} : Point2D{place(random), place(random)};
    const double angle = turn(random);
    if (texts) {
      drawables.push_back(
          std::make_shared<const TextDrawable>(at, TextStyle{.fontSize = 16}, "Label " + std::to_string(i), angle));
      continue;
    }
    switch (i % 4) {
      case 0:
        drawables.push_back(std::make_shared<const LineDrawable>(at, 80, kPaint, angle));
        break;
      case 1:
        drawables.push_back(std::make_shared<const ArrowDrawable>(kPaint, at, 60, angle));
        break;
      case 2:
        drawables.push_back(std::make_shared<const RectangleDrawable>(kPaint, at, Size2D{60, 40}, angle));
        break;
      default:
        drawables.push_back(std::make_shared<const OvalDrawable>(kPaint, at, Size2D{50, 30}, angle));
    }
  }
  return drawables;
}

void hitTest(benchmark::State& state, bool texts) {
  const DrawableList drawables = scatteredObjects(texts);
  const Point2D probe = state.range(0) == 0 ? Point2D{10, 10} : Point2D{150, 150};
  for (auto _ : state) {
    benchmark::DoNotOptimize(hitTestObjectDrawables(drawables, probe, kMargin, kCanvas));
  }
  state.SetLabel(state.range(0) == 0 ? "miss" : "bottom object");
}

void BM_HitTestShapes(benchmark::State& state) { hitTest(state, false); }
void BM_HitTestTexts(benchmark::State& state) { hitTest(state, true); }
BENCHMARK(BM_HitTestShapes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HitTestTexts)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

DrawablePtr stroke(int index) {
  return std::make_shared<const FreeStyleDrawable>(std::vector<Point2D>{{double(index % 100), double(index / 100)}}, 3,
                                                   kBlack);
}

// A history of kHistory steps: mostly single adds, with gestures that replace a drawable five times and removals.
std::unique_ptr<PainterController> longHistory() {
  auto controller =
      std::make_unique<PainterController>(PainterControllerValue(std::make_shared<const PainterSettings>()));
  std::mt19937 random(11);
  int made = 0;
  while (controller->doneActions().size() < kHistory) {
    const auto roll = random() % 10;
    const DrawableList current = controller->drawables();
    if (roll < 7 || current.size() < 2) {
      controller->addDrawables({stroke(made++)});
    } else if (roll < 9) {
      DrawablePtr target = current[random() % current.size()];
      for (int i = 0; i < 5; ++i) {
        DrawablePtr next = stroke(made++);
        controller->replaceDrawable(target, next, i == 0);
        target = next;
      }
    } else {
      controller->removeDrawable(current[random() % current.size()]);
    }
  }
  return controller;
}

void BM_UndoInLongHistory(benchmark::State& state) {
  const auto controller = longHistory();
  for (auto _ : state) {
    controller->undo();
    state.PauseTiming();
    controller->redo();
    state.ResumeTiming();
  }
  state.counters["drawables"] = static_cast<double>(controller->drawables().size());
}
BENCHMARK(BM_UndoInLongHistory)->Unit(benchmark::kMicrosecond);

void BM_UndoRedoInLongHistory(benchmark::State& state) {
  const auto controller = longHistory();
  for (auto _ : state) {
    controller->undo();
    controller->redo();
  }
}
BENCHMARK(BM_UndoRedoInLongHistory)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
