#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/services/records/record_item.h"
#include "platform/async/future.h"
#include "shared/src/files/zip_archive.h"

namespace tessarel {

namespace platform {
class FileSelectorClient;
}

inline constexpr const char* kRecordBundleFailedLog = "Recording bundle download failed: ";
inline constexpr std::size_t kRecordBundleNameMaxCharacters = 80;

// A record's ZIP bundle, written to a new file of privateTempDirectory() with mode 0600, so that the archive is
// never held in memory. The file is the caller's to remove (removeRecordBundleFile).
struct RecordBundle {
  std::filesystem::path file;
  std::uint64_t size = 0;
  std::string fileName;
};

// The bundle's file name: the display title as a safe file name ("recording" when nothing of it is left), cut to its
// first 80 characters, then ".zip".
[[nodiscard]] std::string recordBundleFileName(const std::string& displayTitle);

// The entries, in order, each only when present: the audio under its key's last segment made safe, "summary.md",
// "mindmap.mmd" and "transcript.txt" (recordTranscriptText). The fixed names win over an audio key that repeats one.
[[nodiscard]] std::vector<ZipArchiveEntry> recordBundleEntries(const RecordItem& record,
                                                               std::vector<std::uint8_t> audio);

// Fetches the audio once, then deflates the bundle into its file on a worker, so the main loop keeps drawing. By
// default the object at the record's key streams from object storage into a private temporary file, which the worker
// deflates from and removes: neither the audio nor the archive is ever whole in memory. Whatever fails, no temporary
// file is left. Nothing is cached between calls.
using RecordAudioFetch = std::function<platform::Future<std::vector<std::uint8_t>>(std::string key)>;
[[nodiscard]] platform::Future<RecordBundle> buildRecordBundle(RecordItem record, RecordAudioFetch fetch = {});

// Removes a bundle's file on a worker (a large file's blocks take a while to free); true when there was one.
[[nodiscard]] platform::Future<bool> removeRecordBundleFile(std::filesystem::path file);

// Builds the bundle and offers it in the save dialog, which copies its file to the chosen place: true once saved,
// false when the user cancelled. The bundle's file goes in every outcome. Failures are logged
// (kRecordBundleFailedLog) and rethrown; a cancellation is neither.
[[nodiscard]] platform::Future<bool> downloadRecordBundle(platform::FileSelectorClient& selector, RecordItem record,
                                                          RecordAudioFetch fetch = {});

}  // namespace tessarel
