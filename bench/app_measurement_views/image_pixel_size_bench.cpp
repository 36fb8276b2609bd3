/*
 * Times two ways of learning a photo's pixel size from the same encoded bytes: readImagePixelSize
 * alone, and a full decode whose result is asked for its width.
 */
#include <benchmark/benchmark.h>
#include <gdkmm/pixbuf.h>
#include <gtkmm/main.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/screens/assessments/widgets/measurement_views/image_pixel_size.h"
#include "bench/support/synthetic_photo.h"
#include "shared/src/widgets/brand_logo_image.h"

namespace tessarel {
namespace {

const std::vector<std::uint8_t>& photo() { return bench::syntheticPhoto(); }

void BM_ReadSizeFromHeader(benchmark::State& state) {
  // Fetched before the loop, so whatever producing the bytes costs stays out of the timing.
  const std::vector<std::uint8_t>& bytes = photo();
  for (auto _ : state) benchmark::DoNotOptimize(readImagePixelSize(bytes));
  // Set once after the loop, so it is the input's size, not a sum.
  state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadSizeFromHeader)->Unit(benchmark::kMillisecond);

// The baseline: decoding every pixel to learn the same size.
void BM_DecodeWholePhoto(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = photo();
  for (auto _ : state) benchmark::DoNotOptimize(decodeImageBytes(bytes)->get_width());
}
BENCHMARK(BM_DecodeWholePhoto)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
