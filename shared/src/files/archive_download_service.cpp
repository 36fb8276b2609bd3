/*
 * Turns a list of stored files into one ZIP, either as bytes for the caller or as a temporary file
 * that the save dialog copies. Both routes start with fetch, where a few fetchWorker coroutines
 * share a FetchState and fill one slot per item, and then hand a ZipJob to a worker for packing.
 * The fetchers advance their shared index on the main loop, so FetchState must not be touched from
 * a worker. The saving route holds back a dialog failure until its temporary file has been dealt
 * with.
 */
#include "shared/src/files/archive_download_service.h"

#include <glib.h>

#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/files/error_text.h"
#include "shared/src/files/private_temp_directory.h"
#include "shared/src/files/zip_archive.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/safe_file_name.h"

namespace tessarel {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct ZipJob {
  std::vector<ZipArchiveEntry> entries;
  std::time_t modified;
};

Bytes encodeZip(ZipJob job) { return ZipArchive::encode(job.entries, job.modified); }

// The archive as a new private file: the save dialog copies it to the chosen place, so that hundreds of megabytes
// neither pass through the plugin's channel nor are encoded for it on the main loop.
struct ArchiveFile {
  std::filesystem::path path;
  std::size_t size = 0;
};

ArchiveFile encodeZipToFile(ZipJob job) {
  ArchiveFile archive{privateTemporaryName("files-archive-", ".zip")};
  std::error_code ignored;
  std::filesystem::remove(archive.path, ignored);
  ZipArchive::encodeToFile(job.entries, job.modified, archive.path.string());
  archive.size = static_cast<std::size_t>(std::filesystem::file_size(archive.path, ignored));
  return archive;
}

// Reports a failed removal as false instead of throwing, so a leftover file cannot turn a finished
// save into a failure.
bool removeArchiveFile(std::filesystem::path archive) {
  std::error_code ignored;
  return std::filesystem::remove(archive, ignored);
}

// Slot i belongs to item i, so the archive keeps the order of the request however the fetches
// finish. A slot that is still empty at the end means that its item could not be fetched. Neither
// vector changes size once the fetchers run, which keeps their references valid.
struct FetchState {
  std::vector<ArchiveDownloadItem> items;
  std::vector<std::optional<Bytes>> slots;
  std::size_t next = 0;
};

// One of the parallel fetchers; they share the next index on the main loop, so no lock is needed.
platform::Future<void> fetchWorker(std::shared_ptr<FetchState> state) {
  while (state->next < state->items.size()) {
    // Taken and advanced with no co_await in between, so two fetchers cannot get the same item.
    // With six items and four fetchers, indexes 0 to 3 go first and the fetcher that finishes
    // first takes 4.
    const std::size_t index = state->next++;
    const ArchiveDownloadItem& item = state->items[index];
    std::exception_ptr failure;
    try {
      platform::Future<Bytes> fetching = item.source.getBinary();
      state->slots[index] = co_await fetching;
    } catch (const platform::CancelledError&) {
      throw;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) logWarning(kBatchItemSkippedLog + item.name + ": " + errorText(failure));
  }
}

struct FetchedArchive {
  ZipJob job;
  ArchiveDownloadResult result;
};

platform::Future<FetchedArchive> fetch(std::vector<ArchiveDownloadItem> items) {
  if (items.empty()) throw std::invalid_argument("Nothing to download");
  auto state = std::make_shared<FetchState>();
  state->items = std::move(items);
  state->slots.resize(state->items.size());
  std::vector<platform::Future<void>> workers;
  const std::size_t count = std::min(ArchiveDownloadService::kParallelFetches, state->items.size());
  for (std::size_t i = 0; i < count; ++i) workers.push_back(fetchWorker(state));
  for (auto& worker : workers) co_await worker;

  ZipJob job;
  job.modified = static_cast<std::time_t>(platform::Clock::current().wallMillis() / 1000);
  std::set<std::string> used;
  ArchiveDownloadResult result;
  for (std::size_t i = 0; i < state->items.size(); ++i) {
    // Skipped before uniqueName, so a failed item reserves no name: if the first of two "a.pdf"
    // fails, the second keeps the plain name.
    if (!state->slots[i]) {
      ++result.failedCount;
      continue;
    }
    job.entries.push_back(
        {ArchiveDownloadService::uniqueName(state->items[i].name, used), false, std::move(*state->slots[i])});
  }
  if (job.entries.empty()) {
    throw std::logic_error("None of the " + std::to_string(state->items.size()) +
                           " selected files could be downloaded");
  }
  result.zippedCount = static_cast<int>(job.entries.size());
  co_return FetchedArchive{std::move(job), result};
}

platform::Future<ArchiveBuild> build(std::vector<ArchiveDownloadItem> items) {
  platform::Future<FetchedArchive> fetching = fetch(std::move(items));
  FetchedArchive fetched = co_await fetching;
  platform::Future<Bytes> encoding = platform::runOnWorker(&encodeZip, std::move(fetched.job));
  Bytes bytes = co_await encoding;
  co_return ArchiveBuild{std::move(bytes), fetched.result};
}

platform::Future<ArchiveDownloadResult> downloadZip(platform::FileSelectorClient* selector, std::string archiveName,
                                                    std::vector<ArchiveDownloadItem> items) {
  platform::Future<FetchedArchive> fetching = fetch(std::move(items));
  FetchedArchive fetched = co_await fetching;
  ArchiveDownloadResult result = fetched.result;
  const std::string fileName = ArchiveDownloadService::zipFileName(archiveName);
  platform::Future<ArchiveFile> encoding = platform::runOnWorker(&encodeZipToFile, std::move(fetched.job));
  const ArchiveFile archive = co_await encoding;
  platform::Future<bool> saving =
      triggerBrowserDownload(*selector, archive.path, fileName, "application/zip", archive.size);
  // Held instead of thrown, so that the removal below also runs after a failed save.
  const std::exception_ptr failure = co_await platform::failureOf(saving, platform::Cancellation::returned);
  platform::Future<bool> removing = platform::runOnWorker(&removeArchiveFile, archive.path);
  (void)co_await removing;
  if (failure) std::rethrow_exception(failure);
  result.saved = saving.get();
  logInfo(kArchiveZippedLog + std::to_string(result.zippedCount) + " file(s) into " + fileName + " (" +
          std::to_string(archive.size) + " bytes), " + std::to_string(result.failedCount) + " failed");
  co_return result;
}

}  // namespace

platform::Future<ArchiveDownloadResult> ArchiveDownloadService::downloadAsZip(std::string archiveName,
                                                                              std::vector<ArchiveDownloadItem> items) {
  // Hands over the address of the selector, not the service, so the selector has to outlive the
  // download.
  return downloadZip(&selector_, std::move(archiveName), std::move(items));
}

platform::Future<ArchiveBuild> ArchiveDownloadService::buildZip(std::vector<ArchiveDownloadItem> items) {
  return build(std::move(items));
}

std::string ArchiveDownloadService::zipFileName(const std::string& name) {
  std::string result = safeFileName(name, "files");
  // Only a copy is lowered for the test: "Plans.ZIP" keeps its spelling, while "Plans" becomes
  // "Plans.zip".
  gchar* lower = g_ascii_strdown(result.c_str(), -1);
  const bool hasExtension = g_str_has_suffix(lower, ".zip");
  g_free(lower);
  return hasExtension ? result : safeFileName(result + ".zip");
}

std::string ArchiveDownloadService::uniqueName(const std::string& name, std::set<std::string>& used) {
  // An entry may keep its folders, each of them one safe name; only the last one is numbered apart.
  std::string folders;
  std::string base;
  std::size_t start = 0;
  // The bound includes name.size(), so an empty name or a trailing separator gives one last empty
  // segment, after which start passes the size and the loop ends.
  while (start <= name.size()) {
    std::size_t end = name.find_first_of("\\/", start);
    if (end == std::string::npos) end = name.size();
    std::string segment = safeFileName(std::string_view(name).substr(start, end - start), "");
    if (!segment.empty()) {
      // The previous base turns out to be a folder once another segment follows. For "a/b/c.txt",
      // folders grows from "" to "a/" to "a/b/" and base ends as "c.txt".
      if (!base.empty()) folders += base + '/';
      base = std::move(segment);
    }
    start = end + 1;
  }
  if (base.empty()) base = "file";
  if (used.insert(folders + base).second) return folders + base;
  // The plain name counts as the first, so numbering starts at 2. Each candidate is tested by
  // inserting it, which also reserves it: with "x/a.txt" taken, "x/a (2).txt" comes next.
  for (int n = 2;; ++n) {
    std::string candidate = folders + numberedFileName(base, n);
    if (used.insert(candidate).second) return candidate;
  }
}

}  // namespace tessarel
