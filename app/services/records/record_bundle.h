#pragma once

#include <cstdint>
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

// A record's ZIP bundle, built in memory.
struct RecordBundle {
  std::vector<std::uint8_t> bytes;
  std::string fileName;
};

// The bundle's file name: the display title made safe (runs of \ / : * ? " < > | become "_", trimmed), "recording"
// when that is empty, cut to its first 80 characters, then ".zip".
[[nodiscard]] std::string recordBundleFileName(const std::string& displayTitle);

// The entries, in order, each only when present: the audio under its key's last segment made safe, "summary.md",
// "mindmap.mmd" and "transcript.txt" (recordTranscriptText). The fixed names win over an audio key that repeats one.
[[nodiscard]] std::vector<ZipArchiveEntry> recordBundleEntries(const RecordItem& record,
                                                               std::vector<std::uint8_t> audio);

// Fetches the audio once, then deflates the bundle on a worker, so the main loop keeps drawing. By default the object
// at the record's key streams from object storage into a private temporary file, which the worker reads and removes:
// the audio is in memory once, beside the archive. Nothing is cached between calls.
using RecordAudioFetch = std::function<platform::Future<std::vector<std::uint8_t>>(std::string key)>;
[[nodiscard]] platform::Future<RecordBundle> buildRecordBundle(RecordItem record, RecordAudioFetch fetch = {});

// Builds the bundle and offers it in the save dialog: true once saved, false when the user cancelled. Failures are
// logged (kRecordBundleFailedLog) and rethrown; a cancellation is neither.
[[nodiscard]] platform::Future<bool> downloadRecordBundle(platform::FileSelectorClient& selector, RecordItem record,
                                                          RecordAudioFetch fetch = {});

}  // namespace tessarel
