#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/files/document_download_service.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kBatchItemSkippedLog = "Batch download skipped ";
inline constexpr const char* kArchiveZippedLog = "Zipped ";

// One file of an archive: its path inside the archive ("/"-separated folders allowed) and the stored file.
struct ArchiveDownloadItem {
  std::string name;
  DownloadSource source;
};

struct ArchiveDownloadResult {
  int zippedCount = 0;
  int failedCount = 0;
  // False when the save dialog was cancelled, so that no success is announced for an archive nobody kept.
  bool saved = false;
  bool operator==(const ArchiveDownloadResult&) const = default;
};

struct ArchiveBuild {
  std::vector<std::uint8_t> bytes;
  ArchiveDownloadResult result;
};

// Fetches several stored files, at most 4 at a time, packs them into one ZIP archive in memory and offers it in
// the save-file dialog. One unreadable file is counted and logged; only an archive without any file fails.
class ArchiveDownloadService {
 public:
  static constexpr std::size_t kParallelFetches = 4;

  explicit ArchiveDownloadService(platform::FileSelectorClient& selector) : selector_(selector) {}

  // A cancelled save dialog still completes with the result, not saved; build and dialog failures reach the caller.
  [[nodiscard]] platform::Future<ArchiveDownloadResult> downloadAsZip(std::string archiveName,
                                                                      std::vector<ArchiveDownloadItem> items);

  // Fails with std::invalid_argument "Nothing to download" for no items and with std::logic_error "None of the N
  // selected files could be downloaded" when every fetch failed. Entries are deflated, mode 0644, timed now, with
  // UTF-8 names; deflating runs on a worker.
  [[nodiscard]] static platform::Future<ArchiveBuild> buildZip(std::vector<ArchiveDownloadItem> items);

  // The saved archive's name: `name` as a safe file name, "files" when nothing is left, ".zip" added unless it ends
  // so in any case.
  [[nodiscard]] static std::string zipFileName(const std::string& name);
  // The entry name of `name`: each of its "/" or "\" parts a safe file name (empty ones and dot segments gone),
  // unique among `used` by " (2)", " (3)", ... before the extension; marks it used.
  [[nodiscard]] static std::string uniqueName(const std::string& name, std::set<std::string>& used);

 private:
  platform::FileSelectorClient& selector_;
};

}  // namespace tessarel
