// The records list's client-side work over 2000 records with 50 KB transcripts, against a bare baseline in the same
// run:
// - BM_DecodeRecordsList: the list's body parsed, each element read as a file and made a record item (lower-cased
//   search texts included), newest first, beside BM_ParseRecordsJsonBare, which only parses the same text;
// - BM_FilterRecordsList: the filter and sort of one change of input (a query found only in some transcripts, then
//   the sort by name), over the decoded list.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/records/record_item.h"
#include "app/services/records/records_filter.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/assessment_file.h"

namespace tessarel {
namespace {

constexpr int kBenchRecords = 2000;
// A threshold rather than a cap: the loop in recordsListBody adds whole segments until its running
// estimate reaches 51,200, so the last one may overshoot.
constexpr std::size_t kTranscriptBytes = 50 * 1024;

// Built once, on the first call, and then shared by reference. Each benchmark fetches it before
// its timed loop, so building the text is never measured.
const std::string& recordsListBody() {
  static const std::string body = [] {
    Json records = Json::array();
    for (int i = 0; i < kBenchRecords; ++i) {
      Json segments = Json::array();
      std::size_t length = 0;
      // A segment counts for about 140 bytes (roughly 100 of text plus the flat 40), so a record
      // ends up with some 360 to 370 segments. Segment 40 therefore exists in every record.
      for (int s = 0; length < kTranscriptBytes; ++s) {
        std::string text = "Segment " + std::to_string(s) + " of record " + std::to_string(i) +
                           ": ridge capping cracked along the north face, tiles broken, ceiling stained.";
        // Records 0, 10, 20 and so on get the word, 200 of the 2000. No other field contains it,
        // so a search for it has to reach the transcripts.
        if (i % 10 == 0 && s == 40) text += " Termite damage near the bearer.";
        length += text.size() + 40;
        segments.push_back(Json{{"speaker", s % 2}, {"start", s * 4.0}, {"end", s * 4.0 + 3.5}, {"text", text}});
      }
      // Names count down as ids count up: file-0 is "Site walk 2000" and file-1999 is "Site walk
      // 1". The createdAt is the same throughout, so dates alone give no order. The transcript is
      // dumped to a string first, so parsing the body leaves it as escaped text, not a tree.
      records.push_back(Json{{"id", "file-" + std::to_string(i)},
                             {"name", "Site walk " + std::to_string(kBenchRecords - i)},
                             {"status", "SUCCEEDED"},
                             {"summary", "Roof inspection summary " + std::to_string(i)},
                             {"transcriptJson", Json{{"segments", segments}}.dump()},
                             {"durationSec", 60.0 + i},
                             {"createdAt", "2025-03-01T10:00:00.000Z"},
                             {"file",
                              {{"id", "s3-" + std::to_string(i)},
                               {"bucket", "b"},
                               {"key", "files/u/records/" + std::to_string(i) + ".m4a"},
                               {"size", 100000 + i}}}});
    }
    return Json{{"records", records}}.dump();
  }();
  return body;
}

std::vector<RecordItem> decodeRecordsList(const std::string& body) {
  const Json reply = parseJson(body);
  std::vector<RecordItem> records;
  for (const Json& element : *readArray(reply, "records")) {
    if (!element.is_object()) continue;
    // The file is held by a shared pointer that is moved into the item, so the item takes over
    // this reference without another count.
    auto file = std::make_shared<AssessmentFile>(AssessmentFile::fromJson(element));
    records.push_back(RecordItem::fromAssessmentFile(std::move(file)));
  }
  sortRecordsNewestFirst(records);
  return records;
}

void BM_ParseRecordsJsonBare(benchmark::State& state) {
  const std::string& body = recordsListBody();
  // The parsed tree is a temporary, so freeing it is timed too, as it is inside decodeRecordsList.
  for (auto _ : state) benchmark::DoNotOptimize(parseJson(body));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ParseRecordsJsonBare)->Unit(benchmark::kMillisecond);

void BM_DecodeRecordsList(benchmark::State& state) {
  const std::string& body = recordsListBody();
  for (auto _ : state) benchmark::DoNotOptimize(decodeRecordsList(body));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_DecodeRecordsList)->Unit(benchmark::kMillisecond);

void BM_FilterRecordsList(benchmark::State& state) {
  // Decoded once, outside the timing, and const, so each pass filters the same items in the same
  // order.
  const std::vector<RecordItem> records = decodeRecordsList(recordsListBody());
  const RecordsFilter filter{
      .query = "Termite", .sortField = RecordsSortField::name, .direction = SortDirection::ascending};
  std::size_t kept = 0;
  for (auto _ : state) {
    const std::vector<RecordItem> shown = filterRecordItems(records, filter);
    kept = shown.size();
    benchmark::DoNotOptimize(shown.data());
  }
  // Reports the size of the last pass's result, which shows whether the query really selected a
  // subset.
  state.counters["kept"] = static_cast<double>(kept);
}
BENCHMARK(BM_FilterRecordsList)->Unit(benchmark::kMillisecond);

void BM_SortRecordsListUnfiltered(benchmark::State& state) {
  const std::vector<RecordItem> records = decodeRecordsList(recordsListBody());
  // No query is set here, which leaves the sort by name as the work asked for, this time
  // descending.
  const RecordsFilter filter{.sortField = RecordsSortField::name, .direction = SortDirection::descending};
  for (auto _ : state) benchmark::DoNotOptimize(filterRecordItems(records, filter).data());
}
BENCHMARK(BM_SortRecordsListUnfiltered)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarel
