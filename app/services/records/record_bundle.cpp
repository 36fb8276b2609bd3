#include "app/services/records/record_bundle.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "app/services/records/diarized_transcript.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/worker.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/archive_download_service.h"
#include "shared/src/files/document_download_service.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/storage/object_storage.h"

namespace tessarel {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr const char* kSummaryEntry = "summary.md";
constexpr const char* kMindmapEntry = "mindmap.mmd";
constexpr const char* kTranscriptEntry = "transcript.txt";

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The entries to deflate; with `audioFile`, the first entry's bytes are read from that file, which is removed then.
struct EncodeJob {
  std::vector<ZipArchiveEntry> entries;
  std::optional<std::filesystem::path> audioFile;
  std::time_t modified = 0;
};

// The archive goes back behind a pointer: awaiting a future copies its value, and 200 MB copied on the main loop
// would stall it.
std::shared_ptr<Bytes> encodeBundle(EncodeJob job) {
  if (job.audioFile) {
    std::error_code ignored;
    Bytes audio;
    bool read = false;
    {
      std::ifstream in(*job.audioFile, std::ios::binary);
      const std::uintmax_t size = std::filesystem::file_size(*job.audioFile, ignored);
      if (in && !ignored) {
        audio.resize(static_cast<std::size_t>(size));
        read = static_cast<bool>(in.read(reinterpret_cast<char*>(audio.data()), static_cast<std::streamsize>(size)));
      }
    }
    std::filesystem::remove(*job.audioFile, ignored);
    if (!read) throw std::runtime_error("The downloaded audio could not be read");
    job.entries.front().bytes = std::move(audio);
  }
  return std::make_shared<Bytes>(ZipArchive::encode(job.entries, job.modified));
}

// A new private file in the temporary folder (mode 0600) for the audio to stream into.
std::filesystem::path temporaryAudioFile(int /*unused*/) {
  gchar* made = nullptr;
  GError* error = nullptr;
  const gint fd = g_file_open_tmp("tessarel-record-audio-XXXXXX", &made, &error);
  if (fd < 0) {
    const std::string text = error ? error->message : "unknown error";
    g_clear_error(&error);
    throw std::runtime_error("No temporary file for the audio: " + text);
  }
  g_close(fd, nullptr);
  std::filesystem::path path(made);
  g_free(made);
  return path;
}

bool removeFile(std::filesystem::path path) {
  std::error_code ignored;
  return std::filesystem::remove(path, ignored);
}

// The bundle behind a pointer, for the reason above; its bytes may be moved out.
platform::Future<std::shared_ptr<RecordBundle>> build(RecordItem record, RecordAudioFetch fetch) {
  EncodeJob job{.modified = static_cast<std::time_t>(platform::Clock::current().wallMillis() / 1000)};
  if (fetch) {
    platform::Future<Bytes> fetching = fetch(record.s3Key());
    job.entries = recordBundleEntries(record, co_await fetching);
  } else {
    // The object streams to disk, so that only the worker that deflates it holds it in memory.
    platform::Future<std::filesystem::path> making = platform::runOnWorker(&temporaryAudioFile, 0);
    const std::filesystem::path file = co_await making;
    std::exception_ptr failure;
    try {
      platform::Future<void> downloading = ObjectStorage::downloadToFile(record.s3Key(), file);
      co_await downloading;
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure) {
      platform::Future<bool> removing = platform::runOnWorker(&removeFile, file);
      (void)co_await removing;
      std::rethrow_exception(failure);
    }
    job.entries = recordBundleEntries(record, {});
    job.audioFile = file;
  }
  platform::Future<std::shared_ptr<Bytes>> encoding = platform::runOnWorker(&encodeBundle, std::move(job));
  const std::shared_ptr<Bytes> bytes = co_await encoding;
  co_return std::make_shared<RecordBundle>(
      RecordBundle{.bytes = std::move(*bytes), .fileName = recordBundleFileName(record.displayTitle())});
}

platform::Future<bool> download(platform::FileSelectorClient* selector, RecordItem record, RecordAudioFetch fetch) {
  std::exception_ptr failure;
  bool saved = false;
  try {
    platform::Future<std::shared_ptr<RecordBundle>> building = build(std::move(record), std::move(fetch));
    const std::shared_ptr<RecordBundle> bundle = co_await building;
    platform::Future<bool> saving =
        triggerBrowserDownload(*selector, std::move(bundle->bytes), bundle->fileName, "application/zip");
    saved = co_await saving;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (!platform::isCancellation(failure)) logError(kRecordBundleFailedLog + describeException(failure).text);
    std::rethrow_exception(failure);
  }
  co_return saved;
}

}  // namespace

std::string recordBundleFileName(const std::string& displayTitle) {
  std::string base = ArchiveDownloadService::safeBaseName(displayTitle);
  if (base.empty()) base = "recording";
  if (g_utf8_validate(base.c_str(), static_cast<gssize>(base.size()), nullptr) &&
      g_utf8_strlen(base.c_str(), -1) > static_cast<glong>(kRecordBundleNameMaxCharacters)) {
    const gchar* end = g_utf8_offset_to_pointer(base.c_str(), kRecordBundleNameMaxCharacters);
    base.resize(static_cast<std::size_t>(end - base.c_str()));
  } else if (base.size() > kRecordBundleNameMaxCharacters * 4) {
    base.resize(kRecordBundleNameMaxCharacters);
  }
  return base + ".zip";
}

std::vector<ZipArchiveEntry> recordBundleEntries(const RecordItem& record, Bytes audio) {
  const std::optional<std::string>& summary = record.summary();
  const bool withSummary = summary && !summary->empty();
  const bool withMindmap = record.hasMindmap();
  std::optional<std::string> transcript = recordTranscriptText(record.transcriptJson(), record.speakerLabels());
  const bool withTranscript = transcript && !transcript->empty();

  std::set<std::string> used;
  if (withSummary) used.insert(kSummaryEntry);
  if (withMindmap) used.insert(kMindmapEntry);
  if (withTranscript) used.insert(kTranscriptEntry);
  const std::string& key = record.s3Key();
  const auto slash = key.rfind('/');
  const std::string keyName = slash == std::string::npos ? key : key.substr(slash + 1);

  std::vector<ZipArchiveEntry> entries;
  entries.push_back({ArchiveDownloadService::uniqueName(keyName, used), false, std::move(audio)});
  if (withSummary) entries.push_back({kSummaryEntry, false, bytesOf(*summary)});
  if (withMindmap) entries.push_back({kMindmapEntry, false, bytesOf(record.mindmap().value_or(""))});
  if (withTranscript) entries.push_back({kTranscriptEntry, false, bytesOf(*transcript)});
  return entries;
}

platform::Future<RecordBundle> buildRecordBundle(RecordItem record, RecordAudioFetch fetch) {
  platform::Future<std::shared_ptr<RecordBundle>> building = build(std::move(record), std::move(fetch));
  const std::shared_ptr<RecordBundle> bundle = co_await building;
  co_return std::move(*bundle);
}

platform::Future<bool> downloadRecordBundle(platform::FileSelectorClient& selector, RecordItem record,
                                            RecordAudioFetch fetch) {
  return download(&selector, std::move(record), std::move(fetch));
}

}  // namespace tessarel
