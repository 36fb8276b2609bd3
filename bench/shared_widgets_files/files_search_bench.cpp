// The files browser's search after a keystroke's pause over 10,000 entries of its search scope, sorted by each
// field, through the browser's own state as the view settles a query; beside a bare pass that finds the same term
// in haystacks lower-cased once per data.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/files/state/files_browser_state.h"

namespace tessarel {
namespace {

constexpr int kEntries = 10000;
constexpr const char* kQuery = "Invoice 7";

// A level with 20 folders and 200 root files whose search scope holds 10,000 files of mixed names, paths, sizes,
// dates and summaries; about one in ten names holds "invoice".
const FilesData& scopeOf10000() {
  static const FilesData data = [] {
    FilesData built;
    for (int i = 0; i < 20; ++i) built.folders.push_back(FolderItem{.name = "Folder " + std::to_string(i)});
    const char* const words[] = {"Plan",    "Site photo", "Quote", "Invoice",  "Survey",
                                 "Drawing", "Contract",   "Notes", "Estimate", "Report"};
    std::vector<FilesEntry> scope;
    scope.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
      const std::string id = std::to_string(i);
      auto object = std::make_shared<S3Object>("o" + id, "bucket", "user/u1/files/" + id + ".pdf");
      object->contentType = "application/pdf";
      object->size = (static_cast<std::int64_t>(i) * 7919) % 5'000'000;
      auto file = std::make_shared<AssessmentFile>(
          object, "f" + id, std::string(words[(i * 31) % 10]) + " " + std::to_string(i) + ".pdf");
      file->path = "Folder " + std::to_string(i % 20) + "/";
      file->createdAt = DateTime::utc(2024, 1 + i % 12, 1 + i % 28, i % 24, i % 60);
      if (i % 3 == 0) file->summary = "Scanned document of the " + std::string(words[i % 10]) + " for job " + id;
      scope.push_back(FilesEntry{.item = std::move(file)});
    }
    built.sections.push_back(FilesSection{.entries = {scope.begin(), scope.begin() + 200}});
    built.allEntries = std::move(scope);
    return built;
  }();
  return data;
}

const FilesCapabilities kBrowse{.showFolders = true, .canSearch = true, .canToggleViewMode = true, .canSort = true};

// The settled query and the listing the view rebuilds from, at 1280 px.
void BM_SearchAndSort10000AfterThePause(benchmark::State& state) {
  const FilesData& data = scopeOf10000();
  const auto field = static_cast<FilesSortField>(state.range(0));
  FilesBrowserState browser;
  if (field != FilesSortField::name) browser.chooseSort(field);
  int shown = 0;
  for (auto _ : state) {
    browser.applyQuery(kQuery);
    const FilesListing listing = browser.listing(data, kBrowse, 1280);
    shown = listing.page.total;
    benchmark::DoNotOptimize(listing);
  }
  state.SetLabel(toString(field));
  state.counters["matches"] = shown;
}
BENCHMARK(BM_SearchAndSort10000AfterThePause)
    ->Arg(static_cast<int>(FilesSortField::name))
    ->Arg(static_cast<int>(FilesSortField::date))
    ->Arg(static_cast<int>(FilesSortField::size))
    ->Unit(benchmark::kMillisecond);

// The bare peer: each term found in the entry's name, path, description and summary, lower-cased once per data.
void BM_BareLowerCasedSubstringPass10000(benchmark::State& state) {
  const FilesData& data = scopeOf10000();
  std::vector<std::string> haystacks;
  haystacks.reserve(data.allEntries->size());
  for (const FilesEntry& entry : *data.allEntries) {
    const AssessmentFile* file = entry.file();
    haystacks.push_back(lowerCaseAscii(entry.name() + ' ' + file->path.value_or("") + ' ' +
                                       entry.description().value_or("") + ' ' + file->summary.value_or("")));
  }
  const std::vector<std::string> terms = {"invoice", "7"};
  int shown = 0;
  for (auto _ : state) {
    std::vector<std::size_t> kept;
    for (std::size_t i = 0; i < haystacks.size(); ++i) {
      bool all = true;
      for (const std::string& term : terms) all = all && haystacks[i].find(term) != std::string::npos;
      if (all) kept.push_back(i);
    }
    shown = static_cast<int>(kept.size());
    benchmark::DoNotOptimize(kept);
  }
  state.counters["matches"] = shown;
}
BENCHMARK(BM_BareLowerCasedSubstringPass10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarel
