// The finance overview's cash line over 120 monthly buckets on a 1280 × 148 Cairo image surface.
//   BM_BarePath: stroking one bare 120-point path there (the baseline).
//   BM_CashDatumPaint: the painter's whole picture: zero line, both paths, marker and its text, dots, three labels
//   (target: at most 2 ms).

#include <benchmark/benchmark.h>
#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/main.h>

#include <vector>

#include "hub/features/finance_hub/cash_datum_timeline.h"
#include "shared/src/theme/app_theme.h"

namespace {

constexpr int kBuckets = 120;
constexpr int kWidth = 1280;
constexpr int kHeight = 148;

std::vector<cadix::CadixFinanceCashflowBucket> buckets() {
  std::vector<cadix::CadixFinanceCashflowBucket> made;
  std::int64_t cumulative = -5000000;
  for (int i = 0; i < kBuckets; ++i) {
    cumulative += (i % 7 - 3) * 250000;
    const int year = 2020 + i / 12;
    const int month = i % 12 + 1;
    made.push_back({.period = std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month),
                    .cumulativeNet = cumulative});
  }
  return made;
}

void BM_BarePath(benchmark::State& state) {
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kWidth, kHeight);
  auto cr = Cairo::Context::create(surface);
  const std::vector<cadix::CadixFinanceCashflowBucket> data = buckets();
  for (auto _ : state) {
    cr->begin_new_path();
    for (int i = 0; i < kBuckets; ++i) {
      const double x = 6 + i * (kWidth - 12.0) / (kBuckets - 1);
      const double y = 22 + (data[i].cumulativeNet % 1000) / 10.0;
      if (i == 0)
        cr->move_to(x, y);
      else
        cr->line_to(x, y);
    }
    cr->set_line_width(1.8);
    cr->stroke();
    surface->flush();
  }
}
BENCHMARK(BM_BarePath)->Unit(benchmark::kMicrosecond);

void BM_CashDatumPaint(benchmark::State& state) {
  // The labels' Pango layouts need the C++ wrappers, which no window made here.
  Gtk::Main::init_gtkmm_internals();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, kWidth, kHeight);
  auto cr = Cairo::Context::create(surface);
  const tessarel::ThemeData theme = tessarel::AppTheme::getTheme(std::nullopt, std::nullopt, false, 1.0);
  const cadix::CashDatumPainter painter(buckets(), 80, cadix::CashDatumLook::of(theme));
  for (auto _ : state) {
    painter.paint(cr, kWidth, kHeight);
    surface->flush();
  }
}
BENCHMARK(BM_CashDatumPaint)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
