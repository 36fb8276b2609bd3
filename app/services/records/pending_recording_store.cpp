#include "app/services/records/pending_recording_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>
#include <variant>

#include "platform/async/clock.h"
#include "platform/async/worker.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/ascii_lower_case.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;

// Audio of this size or less holds no recording.
constexpr std::uintmax_t kLargestEmptyAudio = 99;
// A sidecar larger than this is not read: a recording of hours has a few thousand segments.
constexpr std::uintmax_t kMaxSidecarBytes = 16 * 1024 * 1024;

// What an operation on the worker has to say; written to the log once its answer is back on the main loop.
struct Journal {
  struct Line {
    bool warning = false;
    std::string message;
  };
  std::vector<Line> lines;

  void info(std::string message) { lines.push_back({false, std::move(message)}); }
  void warn(std::string message) { lines.push_back({true, std::move(message)}); }
};

template <class R>
struct Outcome {
  std::optional<R> value;
  std::exception_ptr failure;
  std::vector<Journal::Line> lines;
};

template <class R>
platform::Future<R> answered(platform::Future<Outcome<R>> running) {
  Outcome<R> outcome = co_await running;
  for (const Journal::Line& line : outcome.lines) {
    if (line.warning) {
      logWarning(line.message);
    } else {
      logInfo(line.message);
    }
  }
  if (outcome.failure) std::rethrow_exception(outcome.failure);
  co_return std::move(*outcome.value);
}

// Runs `job(journal)` on the store's thread and answers its result on the main loop, its log lines written first.
template <class R, class Job>
platform::Future<R> onWorker(platform::WorkerQueue& worker, Job job) {
  platform::Future<Outcome<R>> running = worker.run([job = std::move(job)]() mutable {
    Outcome<R> outcome;
    Journal journal;
    try {
      outcome.value.emplace(job(journal));
    } catch (...) {
      outcome.failure = std::current_exception();
    }
    outcome.lines = std::move(journal.lines);
    return outcome;
  });
  return answered<R>(std::move(running));
}

platform::Future<void> withoutValue(platform::Future<std::monostate> work) { co_await work; }

[[noreturn]] void failOn(const fs::path& path, const char* what) {
  throw std::system_error(errno, std::generic_category(), std::string(what) + " \"" + path.string() + "\"");
}

void syncFile(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failOn(path, "Cannot open");
  const int synced = ::fsync(fd);
  const int code = errno;
  ::close(fd);
  errno = code;
  if (synced != 0) failOn(path, "Cannot flush");
}

// The rename of a file into the directory survives a power cut once the directory is flushed too; a failure
// here only costs that.
void syncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

void writeDurably(const fs::path& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) failOn(path, "Cannot write");
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t done = ::write(fd, text.data() + written, text.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) {
      const int code = errno;
      ::close(fd);
      errno = code;
      failOn(path, "Cannot write");
    }
    written += static_cast<std::size_t>(done);
  }
  const int synced = ::fsync(fd);
  const int code = errno;
  ::close(fd);
  errno = code;
  if (synced != 0) failOn(path, "Cannot flush");
}

fs::path sidecarOf(const fs::path& directory, const std::string& uuid) { return directory / (uuid + ".json"); }

void writeSidecar(const fs::path& directory, const PendingRecording& entry) {
  fs::create_directories(directory);
  const fs::path temporary = directory / (entry.uuid + ".json.tmp");
  writeDurably(temporary, entry.toSidecar().dump());
  fs::rename(temporary, sidecarOf(directory, entry.uuid));
  syncDirectory(directory);
}

void deleteQuietly(const fs::path& path, Journal& journal) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(path, error))) return;
  if (!fs::remove(path, error) && error) {
    journal.warn("[PendingRecordings] Failed to delete " + path.string() + " (non-fatal): " + error.message());
  }
}

// A copy instead of a rename, as between file systems: written beside the final name and flushed before it takes
// that name, so that a crash leaves the source or a complete copy.
void copyDurably(const fs::path& source, const fs::path& target) {
  const fs::path partial = target.parent_path() / (target.filename().string() + ".part");
  fs::copy_file(source, partial, fs::copy_options::overwrite_existing);
  syncFile(partial);
  fs::rename(partial, target);
  syncDirectory(target.parent_path());
}

// ".m4a" for "X.M4A"; ".m4a" too when the name has no extension.
std::string sourceExtension(const fs::path& source) {
  std::string name = source.string();
  if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos) name.erase(0, slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return ".m4a";
  return lowerCaseAscii(std::string_view(name).substr(dot));
}

void requirePlain(const std::string& name, const char* what) {
  if (!isPlainFileName(name)) throw std::invalid_argument(std::string(what) + " is not a plain file name");
}

std::int64_t modifiedEpoch(const fs::path& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? static_cast<std::int64_t>(status.st_mtim.tv_sec) : 0;
}

PendingRecording readSidecar(const fs::path& path) {
  const std::uintmax_t size = fs::file_size(path);
  if (size > kMaxSidecarBytes) throw FormatError("the sidecar is larger than " + std::to_string(kMaxSidecarBytes));
  std::string text(static_cast<std::size_t>(size), '\0');
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) failOn(path, "Cannot read");
  const ssize_t got = ::read(fd, text.data(), text.size());
  ::close(fd);
  if (got < 0) failOn(path, "Cannot read");
  text.resize(static_cast<std::size_t>(got));
  return PendingRecording::fromSidecar(parseJson(text));
}

std::optional<PendingRecording> enqueueing(const fs::path& directory, const fs::path& source, const std::string& uuid,
                                           std::int64_t durationSec, const std::vector<Json>& segments,
                                           std::int64_t createdAtEpoch, Journal& journal) {
  std::error_code error;
  if (!fs::exists(source, error)) {
    journal.warn("[PendingRecordings] enqueue skipped, source missing: " + source.string());
    return std::nullopt;
  }
  const std::uintmax_t size = fs::file_size(source);
  if (size <= kLargestEmptyAudio) {
    journal.warn("[PendingRecordings] enqueue skipped, source too small (" + std::to_string(size) +
                 " bytes): " + source.string());
    return std::nullopt;
  }
  fs::create_directories(directory);
  PendingRecording entry{.uuid = uuid,
                         .audioFileName = uuid + sourceExtension(source),
                         .durationSec = durationSec,
                         .segments = segments,
                         .createdAtEpoch = createdAtEpoch};
  const fs::path target = directory / entry.audioFileName;
  if (!fs::exists(target, error) || !fs::equivalent(source, target, error)) {
    try {
      fs::rename(source, target);
    } catch (const fs::filesystem_error& failure) {
      journal.warn("[PendingRecordings] Rename failed (" + failure.code().message() + "); copying");
      copyDurably(source, target);
      deleteQuietly(source, journal);
    }
  }
  writeSidecar(directory, entry);
  journal.info("[PendingRecordings] Quarantined " + entry.audioFileName + " (" + std::to_string(size) + " bytes, " +
               std::to_string(durationSec) + "s, " + std::to_string(segments.size()) + " segments)");
  return entry;
}

std::vector<PendingRecording> listing(const fs::path& directory, Journal& journal) {
  std::vector<PendingRecording> entries;
  std::error_code error;
  if (!fs::is_directory(directory, error)) return entries;
  std::vector<fs::path> files;
  for (const fs::directory_entry& item : fs::directory_iterator(directory)) {
    // Links are never followed: what the queue uploads or deletes lies in its directory.
    if (item.is_regular_file(error) && !item.is_symlink(error)) files.push_back(item.path());
  }
  std::sort(files.begin(), files.end());

  std::map<std::string, PendingRecording> sidecars;
  std::map<std::string, std::vector<fs::path>> audio;
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    if (name.ends_with(".json.tmp")) {
      deleteQuietly(file, journal);
    } else if (name.ends_with(".json")) {
      try {
        PendingRecording entry = readSidecar(file);
        std::string uuid = entry.uuid;
        sidecars.insert_or_assign(std::move(uuid), std::move(entry));
      } catch (...) {
        journal.warn("[PendingRecordings] Unreadable sidecar " + file.string() + ": " +
                     describeException(std::current_exception()).text);
      }
    } else if (const std::string lower = lowerCaseAscii(name); lower.ends_with(".m4a") || lower.ends_with(".wav")) {
      const std::size_t dot = name.rfind('.');
      audio[dot == 0 ? name : name.substr(0, dot)].push_back(file);
    }
  }

  std::set<std::string> kept;
  for (const auto& [stem, paths] : audio) {
    const auto sidecar = sidecars.find(stem);
    // Of two audio files of one recording, the one its sidecar names, else the last by name.
    fs::path file = paths.back();
    if (sidecar != sidecars.end()) {
      for (const fs::path& candidate : paths) {
        if (candidate.filename() == sidecar->second.audioFileName) file = candidate;
      }
    }
    const std::string name = file.filename().string();
    if (fs::file_size(file) <= kLargestEmptyAudio) {
      journal.warn("[PendingRecordings] Dropping empty pending audio " + file.string());
      deleteQuietly(file, journal);
      deleteQuietly(sidecarOf(directory, stem), journal);
      continue;
    }
    kept.insert(stem);
    if (sidecar != sidecars.end() && sidecar->second.audioFileName == name) {
      entries.push_back(sidecar->second);
      continue;
    }
    journal.warn("[PendingRecordings] Adopting pending audio with no sidecar: " + name);
    PendingRecording adopted{.uuid = stem, .audioFileName = name, .createdAtEpoch = modifiedEpoch(file)};
    writeSidecar(directory, adopted);
    entries.push_back(std::move(adopted));
  }
  for (const auto& [uuid, entry] : sidecars) {
    if (!kept.contains(uuid)) deleteQuietly(sidecarOf(directory, uuid), journal);
  }
  std::stable_sort(entries.begin(), entries.end(), [](const PendingRecording& a, const PendingRecording& b) {
    return a.createdAtEpoch < b.createdAtEpoch;
  });
  return entries;
}

}  // namespace

PendingRecordingStore::PendingRecordingStore(fs::path directory)
    : directory_(std::move(directory)), worker_(std::make_unique<platform::WorkerQueue>()) {}

PendingRecordingStore::~PendingRecordingStore() = default;

platform::Future<std::optional<PendingRecording>> PendingRecordingStore::enqueue(
    fs::path source, std::string uuid, std::int64_t durationSec, std::vector<TranscriptSegment> segments,
    std::int64_t createdAtEpoch) {
  if (!isPlainFileName(uuid)) {
    return platform::Future<std::optional<PendingRecording>>::failed(
        std::make_exception_ptr(std::invalid_argument("The recording's uuid is not a plain file name")));
  }
  std::vector<Json> maps;
  maps.reserve(segments.size());
  for (const TranscriptSegment& segment : segments) maps.push_back(segment.toMap());
  return onWorker<std::optional<PendingRecording>>(
      *worker_, [directory = directory_, source = std::move(source), uuid = std::move(uuid), durationSec,
                 maps = std::move(maps), createdAtEpoch](Journal& journal) {
        return enqueueing(directory, source, uuid, durationSec, maps, createdAtEpoch, journal);
      });
}

platform::Future<std::vector<PendingRecording>> PendingRecordingStore::list() {
  return onWorker<std::vector<PendingRecording>>(
      *worker_, [directory = directory_](Journal& journal) { return listing(directory, journal); });
}

platform::Future<std::size_t> PendingRecordingStore::count() {
  return onWorker<std::size_t>(
      *worker_, [directory = directory_](Journal& journal) { return listing(directory, journal).size(); });
}

fs::path PendingRecordingStore::audioFile(const PendingRecording& entry) const {
  requirePlain(entry.audioFileName, "The audio file name");
  return directory_ / entry.audioFileName;
}

platform::Future<std::optional<std::uint64_t>> PendingRecordingStore::audioSize(PendingRecording entry) {
  fs::path file = audioFile(entry);
  return onWorker<std::optional<std::uint64_t>>(*worker_, [file = std::move(file)](Journal&) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    return error ? std::nullopt : std::optional<std::uint64_t>(size);
  });
}

platform::Future<PendingRecording> PendingRecordingStore::recordFailure(PendingRecording entry, std::string error) {
  requirePlain(entry.uuid, "The recording's uuid");
  entry.attempts += 1;
  entry.lastAttemptEpoch = platform::Clock::current().wallMillis() / 1000;
  entry.lastError = std::move(error);
  return onWorker<PendingRecording>(*worker_, [directory = directory_, entry = std::move(entry)](Journal&) {
    writeSidecar(directory, entry);
    return entry;
  });
}

platform::Future<void> PendingRecordingStore::remove(PendingRecording entry) {
  requirePlain(entry.uuid, "The recording's uuid");
  fs::path audio = audioFile(entry);
  return withoutValue(onWorker<std::monostate>(
      *worker_, [directory = directory_, audio = std::move(audio), entry = std::move(entry)](Journal& journal) {
        deleteQuietly(audio, journal);
        deleteQuietly(sidecarOf(directory, entry.uuid), journal);
        journal.info("[PendingRecordings] Removed " + entry.audioFileName);
        return std::monostate{};
      }));
}

}  // namespace tessarel
