#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>

#include "app/services/providers/files_folder_providers.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {
namespace {

// Ten thousand library files: most in one of forty path folders, one in ten linked to one of a hundred assessments,
// a few at the root.
const AssessmentFileList& tenThousandFiles() {
  static const AssessmentFileList files = [] {
    AssessmentFileList list;
    for (int i = 0; i < 10000; ++i) {
      const std::string id = "f" + std::to_string(i);
      auto file = std::make_shared<AssessmentFile>(std::make_shared<S3Object>(id, "files", "content/sha256/" + id), id,
                                                   "drawing " + std::to_string(i) + ".pdf");
      if (i % 10 == 0) {
        file->assessmentId = "as-" + std::to_string(i % 100);
        file->assessmentName = "Assessment " + std::to_string(i % 100);
      } else if (i % 97 != 0) {
        file->path = "Projects/Folder " + std::to_string(i % 40);
      }
      list.push_back(std::move(file));
    }
    return list;
  }();
  return files;
}

// The floor: one pass over the list reading what the folder functions read.
void BM_BarePassOverTenThousandFiles(benchmark::State& state) {
  const AssessmentFileList& files = tenThousandFiles();
  for (auto _ : state) {
    std::size_t seen = 0;
    for (const auto& file : files) {
      seen += file->path ? file->path->size() : 0;
      seen += file->assessmentId ? 1 : 0;
      seen += file->name ? file->name->size() : 0;
    }
    benchmark::DoNotOptimize(seen);
  }
}
BENCHMARK(BM_BarePassOverTenThousandFiles)->Unit(benchmark::kMillisecond);

// The floor of anything that hands the files on: one pass taking a hold of each file, as the folders' lists and the
// entries must.
void BM_PassHoldingEachOfTenThousandFiles(benchmark::State& state) {
  const AssessmentFileList& files = tenThousandFiles();
  for (auto _ : state) {
    AssessmentFileList held;
    held.reserve(files.size());
    for (const auto& file : files) {
      if (file->path || file->assessmentId) held.push_back(file);
    }
    benchmark::DoNotOptimize(held.data());
  }
}
BENCHMARK(BM_PassHoldingEachOfTenThousandFiles)->Unit(benchmark::kMillisecond);

void BM_FoldersAndEntriesOfTenThousandFiles(benchmark::State& state) {
  const AssessmentFileList& files = tenThousandFiles();
  for (auto _ : state) {
    std::vector<FolderItem> folders = deriveUserFolders(files);
    std::vector<FilesEntry> entries = userFileEntries(files);
    benchmark::DoNotOptimize(folders.data());
    benchmark::DoNotOptimize(entries.data());
  }
}
BENCHMARK(BM_FoldersAndEntriesOfTenThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessarel
