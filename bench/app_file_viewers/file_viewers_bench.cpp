// A 10,000 × 30 workbook through the spreadsheet viewer's decoding (the workbook reader, as on the worker), its
// numbers under General alone and, formatted, under General, thousands, percent, currency, date and elapsed-time
// formats in turn, against
// the bare work under it: libzip inflating the parts and pugixml parsing them, with nothing read out. Peak RSS is
// reported after each.

#include <benchmark/benchmark.h>
#include <gdkmm/pixbufloader.h>
#include <gtkmm/main.h>
#include <sys/resource.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "bench/support/synthetic_photo.h"
#include "platform/async/worker.h"
#include "shared/src/files/zip_archive.h"
#include "shared/src/widgets/brand_logo_image.h"
#include "shared/src/widgets/files/spreadsheet_loader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr int kRows = 10000;
constexpr int kColumns = 30;

std::string columnName(int index) {
  std::string name;
  for (int value = index + 1; value > 0; value = (value - 1) / 26)
    name.insert(name.begin(), char('A' + (value - 1) % 26));
  return name;
}

std::shared_ptr<const Bytes> makeWorkbook(bool formatted) {
  std::string sheet = "<worksheet><sheetData>";
  std::string shared = "<sst>";
  int strings = 0;
  for (int r = 1; r <= kRows; ++r) {
    sheet += "<row r=\"" + std::to_string(r) + "\">";
    for (int c = 0; c < kColumns; ++c) {
      const std::string ref = columnName(c) + std::to_string(r);
      if (c % 3 == 0) {
        shared += "<si><t>Item " + std::to_string(r) + "-" + std::to_string(c) + "</t></si>";
        sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(strings++) + "</v></c>";
      } else {
        // Every cell format in turn, the plain one among them.
        const std::string style = formatted ? " s=\"" + std::to_string((r + c) % 6) + "\"" : "";
        sheet += "<c r=\"" + ref + "\"" + style + "><v>" + std::to_string(r * 1.25 + c) + "</v></c>";
      }
    }
    sheet += "</row>";
  }
  sheet += "</sheetData></worksheet>";
  shared += "</sst>";
  const std::string book = "<workbook><sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  const std::string rels =
      "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>";
  const std::string styles =
      "<styleSheet><numFmts><numFmt numFmtId=\"164\" formatCode=\"&quot;$&quot;#,##0.00_);(&quot;$&quot;#,##0.00)\"/>"
      "<numFmt numFmtId=\"165\" formatCode=\"[h]:mm\"/></numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"4\"/>"
      "<xf numFmtId=\"10\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/><xf numFmtId=\"165\"/></cellXfs></styleSheet>";
  auto entry = [](std::string name, const std::string& xml) {
    return tessarel::ZipArchiveEntry{std::move(name), false, Bytes(xml.begin(), xml.end())};
  };
  std::vector<tessarel::ZipArchiveEntry> entries = {
      entry("xl/workbook.xml", book), entry("xl/_rels/workbook.xml.rels", rels), entry("xl/sharedStrings.xml", shared),
      entry("xl/worksheets/sheet1.xml", sheet)};
  if (formatted) entries.push_back(entry("xl/styles.xml", styles));
  return std::make_shared<const Bytes>(tessarel::ZipArchive::encode(entries, 0));
}

// The workbook as it was before number formats were applied: General throughout.
const std::shared_ptr<const Bytes>& workbook() {
  static const std::shared_ptr<const Bytes> bytes = makeWorkbook(false);
  return bytes;
}

const std::shared_ptr<const Bytes>& formattedWorkbook() {
  static const std::shared_ptr<const Bytes> bytes = makeWorkbook(true);
  return bytes;
}

void reportPeak(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_BareZipAndXml(benchmark::State& state) {
  (void)workbook();  // built once, outside the timing
  for (auto _ : state) {
    const std::vector<tessarel::ZipArchiveEntry> entries = tessarel::ZipArchive::read(*workbook());
    std::size_t nodes = 0;
    for (const auto& entry : entries) {
      pugi::xml_document document;
      document.load_buffer(entry.bytes.data(), entry.bytes.size());
      nodes += document.first_child() ? 1 : 0;
    }
    benchmark::DoNotOptimize(nodes);
  }
  reportPeak(state);
}
BENCHMARK(BM_BareZipAndXml)->Unit(benchmark::kMillisecond);

void decodeWorkbook(benchmark::State& state, const std::shared_ptr<const Bytes>& bytes) {
  std::size_t rows = 0;
  for (auto _ : state) {
    const tessarel::SpreadsheetContent content = tessarel::SpreadsheetLoader::decode(bytes, false);
    rows = content.workbook->sheets[0].rows.size();
    benchmark::DoNotOptimize(rows);
  }
  state.counters["rows"] = double(rows);
  state.counters["archive_MB"] = double(bytes->size()) / (1024.0 * 1024.0);
  reportPeak(state);
}

void BM_WorkbookDecode(benchmark::State& state) { decodeWorkbook(state, workbook()); }
BENCHMARK(BM_WorkbookDecode)->Unit(benchmark::kMillisecond);

void BM_FormattedWorkbookDecode(benchmark::State& state) { decodeWorkbook(state, formattedWorkbook()); }
BENCHMARK(BM_FormattedWorkbookDecode)->Unit(benchmark::kMillisecond);

void BM_RawDecode(benchmark::State& state) {
  for (auto _ : state) {
    const auto sheets = tessarel::SpreadsheetReaders::loadExcelRaw(*workbook());
    benchmark::DoNotOptimize(sheets.size());
  }
  reportPeak(state);
}
BENCHMARK(BM_RawDecode)->Unit(benchmark::kMillisecond);

const std::vector<std::uint8_t>& photo() { return tessarel::bench::syntheticPhoto(); }

// The image viewer's path: the bounded decoder on the worker pool from copied bytes, the picture handed back to the
// main loop, which keeps turning meanwhile ("loop_turns" counts its iterations while the decode runs).
void BM_Jpeg24MpDecodeOnWorker(benchmark::State& state) {
  const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(photo());
  double turns = 0;
  for (auto _ : state) {
    tessarel::platform::Future<int> decoding = tessarel::platform::runOnWorker(
        [](std::shared_ptr<const std::vector<std::uint8_t>> input) {
          return tessarel::decodeImageBytes(*input)->get_width();
        },
        bytes);
    while (!decoding.isReady()) {
      g_main_context_iteration(nullptr, TRUE);
      ++turns;
    }
    benchmark::DoNotOptimize(decoding.get());
  }
  state.counters["loop_turns"] = turns / double(state.iterations());
  state.counters["jpeg_MB"] = double(bytes->size()) / (1024.0 * 1024.0);
  reportPeak(state);
}
BENCHMARK(BM_Jpeg24MpDecodeOnWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: GdkPixbuf's loader given every byte at once, on the calling thread, without the pixel bound.
void BM_Jpeg24MpBareLoader(benchmark::State& state) {
  const std::vector<std::uint8_t>& bytes = photo();
  for (auto _ : state) {
    Glib::RefPtr<Gdk::PixbufLoader> loader = Gdk::PixbufLoader::create();
    loader->write(bytes.data(), bytes.size());
    loader->close();
    benchmark::DoNotOptimize(loader->get_pixbuf()->get_width());
  }
}
BENCHMARK(BM_Jpeg24MpBareLoader)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
