/*
 * Turns a recording into a ZIP on disk and passes it to the save dialog. The audio arrives either
 * as bytes from a caller's fetch or as a temporary file from object storage. The entries are then
 * gathered into an EncodeJob, which a worker writes out, and the resulting RecordBundle is offered
 * for saving and removed. Failures are carried as exception pointers between these steps, so that
 * temporary files can be removed before the error goes on to the caller.
 */
#include "app/services/records/record_bundle.h"

#include <glib.h>

#include <filesystem>
#include <optional>
#include <set>
#include <span>
#include <stdexcept>

#include "app/services/records/diarized_transcript.h"
#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/archive_download_service.h"
#include "shared/src/files/document_download_service.h"
#include "shared/src/files/private_temp_directory.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/storage/object_storage.h"
#include "shared/src/utils/safe_file_name.h"

namespace tessarel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each name serves twice in recordBundleEntries, once reserved against the audio's name and once
// as the entry written.
constexpr const char* kSummaryEntry = "summary.md";
constexpr const char* kMindmapEntry = "mindmap.mmd";
constexpr const char* kTranscriptEntry = "transcript.txt";

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The entries to deflate into `archive`; with `audioFile`, the first entry is read from that file, which is removed
// then, whatever the outcome.
struct EncodeJob {
  // When audioFile is set, the audio must be the first entry, because encodeBundle redirects
  // entries.front() to that file.
  std::vector<ZipArchiveEntry> entries;
  std::optional<std::filesystem::path> audioFile;
  std::filesystem::path archive;
  std::time_t modified = 0;
};

// The error code is dropped, so false means either that there was no file or that it could not be
// removed. A failed cleanup therefore never replaces the error being reported.
bool removeBundleTemporary(std::filesystem::path path) {
  std::error_code ignored;
  return std::filesystem::remove(path, ignored);
}

// The archive's size once written.
std::uint64_t encodeBundle(EncodeJob job) {
  if (job.audioFile) job.entries.front().sourceFile = job.audioFile->string();
  // The exception is held back so that the audio file is removed on both paths before it is
  // rethrown.
  std::exception_ptr failure;
  try {
    ZipArchive::encodeToFile(job.entries, job.modified, job.archive.string());
  } catch (...) {
    failure = std::current_exception();
  }
  if (job.audioFile) (void)removeBundleTemporary(*job.audioFile);
  if (failure) std::rethrow_exception(failure);
  std::error_code error;
  // If the size cannot be read, the archive is removed here, because the caller then gets only the
  // exception and no path to clean up.
  const std::uintmax_t size = std::filesystem::file_size(job.archive, error);
  if (error) {
    (void)removeBundleTemporary(job.archive);
    throw std::runtime_error("The bundle could not be read back: " + error.message());
  }
  return size;
}

// A new private file for the audio to stream into: the download renames its finished file onto it.
std::filesystem::path temporaryAudioFile(int /*unused*/) {
  // Gives the span a valid address while its length of 0 keeps the new file empty.
  static const std::uint8_t kNothing = 0;
  const std::filesystem::path path = privateTemporaryName("record-audio-", ".part");
  return writePrivateFile(path.parent_path(), path.filename().string(), std::span<const std::uint8_t>(&kNothing, 0));
}

// Record and fetch are taken by value, so they live in the coroutine's frame across each
// suspension.
platform::Future<RecordBundle> build(RecordItem record, RecordAudioFetch fetch) {
  // Whole seconds for the entries' modification time; the division drops the rest, so 5999 ms
  // becomes 5.
  EncodeJob job{.modified = static_cast<std::time_t>(platform::Clock::current().wallMillis() / 1000)};
  // With a caller's fetch the audio is held in memory and audioFile stays empty, so encodeBundle
  // uses the entry's own bytes.
  if (fetch) {
    platform::Future<Bytes> fetching = fetch(record.s3Key());
    job.entries = recordBundleEntries(record, co_await fetching);
  } else {
    // The object streams to disk, so that the worker deflates it from there.
    platform::Future<std::filesystem::path> making = platform::runOnWorker(&temporaryAudioFile, 0);
    const std::filesystem::path file = co_await making;
    platform::Future<void> downloading = ObjectStorage::downloadToFile(record.s3Key(), file);
    // The failure is taken as a value because a catch block cannot co_await, and the removal has
    // to be awaited. A cancellation is returned the same way, so the partial file goes then too.
    if (const std::exception_ptr failure =
            co_await platform::failureOf(downloading, platform::Cancellation::returned)) {
      platform::Future<bool> removing = platform::runOnWorker(&removeBundleTemporary, file);
      (void)co_await removing;
      std::rethrow_exception(failure);
    }
    // The audio entry is left without bytes here; encodeBundle points it at the file set in the
    // next line.
    job.entries = recordBundleEntries(record, {});
    job.audioFile = file;
  }
  job.archive = privateTemporaryName("record-bundle-", ".zip");
  // Copies the archive's path out of the job before the job is moved to the worker below.
  RecordBundle bundle{.file = job.archive, .fileName = recordBundleFileName(record.displayTitle())};
  platform::Future<std::uint64_t> encoding = platform::runOnWorker(&encodeBundle, std::move(job));
  bundle.size = co_await encoding;
  co_return bundle;
}

// The selector is only borrowed: it must be non-null and outlive the returned future.
platform::Future<bool> download(platform::FileSelectorClient* selector, RecordItem record, RecordAudioFetch fetch) {
  platform::Future<RecordBundle> building = build(std::move(record), std::move(fetch));
  // The future is passed without a move because its result is still read with get() below.
  std::exception_ptr failure = co_await platform::failureOf(building, platform::Cancellation::returned);
  bool saved = false;
  if (!failure) {
    // Once made, the bundle is removed whether or not the user saved it.
    const RecordBundle bundle = building.get();
    platform::Future<bool> saving = triggerBrowserDownload(*selector, bundle.file, bundle.fileName, "application/zip");
    failure = co_await platform::failureOf(saving, platform::Cancellation::returned);
    // Runs before the save's outcome is read or any failure rethrown, so neither can skip the
    // removal.
    platform::Future<bool> removing = removeRecordBundleFile(bundle.file);
    (void)co_await removing;
    if (!failure) saved = saving.get();
  }
  if (failure) {
    // A cancellation stays out of the log but is still rethrown to the awaiting caller.
    if (!platform::isCancellation(failure)) logError(kRecordBundleFailedLog + describeException(failure).text);
    std::rethrow_exception(failure);
  }
  co_return saved;
}

}  // namespace

std::string recordBundleFileName(const std::string& displayTitle) {
  std::string base = safeFileName(displayTitle, "recording");
  // The limit counts characters, not bytes. The cut falls on a character boundary, so no UTF-8
  // sequence is split: 100 two-byte letters become 80 characters in 160 bytes.
  if (g_utf8_strlen(base.c_str(), -1) > static_cast<glong>(kRecordBundleNameMaxCharacters)) {
    const gchar* end = g_utf8_offset_to_pointer(base.c_str(), kRecordBundleNameMaxCharacters);
    base.resize(static_cast<std::size_t>(end - base.c_str()));
  }
  // 80 characters may be more bytes than a file name holds.
  return safeFileName(base + ".zip", "recording.zip");
}

std::vector<ZipArchiveEntry> recordBundleEntries(const RecordItem& record, Bytes audio) {
  const std::optional<std::string>& summary = record.summary();
  // An empty summary counts as absent, as does an empty transcript below, so neither adds an empty
  // entry.
  const bool withSummary = summary && !summary->empty();
  const bool withMindmap = record.hasMindmap();
  std::optional<std::string> transcript = recordTranscriptText(record.transcriptJson(), record.speakerLabels());
  const bool withTranscript = transcript && !transcript->empty();

  // Fixed names are reserved before the audio gets its name, and only when their entry will exist.
  // Audio stored as "x/summary.md" must yield the name if there is a summary, but meets no
  // reservation if there is none.
  std::set<std::string> used;
  if (withSummary) used.insert(kSummaryEntry);
  if (withMindmap) used.insert(kMindmapEntry);
  if (withTranscript) used.insert(kTranscriptEntry);
  const std::string& key = record.s3Key();
  const auto slash = key.rfind('/');
  // "files/7/records/a.m4a" gives "a.m4a"; a key without a slash is used whole.
  const std::string keyName = slash == std::string::npos ? key : key.substr(slash + 1);

  std::vector<ZipArchiveEntry> entries;
  // The audio is added first whatever else is present, which encodeBundle depends on.
  entries.push_back({ArchiveDownloadService::uniqueName(keyName, used), false, std::move(audio)});
  if (withSummary) entries.push_back({kSummaryEntry, false, bytesOf(*summary)});
  if (withMindmap) entries.push_back({kMindmapEntry, false, bytesOf(record.mindmap().value_or(""))});
  if (withTranscript) entries.push_back({kTranscriptEntry, false, bytesOf(*transcript)});
  return entries;
}

platform::Future<RecordBundle> buildRecordBundle(RecordItem record, RecordAudioFetch fetch) {
  return build(std::move(record), std::move(fetch));
}

platform::Future<bool> removeRecordBundleFile(std::filesystem::path file) {
  return platform::runOnWorker(&removeBundleTemporary, std::move(file));
}

platform::Future<bool> downloadRecordBundle(platform::FileSelectorClient& selector, RecordItem record,
                                            RecordAudioFetch fetch) {
  return download(&selector, std::move(record), std::move(fetch));
}

}  // namespace tessarel
