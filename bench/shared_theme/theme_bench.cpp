#include <benchmark/benchmark.h>

#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_sheet_cache.h"

namespace tessarel {
namespace {

// A theme record from a seed never seen before: scheme, text styles, components and extensions.
void BM_ColdThemeBuild(benchmark::State& state) {
  std::uint32_t seed = 0xFF39BF97;
  for (auto _ : state) {
    seed = 0xFF000000 | ((seed * 2654435761u) & 0xFFFFFF);
    benchmark::DoNotOptimize(AppTheme::build(Color{seed}, Brightness::light, AppStyle::cupertino, 1.0));
  }
}
BENCHMARK(BM_ColdThemeBuild)->Unit(benchmark::kMicrosecond);

// The theme and its GTK CSS sheet, as the style provider builds them on a change of inputs.
void BM_ColdThemeSheet(benchmark::State& state) {
  std::uint32_t seed = 0xFF39BF97;
  for (auto _ : state) {
    seed = 0xFF000000 | ((seed * 2654435761u) & 0xFFFFFF);
    benchmark::DoNotOptimize(
        buildThemeSheet(ThemeInputs{Color{seed}, AppStyle::material, 1.0, true, Brightness::dark}));
  }
}
BENCHMARK(BM_ColdThemeSheet)->Unit(benchmark::kMicrosecond);

// The root view asking again with unchanged inputs.
void BM_RebuildUnchangedInputs(benchmark::State& state) {
  ThemeSheetCache cache;
  const ThemeInputs inputs{Color{0xFF39BF97}, AppStyle::cupertino, 1.0, false, Brightness::light};
  benchmark::DoNotOptimize(cache.get(inputs));
  for (auto _ : state) benchmark::DoNotOptimize(cache.get(inputs));
  state.counters["builds"] = cache.buildCount();
}
BENCHMARK(BM_RebuildUnchangedInputs)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
