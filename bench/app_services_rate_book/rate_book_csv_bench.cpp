// The CSV text of a 10,000-rate book, every field filled and a tenth of them needing quotes, as the export writes it
// before the save dialog.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/services/rate_book/rate_book_export.h"

namespace {

using namespace tessarel;

std::vector<Product> book(int count) {
  std::vector<Product> rates;
  rates.reserve(count);
  for (int i = 0; i < count; ++i) {
    Product rate;
    rate.name = i % 10 == 0 ? "Batten, \"premium\" " + std::to_string(i) : "Radiata pine framing " + std::to_string(i);
    rate.brand = "Bayside";
    rate.category = "Timber";
    rate.price = 6.85 + i * 0.01;
    rate.unit = "m";
    rate.country = "NZ";
    rate.description = i % 10 == 5 ? "Kiln-dried\nstructural" : "Kiln-dried structural framing";
    rate.specifications = "SG8, 4.8 m lengths";
    rate.supplierName = "Bayside Building Supplies";
    rates.push_back(std::move(rate));
  }
  return rates;
}

void BM_RateBookCsvOfTenThousandRates(benchmark::State& state) {
  const std::vector<Product> rates = book(10'000);
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string csv = rateBookCsv(rates);
    bytes = csv.size();
    benchmark::DoNotOptimize(csv);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RateBookCsvOfTenThousandRates)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
