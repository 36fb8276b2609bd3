// Speed of the damage box layer during a box drag, against one frame's half (8 ms) and against bare drawing.
//   BM_DragAmongFiftyBoxes: one pointer step of a move of the selected box among 50 boxes on a 1280 x 800 layer:
//   the state's update, then the whole layer painted as the view does on every step (letters, outline, name,
//   handles).
//   BM_BareFiftyRectangles: the baseline: 50 filled and stroked rectangles painted with Cairo on the same surface.

#include <benchmark/benchmark.h>
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <pangomm/init.h>

#include <random>

#include "app/screens/assessments/widgets/image_views/bounding_box_painter.h"
#include "app/services/images/bounding_box_overlay_state.h"
#include "shared/src/models/damage_item.h"

namespace {

using namespace tessarel;

constexpr int kBoxes = 50;
constexpr double kWidth = 1280;
constexpr double kHeight = 800;

std::vector<std::shared_ptr<DamageItem>> scatteredItems() {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> place(0, 80);
  std::uniform_real_distribution<double> size(5, 20);
  std::vector<std::shared_ptr<DamageItem>> items;
  for (int i = 0; i < kBoxes; ++i) {
    auto item = std::make_shared<DamageItem>("dmg-" + std::to_string(i));
    item->name = "Damage " + std::to_string(i);
    const double x = place(random);
    const double y = place(random);
    item->boundingBox = std::vector<double>{x, y, x + size(random), y + size(random)};
    items.push_back(item);
  }
  return items;
}

void BM_DragAmongFiftyBoxes(benchmark::State& bench) {
  const auto items = scatteredItems();
  items[0]->boundingBox = std::vector<double>{40, 40, 60, 60};
  BoundingBoxOverlayState state;
  state.setInputs(items, items[0]);
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kWidth, kHeight);
  auto cr = Cairo::Context::create(surface);
  state.dragStart({kWidth / 2, kHeight / 2}, kWidth, kHeight);
  double x = kWidth / 2;
  double step = 1;
  for (auto _ : bench) {
    x += step;
    if (x > kWidth / 2 + 100 || x < kWidth / 2 - 100) step = -step;
    state.dragUpdate({x, kHeight / 2}, kWidth, kHeight);
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    paintBoundingBoxes(cr, state, kWidth, kHeight);
    surface->flush();
  }
}
BENCHMARK(BM_DragAmongFiftyBoxes)->Unit(benchmark::kMicrosecond);

void BM_BareFiftyRectangles(benchmark::State& bench) {
  const auto items = scatteredItems();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kWidth, kHeight);
  auto cr = Cairo::Context::create(surface);
  for (auto _ : bench) {
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    for (const auto& item : items) {
      const auto& box = *item->boundingBox;
      cr->rectangle(box[0] * kWidth / 100, box[1] * kHeight / 100, (box[2] - box[0]) * kWidth / 100,
                    (box[3] - box[1]) * kHeight / 100);
      cr->set_source_rgba(0.2, 0.4, 0.8, 0.2);
      cr->fill_preserve();
      cr->set_source_rgb(0.2, 0.4, 0.8);
      cr->stroke();
    }
    surface->flush();
  }
}
BENCHMARK(BM_BareFiftyRectangles)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // The painter's Pango layouts are wrapped by pangomm, which needs its types registered.
  Pango::init();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
