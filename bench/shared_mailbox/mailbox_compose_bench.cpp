// The composer's and attachment cards' costs that grow with their input.
//   BM_MiddleEllipsisNewText: shortening a new 200-unit file name (counter: measurements, about log2 n + 2).
//   BM_MiddleEllipsisRepeat: the same text, style and width again (counter: measurements, 0).
//   BM_ComposeInputBase64TenMebibytes: the draft input of a 10 MiB device file, its Base64 included (target: under
//   50 ms).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shared/src/mailbox/widgets/mailbox_compose_rules.h"
#include "shared/src/mailbox/widgets/middle_ellipsis_text.h"

namespace {

using tessarel::MailboxPickedAttachment;

double widthOf(const std::string& text) { return 7.0 * static_cast<double>(text.size()); }

void BM_MiddleEllipsisNewText(benchmark::State& state) {
  std::int64_t measured = 0;
  int round = 0;
  for (auto _ : state) {
    tessarel::MiddleEllipsisCache cache;
    const std::string name = "site-photo-" + std::to_string(round++) + std::string(190, 'x') + ".jpg";
    benchmark::DoNotOptimize(cache.fit(name, "style", 150, 0.5, [&measured](const std::string& text) {
      ++measured;
      return widthOf(text);
    }));
  }
  state.counters["measurements"] =
      benchmark::Counter(static_cast<double>(measured), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MiddleEllipsisNewText);

void BM_MiddleEllipsisRepeat(benchmark::State& state) {
  std::int64_t measured = 0;
  tessarel::MiddleEllipsisCache cache;
  const std::string name = "site-photo-" + std::string(190, 'x') + ".jpg";
  const auto measure = [&measured](const std::string& text) {
    ++measured;
    return widthOf(text);
  };
  benchmark::DoNotOptimize(cache.fit(name, "style", 150, 0.5, measure));
  measured = 0;
  for (auto _ : state) benchmark::DoNotOptimize(cache.fit(name, "style", 150, 0.5, measure));
  state.counters["measurements"] =
      benchmark::Counter(static_cast<double>(measured), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MiddleEllipsisRepeat);

void BM_ComposeInputBase64TenMebibytes(benchmark::State& state) {
  const std::vector<MailboxPickedAttachment> files{
      {.name = "survey.pdf",
       .contentType = "application/pdf",
       .size = tessarel::kMailboxAttachmentLimit,
       .bytes = std::vector<std::uint8_t>(static_cast<std::size_t>(tessarel::kMailboxAttachmentLimit), 0x5A)}};
  for (auto _ : state) {
    benchmark::DoNotOptimize(tessarel::buildComposeInput({.to = "a@x.example"}, files, {}, std::nullopt));
  }
}
BENCHMARK(BM_ComposeInputBase64TenMebibytes)->Unit(benchmark::kMillisecond);

}  // namespace
