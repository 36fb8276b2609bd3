#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "shared/src/widgets/files/shared_s3_image_cache.h"

namespace tessarel {
namespace {

// The process's peak resident set so far, in bytes.
double peakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * 1024;
}

// Fifty photos of 10 MB stored one after another, as a gallery of full-size photos fills the cache; each photo's
// bytes leave this loop once stored, so what stays resident is what the cache keeps.
void BM_FiftyTenMegabytePhotos(benchmark::State& state) {
  constexpr std::size_t kPhoto = std::size_t{10} << 20;
  std::size_t held = 0;
  for (auto _ : state) {
    SharedS3ImageCache::clear();
    for (int i = 0; i < 50; ++i) {
      auto photo = std::make_shared<SharedS3ImageCache::Bytes>(kPhoto, static_cast<std::uint8_t>(i));
      SharedS3ImageCache::put("photos_p" + std::to_string(i) + ".jpg_" + std::to_string(i), std::move(photo));
    }
    held = SharedS3ImageCache::heldBytes();
    benchmark::DoNotOptimize(held);
  }
  state.counters["held_MB"] = static_cast<double>(held) / (1 << 20);
  state.counters["entries"] = static_cast<double>(SharedS3ImageCache::size());
  state.counters["peak_rss_MB"] = peakResidentBytes() / (1 << 20);
  SharedS3ImageCache::clear();
}
BENCHMARK(BM_FiftyTenMegabytePhotos)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
