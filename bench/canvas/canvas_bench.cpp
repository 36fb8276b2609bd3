// Speed of the drawing canvas's model, against one frame (16 ms at 60 Hz).
//   BM_HitTestShapes: the object taking a pointer among 5,000 turned lines, arrows, rectangles and ovals, at a
//   point that misses them all (every box is tried) and at one that only the bottom object holds.
//   BM_HitTestTexts: the same over 5,000 texts, whose sizes come from their layouts.
//   BM_UndoInLongHistory: one undo at the top of a 10,000-step history of adds, gestures and removals (the redo
//   that restores the state is not timed); BM_UndoRedoInLongHistory times both.
//   BM_FreeHandMove: one pointer move of a free-hand stroke near its 2,000th point as the canvas does it (the
//   stroke's drawable replaced by one a point longer, then the whole canvas repainted), against
//   BM_FreeHandMoveBaseline, which appends the point to a vector and strokes that path with Cairo on the same
//   surface. BM_FreeHandMoveCopyingPath is the move with a stroke that copies its path each time instead of sharing
//   the stroke's point store. Argument 0 times the replacement alone, 1 the replacement and the repaint.

#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cmath>
#include <random>
#include <vector>

#include "canvas/src/controllers/drawables/arrow_drawable.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/drawables/oval_drawable.h"
#include "canvas/src/controllers/drawables/rectangle_drawable.h"
#include "canvas/src/controllers/drawables/text_drawable.h"
#include "canvas/src/controllers/helpers/object_hit_test.h"
#include "canvas/src/controllers/painter.h"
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

// The moves timed lie between these two lengths of the stroke; reaching the second, the stroke starts over at the
// first, untimed. A fixed count of moves keeps those restarts few where a move alone takes a microsecond.
constexpr std::size_t kStrokeFrom = 1990;
constexpr std::size_t kStrokeTo = 2010;
constexpr int kSurfaceWidth = 1280;
constexpr int kSurfaceHeight = 800;
constexpr double kStrokeWidth = 3;

// A wavy stroke across the surface, as a hand draws one.
Point2D strokePoint(std::size_t index) {
  const double i = static_cast<double>(index);
  return {40 + std::fmod(i * 0.6, kSurfaceWidth - 80.0), kSurfaceHeight / 2.0 + 250 * std::sin(i * 0.02)};
}

class BenchSurface {
 public:
  BenchSurface()
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSurfaceWidth, kSurfaceHeight)),
        cr_(cairo_create(surface_)) {}
  ~BenchSurface() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  BenchSurface(const BenchSurface&) = delete;
  BenchSurface& operator=(const BenchSurface&) = delete;

  [[nodiscard]] cairo_t* cr() const { return cr_; }
  // As a new frame of the toolkit starts: nothing painted.
  void clear() const {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
  }
  void flush() const { cairo_surface_flush(surface_); }

 private:
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// A controller holding one stroke of kStrokeFrom points, drawn move by move as the free-style layer draws it.
struct StrokeInProgress {
  explicit StrokeInProgress(bool sharePoints) : sharePoints(sharePoints) {
    stroke = std::make_shared<const FreeStyleDrawable>(PathPoints{strokePoint(0)}, kStrokeWidth, Color{0xFFDC2626});
    controller.addDrawables({stroke});
    // Set up the quick way whatever the moves timed do.
    while (stroke->path().size() < kStrokeFrom) move(true);
  }

  void move() { move(sharePoints); }
  void move(bool share) {
    const Point2D next = strokePoint(stroke->path().size());
    std::shared_ptr<const FreeStyleDrawable> longer;
    if (share) {
      longer = stroke->copyWith(stroke->path().appended(next));
    } else {
      std::vector<Point2D> copied(stroke->path().begin(), stroke->path().end());
      copied.push_back(next);
      longer = stroke->copyWith(PathPoints(std::move(copied)));
    }
    controller.replaceDrawable(stroke, longer, false);
    stroke = std::move(longer);
  }

  void repaint(const BenchSurface& surface) const {
    const PainterControllerValue& value = controller.value();
    surface.clear();
    Painter(value.background(), value.drawables()).paint(surface.cr(), Size2D{kSurfaceWidth, kSurfaceHeight});
    surface.flush();
  }

  bool sharePoints;
  PainterController controller{PainterControllerValue(std::make_shared<const PainterSettings>())};
  std::shared_ptr<const FreeStyleDrawable> stroke;
};

void freeHandMove(benchmark::State& state, bool sharePoints) {
  const BenchSurface surface;
  auto stroke = std::make_unique<StrokeInProgress>(sharePoints);
  const bool repaint = state.range(0) == 1;
  for (auto _ : state) {
    stroke->move();
    if (repaint) stroke->repaint(surface);
    if (stroke->stroke->path().size() >= kStrokeTo) {
      state.PauseTiming();
      stroke = std::make_unique<StrokeInProgress>(sharePoints);
      state.ResumeTiming();
    }
  }
  state.SetLabel(repaint ? "replace and repaint" : "replace only");
}

void BM_FreeHandMove(benchmark::State& state) { freeHandMove(state, true); }
void BM_FreeHandMoveCopyingPath(benchmark::State& state) { freeHandMove(state, false); }
BENCHMARK(BM_FreeHandMove)->Arg(0)->Arg(1)->Iterations(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreeHandMoveCopyingPath)->Arg(0)->Arg(1)->Iterations(400)->Unit(benchmark::kMicrosecond);

void BM_FreeHandMoveBaseline(benchmark::State& state) {
  const BenchSurface surface;
  std::vector<Point2D> path;
  const auto restart = [&path] {
    path.clear();
    for (std::size_t i = 0; i < kStrokeFrom; ++i) path.push_back(strokePoint(i));
  };
  restart();
  for (auto _ : state) {
    path.push_back(strokePoint(path.size()));
    cairo_t* cr = surface.cr();
    surface.clear();
    cairo_set_source_rgba(cr, 0.86, 0.15, 0.15, 1);
    cairo_set_line_width(cr, kStrokeWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, path.front().x, path.front().y);
    for (const Point2D& point : path) cairo_line_to(cr, point.x, point.y);
    cairo_stroke(cr);
    surface.flush();
    if (path.size() >= kStrokeTo) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FreeHandMoveBaseline)->Iterations(400)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
