/*
 * Times the static snapshot of a generated page of about a megabyte beside a bare Gumbo parse of
 * the same text, which serves as the yardstick. A third case swaps size for depth and feeds the
 * snapshot nothing but nested divs.
 */
#include "app/widgets/interactive_html/html_snapshot_sanitizer.h"

#include <benchmark/benchmark.h>
#include <gumbo.h>

#include <string>

namespace {

// The length is tested only before a block is added, so the result overshoots by up to one section
// plus the closing tags; a size below the head's length gives an empty body.
std::string authoredHtml(std::size_t bytes) {
  std::string html = "<!DOCTYPE html><html><head><title>Summary</title><style>p{color:#333}</style></head><body>";
  for (int block = 0; html.size() < bytes; ++block) {
    const std::string id = std::to_string(block);
    html += "<section class=panel id=s" + id + "><h2 onclick=\"go()\">Heading " + id +
            "</h2><p style=\"color:red\">Plaster and paint &amp; skirting, <a href=\"https://x.test/" + id +
            "\">see</a> and <b><i>notes</i></b>.</p><img src=\"https://x.test/a.png\" alt=a>"
            "<svg viewBox=\"0 0 10 10\"><path d=\"M0 0L10 10\" fill=\"url(#g)\" stroke=\"red\"/><rect/></svg>"
            "<table><tr><td>1</td><td>12.50</td></tr></table><script>track(" +
            id + ")</script></section>";
  }
  return html + "</body></html>";
}

void BM_BareParse(benchmark::State& state) {
  const std::string html = authoredHtml(1 << 20);
  for (auto _ : state) {
    GumboOutput* output = gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size());
    benchmark::DoNotOptimize(output);
    // Freed inside the loop, so the time includes tearing the tree down and memory does not grow
    // with the iterations.
    gumbo_destroy_output(&kGumboDefaultOptions, output);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);

void BM_StaticSnapshot(benchmark::State& state) {
  const std::string html = authoredHtml(1 << 20);
  for (auto _ : state) benchmark::DoNotOptimize(tessarel::staticInteractiveHtmlSnapshot(html));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
}
BENCHMARK(BM_StaticSnapshot)->Unit(benchmark::kMillisecond);

void BM_NestedDivs(benchmark::State& state) {
  std::string html;
  // No div is closed, so each opens inside the one before: 500,000 bytes, 100,000 levels deep.
  for (int i = 0; i < 100000; ++i) html += "<div>";
  for (auto _ : state) benchmark::DoNotOptimize(tessarel::staticInteractiveHtmlSnapshot(html));
}
BENCHMARK(BM_NestedDivs)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
