#include <benchmark/benchmark.h>
#include <gtkmm.h>

#include <string>

#include "app/widgets/mindmap/mindmap_layout.h"
#include "app/widgets/mindmap/mindmap_painter.h"
#include "app/widgets/mindmap/mindmap_parser.h"
#include "app/widgets/mindmap/mindmap_viewport.h"

namespace tessarel {
namespace {

// A map of 501 nodes as a recording's summary might have one: ten topics of seven points with six details each.
const std::string& fiveHundredNodes() {
  static const std::string text = [] {
    std::string out = "mindmap\n  root((Site visit at 12 Harbour Street))\n";
    for (int topic = 0; topic < 10; ++topic) {
      out += "    Topic " + std::to_string(topic) + " of the visit\n";
      for (int point = 0; point < 7; ++point) {
        out += "      Point " + std::to_string(point) + " raised by the client\n";
        for (int detail = 0; detail < 6; ++detail) {
          out += "        Detail " + std::to_string(detail) +
                 (detail % 2 ? " with a longer description that wraps onto a second line" : "") + "\n";
        }
      }
    }
    return out;
  }();
  return text;
}

const MindmapNode& root() {
  static const MindmapNode parsed = *parseMindmap(fiveHundredNodes());
  return parsed;
}

MindmapLayoutEngine engine() {
  return MindmapLayoutEngine(1.0, branchPalette(AppSemanticColors::light()), Color{0xFF1A1C1E});
}

// The layout of the whole map, every label measured with Pango.
void BM_MindmapLayout500(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(computeMindmapLayout(root(), engine()));
  state.SetLabel("501 nodes");
}
BENCHMARK(BM_MindmapLayout500)->Unit(benchmark::kMillisecond);

// The baseline: the 501 labels measured with Pango and nothing else.
void BM_MeasureLabels500(benchmark::State& state) {
  std::vector<const MindmapNode*> nodes = {&root()};
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    for (const MindmapNode& child : nodes[i]->children) nodes.push_back(&child);
  }
  for (auto _ : state) {
    for (const MindmapNode* node : nodes) {
      benchmark::DoNotOptimize(MindmapLayoutEngine::measureWithPango(node->label, node == nodes.front(), 1.0));
    }
  }
}
BENCHMARK(BM_MeasureLabels500)->Unit(benchmark::kMillisecond);

// The reader on the map's text.
void BM_MindmapParse500(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(parseMindmap(fiveHundredNodes()));
}
BENCHMARK(BM_MindmapParse500)->Unit(benchmark::kMicrosecond);

// One frame while the user pans and zooms: the 1280 by 720 viewport cleared and the map painted under the new
// transform. 60 frames a second leave 16.7 ms for one.
void BM_MindmapPanZoomFrame(benchmark::State& state) {
  const auto layout = computeMindmapLayout(root(), engine());
  const MindmapPainter painter(layout, {Color{0xFFD0E4FF}, Color{0xFF001D36}, Color{0xFF1A1C1E}}, 1.0);
  const MindmapSize viewport{1280, 720};
  MindmapTransform transform = fitMindmapToViewport(layout->canvas(), viewport);
  const auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 1280, 720);
  int frame = 0;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      transform.panBy(frame % 2 ? 7 : -5, 3);
    } else {
      transform.zoomAbout(640, 360, frame % 20 < 10 ? 1.05 : 1 / 1.05);
    }
    ++frame;
    const auto cr = Cairo::Context::create(image);
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    cr->rectangle(0, 0, viewport.width, viewport.height);
    cr->clip();
    cr->translate(transform.dx, transform.dy);
    cr->scale(transform.scale, transform.scale);
    cr->translate(16, 16);
    painter.paint(cr);
    image->flush();
  }
  state.SetLabel(state.range(0) == 0 ? "panning" : "zooming");
}
BENCHMARK(BM_MindmapPanZoomFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The baseline frame: the viewport cleared, nothing painted.
void BM_EmptyFrame(benchmark::State& state) {
  const auto image = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, 1280, 720);
  for (auto _ : state) {
    const auto cr = Cairo::Context::create(image);
    cr->set_source_rgb(1, 1, 1);
    cr->paint();
    image->flush();
  }
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarel

int main(int argc, char** argv) {
  if (!gtk_init_check(nullptr, nullptr)) return 1;
  Gtk::Main::init_gtkmm_internals();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
