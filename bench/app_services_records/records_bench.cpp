// The queue of unsent recordings and the speech path, against bare baselines in the same run:
// - BM_ListPendingRecordings: list() of 200 queued recordings (audio and sidecar of 20 segments each) on a real
//   directory, beside BM_ReadQueueDirectoryBare, which only reads every file of the same directory once;
// - BM_DrainPendingRecordings: a delivery pass over 100 recordings to the fake object store and backend on loopback
//   (in a child process, as below), with the longest stall of the main loop seen during the pass (max_loop_stall_ms)
//   and the gaps that passed 16 ms, beside BM_LoopStallBare, the same probe over as long a loop that only hands
//   trivial jobs to a worker and back, which shows what the machine's load alone costs;
// - BM_UploadRecordingFile: 200 MB uploaded by the streamed file upload (range 0) and, beside it, by a whole-file
//   read into memory and putObject (range 1), to an object store in a child process, so that only the uploader's
//   memory and loop are measured: peak_growth_MiB is how far the peak resident size rose during one upload;
// - BM_RecordBundle200MB: a record's ZIP bundle around 200 MB of incompressible audio fetched from that object store,
//   with its summary, mindmap and transcript, written to its file: peak_over_archive (the peak growth over the
//   archive's size) and the main loop's longest stall, beside BM_DownloadAudio200MBBare, the same audio only
//   downloaded into memory;
// - BM_HoldToTalkWav60s: 60 s of captured chunks turned into the WAV of a transcription request, beside
//   BM_CopyPcm60sBare, one copy of the same bytes; wav_bytes must be 44 + 2n, in one buffer.

#include <benchmark/benchmark.h>
#include <glib.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/records/pending_recording_store.h"
#include "app/services/records/pending_recording_uploader.h"
#include "app/services/records/record_bundle.h"
#include "bench/support/loop_measures.h"
#include "platform/async/clock.h"
#include "platform/async/worker.h"
#include "platform/storage/s3_client.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/services/speech/wav_audio.h"
#include "shared/src/storage/object_storage.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_object_store.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRegion = "eu-central-1";
constexpr const char* kBucket = "tessarel-bench";

platform::AwsCredentials benchCredentials() { return {"AKIARECORDSBENCH", "records-bench-secret", "", std::nullopt}; }

const fs::path& scratch() {
  static const fs::path directory = bench::makeScratchFolder("tessarel-records-bench-XXXXXX");
  return directory;
}

// `count` recordings queued in `directory` as a recorder leaves them, each `audioBytes` long with 20 segments.
void fillQueue(const fs::path& directory, int count, std::size_t audioBytes) {
  fs::remove_all(directory);
  fs::create_directories(directory);
  const std::string audio(audioBytes, 'a');
  for (int i = 0; i < count; ++i) {
    PendingRecording entry{.uuid = "rec-" + std::to_string(i),
                           .audioFileName = "rec-" + std::to_string(i) + ".m4a",
                           .durationSec = 300,
                           .createdAtEpoch = 1'700'000'000 + i};
    for (int s = 0; s < 20; ++s) {
      entry.segments.push_back(TranscriptSegment{"The ridge capping on the north face is cracked along its length",
                                                 "Speaker " + std::to_string(1 + s % 2), 4.0 * s, false}
                                   .toMap());
    }
    std::ofstream(directory / entry.audioFileName, std::ios::binary) << audio;
    std::ofstream(directory / (entry.uuid + ".json"), std::ios::binary) << entry.toSidecar().dump();
  }
}

void BM_ListPendingRecordings(benchmark::State& state) {
  const fs::path directory = scratch() / "list";
  fillQueue(directory, 200, 4096);
  PendingRecordingStore store(directory);
  for (auto _ : state) {
    const std::vector<PendingRecording> entries = bench::runLoopUntilReady(store.list());
    if (entries.size() != 200) state.SkipWithError("not every recording was listed");
  }
}

void BM_ReadQueueDirectoryBare(benchmark::State& state) {
  const fs::path directory = scratch() / "list";
  fillQueue(directory, 200, 4096);
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const auto& item : fs::directory_iterator(directory)) {
      std::ifstream in(item.path(), std::ios::binary);
      bytes += std::string(std::istreambuf_iterator<char>(in), {}).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
}

// The object store and backend of the upload benchmarks, in a child process started before any thread of this one,
// so that only the uploader's own memory and main loop are measured.
struct StoreProcess {
  pid_t pid = -1;
  unsigned port = 0;
};

StoreProcess& storeProcess() {
  static StoreProcess process;
  return process;
}

std::string storeUrl() { return "http://127.0.0.1:" + std::to_string(storeProcess().port); }

void BM_DrainPendingRecordings(benchmark::State& state) {
  if (storeProcess().port == 0) {
    state.SkipWithError("the object store did not start");
    return;
  }
  test::FakeCredentialsProvider credentials(benchCredentials());
  platform::S3Client s3(platform::S3ClientConfig{.region = kRegion, .endpoint = storeUrl(), .pathStyle = true},
                        credentials);
  ObjectStorage::install(std::make_shared<test::TestObjectStorage>(s3, kBucket));
  Config::overrideRestBaseUrl(storeUrl());
  const fs::path directory = scratch() / "drain";
  double longest = 0;
  int overAFrame = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fillQueue(directory, 100, 64 * 1024);
    auto store = std::make_shared<PendingRecordingStore>(directory);
    auto client = std::make_shared<HttpClientWrapper>(
        [] { return platform::Future<std::optional<std::string>>::ready("token"); },
        [] { return platform::Future<std::optional<std::string>>::ready(std::nullopt); });
    PendingRecordingUploader uploader(
        [client] { return platform::Future<std::shared_ptr<HttpClientWrapper>>::ready(client); },
        [] { return platform::Future<std::optional<std::string>>::ready("user-1"); }, store);
    state.ResumeTiming();
    const bench::LoopStallProbe probe;
    if (bench::runLoopUntilReady(uploader.drain()) != 0) state.SkipWithError("recordings were left in the queue");
    longest = std::max(longest, probe.longestMs());
    overAFrame += probe.gapsOverAFrame();
  }
  state.counters["max_loop_stall_ms"] = longest;
  state.counters["gaps_over_16ms"] = overAFrame;
  state.counters["recordings"] = 100;
  ObjectStorage::install(nullptr);
  Config::overrideRestBaseUrl(std::nullopt);
}

void BM_LoopStallBare(benchmark::State& state) {
  double longest = 0;
  int overAFrame = 0;
  for (auto _ : state) {
    const bench::LoopStallProbe probe;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(450);
    while (std::chrono::steady_clock::now() < end) {
      benchmark::DoNotOptimize(bench::runLoopUntilReady(platform::runOnWorker([](int value) { return value + 1; }, 1)));
    }
    longest = std::max(longest, probe.longestMs());
    overAFrame += probe.gapsOverAFrame();
  }
  state.counters["max_loop_stall_ms"] = longest;
  state.counters["gaps_over_16ms"] = overAFrame;
}

void startStoreProcess() {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::close(pipeFds[0]);
    test::FakeBackend backend;
    backend.setRecording(false);
    test::FakeObjectStore objects(backend, kRegion);
    objects.addCredentials(benchCredentials());
    objects.createBucket(kBucket);
    backend.respond("POST", "/go-api/records/summarize", 201, R"({"assessment_file_uid":"file"})");
    const unsigned port = backend.port();
    (void)!::write(pipeFds[1], &port, sizeof port);
    ::close(pipeFds[1]);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  unsigned port = 0;
  if (pid > 0 && ::read(pipeFds[0], &port, sizeof port) == sizeof port) storeProcess() = {pid, port};
  ::close(pipeFds[0]);
}

void stopStoreProcess() {
  if (storeProcess().pid <= 0) return;
  ::kill(storeProcess().pid, SIGTERM);
  ::waitpid(storeProcess().pid, nullptr, 0);
}

void BM_UploadRecordingFile(benchmark::State& state) {
  if (storeProcess().port == 0) {
    state.SkipWithError("the object store did not start");
    return;
  }
  const fs::path file = scratch() / "recording.m4a";
  if (!fs::exists(file)) {
    std::ofstream out(file, std::ios::binary);
    std::vector<char> block(1 << 20);
    for (int i = 0; i < 200; ++i) {
      for (std::size_t b = 0; b < block.size(); ++b) block[b] = static_cast<char>(b * 131 + i);
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
  }
  test::FakeCredentialsProvider credentials(benchCredentials());
  platform::S3Client s3(platform::S3ClientConfig{.region = kRegion, .endpoint = storeUrl(), .pathStyle = true},
                        credentials);
  const bool streamed = state.range(0) == 0;
  for (auto _ : state) {
    const long before = bench::peakResidentKib(true);
    if (streamed) {
      bench::runLoopUntilReady(s3.putFile(kBucket, "files/user-1/records/big.m4a", file));
    } else {
      std::ifstream in(file, std::ios::binary);
      platform::Bytes bytes(fs::file_size(file));
      in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      bench::runLoopUntilReady(s3.putObject(kBucket, "files/user-1/records/big.m4a", std::move(bytes)));
    }
    state.counters["peak_growth_MiB"] = static_cast<double>(bench::peakResidentKib(false) - before) / 1024.0;
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(file)));
}

constexpr const char* kBundleAudioKey = "files/user-1/records/bundle-audio.m4a";
constexpr std::size_t kBundleAudioBytes = 200u << 20;

// Stores 200 MB of incompressible bytes, as encoded audio is, once per run; false when the store refused them.
bool storeBundleAudio(platform::S3Client& s3) {
  static bool stored = false;
  if (stored) return true;
  const fs::path file = scratch() / "bundle-audio.m4a";
  {
    std::ofstream out(file, std::ios::binary);
    std::vector<std::uint64_t> block((1 << 20) / sizeof(std::uint64_t));
    std::uint64_t value = 0x9e3779b97f4a7c15ULL;
    for (std::size_t written = 0; written < kBundleAudioBytes; written += block.size() * sizeof(std::uint64_t)) {
      for (std::uint64_t& word : block) {
        value ^= value << 13;
        value ^= value >> 7;
        value ^= value << 17;
        word = value;
      }
      out.write(reinterpret_cast<const char*>(block.data()),
                static_cast<std::streamsize>(block.size() * sizeof(std::uint64_t)));
    }
  }
  try {
    bench::runLoopUntilReady(s3.putFile(kBucket, kBundleAudioKey, file));
    stored = true;
  } catch (...) {
    stored = false;
  }
  fs::remove(file);
  return stored;
}

RecordItem bundleBenchRecord() {
  auto object = std::make_shared<S3Object>("s3-bundle", kBucket, kBundleAudioKey);
  auto file = std::make_shared<AssessmentFile>(object, "file-bundle", std::optional<std::string>("Site visit: roof"));
  file->summary = "## Summary\n\nRidge capping cracked along 14 lm; 18 broken tiles on the north face.";
  file->mindmap = "mindmap\n  root((Roof))\n    Ridge capping\n    Broken tiles";
  std::string transcript = R"({"segments":[)";
  for (int s = 0; s < 400; ++s) {
    if (s > 0) transcript += ",";
    transcript += R"({"speakerId":)" + std::to_string(s % 2) + R"(,"start":)" + std::to_string(4 * s) +
                  R"(,"text":"The ridge capping on the north face is cracked along its length"})";
  }
  file->transcriptJson = transcript + "]}";
  return RecordItem::fromAssessmentFile(file);
}

// The object store of the child process installed as the application's storage for one benchmark.
class BundleStorage {
 public:
  BundleStorage()
      : s3_(platform::S3ClientConfig{.region = kRegion, .endpoint = storeUrl(), .pathStyle = true}, credentials_) {
    ObjectStorage::install(std::make_shared<test::TestObjectStorage>(s3_, kBucket));
  }
  BundleStorage(const BundleStorage&) = delete;
  BundleStorage& operator=(const BundleStorage&) = delete;
  ~BundleStorage() { ObjectStorage::install(nullptr); }

  // False, with the benchmark skipped, when there is no store or no audio in it.
  [[nodiscard]] bool ready(benchmark::State& state) {
    if (storeProcess().port == 0) {
      state.SkipWithError("the object store did not start");
      return false;
    }
    if (!storeBundleAudio(s3_)) {
      state.SkipWithError("the audio was not stored");
      return false;
    }
    return true;
  }

 private:
  test::FakeCredentialsProvider credentials_{benchCredentials()};
  platform::S3Client s3_;
};

void BM_RecordBundle200MB(benchmark::State& state) {
  BundleStorage storage;
  if (!storage.ready(state)) return;
  const RecordItem record = bundleBenchRecord();
  double longest = 0;
  int overAFrame = 0;
  for (auto _ : state) {
    const long before = bench::peakResidentKib(true);
    const bench::LoopStallProbe probe;
    const RecordBundle bundle = bench::runLoopUntilReady(buildRecordBundle(record));
    longest = std::max(longest, probe.longestMs());
    overAFrame += probe.gapsOverAFrame();
    const double growthMiB = static_cast<double>(bench::peakResidentKib(false) - before) / 1024.0;
    const double archiveMiB = static_cast<double>(bundle.size) / (1 << 20);
    state.counters["peak_growth_MiB"] = growthMiB;
    state.counters["archive_MiB"] = archiveMiB;
    state.counters["peak_over_archive"] = growthMiB / archiveMiB;
    if (bundle.size < kBundleAudioBytes) state.SkipWithError("the archive lost the audio");
    state.PauseTiming();
    (void)bench::runLoopUntilReady(removeRecordBundleFile(bundle.file));
    state.ResumeTiming();
  }
  state.counters["max_loop_stall_ms"] = longest;
  state.counters["gaps_over_16ms"] = overAFrame;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBundleAudioBytes));
}

void BM_DownloadAudio200MBBare(benchmark::State& state) {
  BundleStorage storage;
  if (!storage.ready(state)) return;
  double longest = 0;
  int overAFrame = 0;
  for (auto _ : state) {
    const long before = bench::peakResidentKib(true);
    const bench::LoopStallProbe probe;
    const platform::Future<platform::Bytes> downloading = ObjectStorage::downloadData(kBundleAudioKey);
    while (!downloading.isReady()) g_main_context_iteration(nullptr, TRUE);
    const platform::Bytes& audio = downloading.get();
    longest = std::max(longest, probe.longestMs());
    overAFrame += probe.gapsOverAFrame();
    state.counters["peak_growth_MiB"] = static_cast<double>(bench::peakResidentKib(false) - before) / 1024.0;
    if (audio.size() != kBundleAudioBytes) state.SkipWithError("the audio came back short");
  }
  state.counters["max_loop_stall_ms"] = longest;
  state.counters["gaps_over_16ms"] = overAFrame;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBundleAudioBytes));
}

std::vector<PcmChunk> sixtySecondsOfChunks() {
  std::vector<PcmChunk> chunks;
  for (int i = 0; i < 600; ++i) {
    PcmChunk chunk(3200);
    for (std::size_t b = 0; b < chunk.size(); ++b) chunk[b] = static_cast<std::uint8_t>(b * 7 + i);
    chunks.push_back(std::move(chunk));
  }
  return chunks;
}

void BM_HoldToTalkWav60s(benchmark::State& state) {
  const std::vector<PcmChunk> chunks = sixtySecondsOfChunks();
  std::size_t wavBytes = 0;
  std::size_t wavCapacity = 0;
  for (auto _ : state) {
    const std::vector<float> samples = pcmChunksToFloat32(chunks);
    const std::string wav = buildWavBytes(samples);
    wavBytes = wav.size();
    wavCapacity = wav.capacity();
    benchmark::DoNotOptimize(wav.data());
  }
  state.counters["samples"] = 960000;
  state.counters["wav_bytes"] = static_cast<double>(wavBytes);
  state.counters["wav_capacity"] = static_cast<double>(wavCapacity);
}

void BM_CopyPcm60sBare(benchmark::State& state) {
  const std::vector<PcmChunk> chunks = sixtySecondsOfChunks();
  for (auto _ : state) {
    std::string copy;
    copy.reserve(44 + chunks.size() * 3200);
    for (const PcmChunk& chunk : chunks) copy.append(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    benchmark::DoNotOptimize(copy.data());
  }
}

BENCHMARK(BM_ListPendingRecordings)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_ReadQueueDirectoryBare)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_DrainPendingRecordings)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_LoopStallBare)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_UploadRecordingFile)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime()->Arg(0)->Arg(1);
BENCHMARK(BM_RecordBundle200MB)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_DownloadAudio200MBBare)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_HoldToTalkWav60s)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_CopyPcm60sBare)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace
}  // namespace tessarel

int main(int argc, char** argv) {
  // Before any thread of this process: the child keeps only the object store.
  tessarel::startStoreProcess();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tessarel::stopStoreProcess();
  std::error_code error;
  std::filesystem::remove_all(tessarel::scratch(), error);
  return 0;
}
