#include "app/services/records/record_bundle.h"

#include <glib.h>

#include <set>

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

struct EncodeJob {
  std::vector<ZipArchiveEntry> entries;
  std::time_t modified;
};

Bytes encodeBundle(EncodeJob job) { return ZipArchive::encode(job.entries, job.modified); }

platform::Future<Bytes> storedAudio(std::string key) {
  platform::Future<platform::Bytes> downloading = ObjectStorage::downloadData(std::move(key));
  platform::Bytes bytes = co_await downloading;
  co_return Bytes(std::move(bytes));
}

platform::Future<RecordBundle> build(RecordItem record, RecordAudioFetch fetch) {
  platform::Future<Bytes> fetching = fetch ? fetch(record.s3Key()) : storedAudio(record.s3Key());
  Bytes audio = co_await fetching;
  EncodeJob job{.entries = recordBundleEntries(record, std::move(audio)),
                .modified = static_cast<std::time_t>(platform::Clock::current().wallMillis() / 1000)};
  platform::Future<Bytes> encoding = platform::runOnWorker(&encodeBundle, std::move(job));
  Bytes bytes = co_await encoding;
  co_return RecordBundle{.bytes = std::move(bytes), .fileName = recordBundleFileName(record.displayTitle())};
}

platform::Future<bool> download(platform::FileSelectorClient* selector, RecordItem record, RecordAudioFetch fetch) {
  std::exception_ptr failure;
  bool saved = false;
  try {
    platform::Future<RecordBundle> building = build(std::move(record), std::move(fetch));
    RecordBundle bundle = co_await building;
    platform::Future<bool> saving =
        triggerBrowserDownload(*selector, std::move(bundle.bytes), bundle.fileName, "application/zip");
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
  return build(std::move(record), std::move(fetch));
}

platform::Future<bool> downloadRecordBundle(platform::FileSelectorClient& selector, RecordItem record,
                                            RecordAudioFetch fetch) {
  return download(&selector, std::move(record), std::move(fetch));
}

}  // namespace tessarel
