// The voice recorder's hot paths, against bare baselines in the same run:
// - BM_ChunkLevel: the recording's own work on each 3200-byte chunk of the capture (its input level), with the
//   allocations it made per chunk (allocations_per_chunk, which must stay 0), beside BM_ChunkSumBare, one plain pass
//   over the same samples;
// - BM_FinalizeSixtyMinutes: 60 min of captured speech-like PCM finalized to AAC by the encoder plugin through its
//   channel, as the application does, with the longest stall of the main loop meanwhile (max_loop_stall_ms), the
//   gaps over a frame and how far the peak resident size rose (peak_growth_MiB), beside BM_FfmpegSixtyMinutesBare,
//   the ffmpeg program's "-c:a aac -b:a 64k" on the same WAV;
// - BM_SixtyMinutesVirtual: a whole recording of 60 min in virtual time, the notifier taking every chunk of a
//   60-min capture file and handing it to an encoder that only counts: chunks_dropped (expected minus handed on,
//   which must stay within one chunk), the notifier's wall time per chunk (us_per_chunk, its work with the
//   recorder's and the loop's), the allocations per chunk of the whole path and those of the chunks between the
//   seconds' ticks (allocations_per_chunk_between_ticks: the file source's chunk and the stream's delivery alone);
// - BM_DraftWrite: one write of the recording's draft to the preferences file.
// Needs a display for the plugin host's window (run under xvfb-run) and the ffmpeg program.

#include <benchmark/benchmark.h>
#include <glib.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/services/records/voice_recording_capture.h"
#include "app/services/records/voice_recording_draft.h"
#include "app/services/records/voice_recording_notifier.h"
#include "bench/support/loop_measures.h"
#include "platform/async/clock.h"
#include "platform/channels/native_audio_encoder.h"
#include "platform/prefs/preferences.h"
#include "plugins/native_audio_encoder/native_audio_encoder_plugin.h"
#include "shared/src/services/speech/audio_recorder.h"
#include "shared/src/services/speech/wav_file_recorder.h"
#include "tests/platform/channels/plugin_host.h"

// GCC takes the malloc of the counting new and the free of its delete for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long> benchAllocations{0};

}  // namespace

// Counted so that a chunk's work can show it allocates nothing.
void* operator new(std::size_t size) {
  benchAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace tessarel {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kChunkBytes = 3200;

const fs::path& scratch() {
  static const fs::path directory = bench::makeScratchFolder("tessarel-voice-bench-XXXXXX");
  return directory;
}

// `seconds` of a voice-like signal (a wandering tone in noise) as 16-bit little-endian mono PCM at 16000 Hz.
std::vector<std::uint8_t> speechLikePcm(std::size_t seconds) {
  std::vector<std::uint8_t> bytes(seconds * 32000);
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < bytes.size() / 2; ++i) {
    noise = noise * 1664525u + 1013904223u;
    const double hiss = static_cast<double>(noise >> 16) / 65536.0 - 0.5;
    const double pitch = 180 + 60 * std::sin(2 * M_PI * 0.7 * static_cast<double>(i) / 16000.0);
    const auto sample =
        static_cast<std::int16_t>(7000 * std::sin(2 * M_PI * pitch * static_cast<double>(i) / 16000.0) + 6000 * hiss);
    bytes[2 * i] = static_cast<std::uint8_t>(sample & 0xff);
    bytes[2 * i + 1] = static_cast<std::uint8_t>((sample >> 8) & 0xff);
  }
  return bytes;
}

void BM_ChunkLevel(benchmark::State& state) {
  const std::vector<std::uint8_t> pcm = speechLikePcm(10);
  std::size_t at = 0;
  long chunks = 0;
  const long before = benchAllocations.load();
  for (auto _ : state) {
    const std::span<const std::uint8_t> chunk(pcm.data() + at, kChunkBytes);
    benchmark::DoNotOptimize(pcmLevelDb(chunk));
    at = (at + kChunkBytes) % (pcm.size() - kChunkBytes);
    ++chunks;
  }
  state.counters["allocations_per_chunk"] =
      static_cast<double>(benchAllocations.load() - before) / static_cast<double>(std::max(1L, chunks));
}

void BM_ChunkSumBare(benchmark::State& state) {
  const std::vector<std::uint8_t> pcm = speechLikePcm(10);
  std::size_t at = 0;
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (std::size_t i = at; i + 1 < at + kChunkBytes; i += 2)
      sum += static_cast<std::int16_t>(pcm[i] | (pcm[i + 1] << 8));
    benchmark::DoNotOptimize(sum);
    at = (at + kChunkBytes) % (pcm.size() - kChunkBytes);
  }
}

// The capture a killed or stopped recording leaves: a WAV header and 60 min of PCM.
const fs::path& sixtyMinuteCapture() {
  static const fs::path path = [] {
    const fs::path wav = scratch() / "recording_bench.tmp.wav";
    const std::vector<std::uint8_t> minute = speechLikePcm(60);
    const std::uint32_t data = static_cast<std::uint32_t>(minute.size() * 60);
    std::ofstream out(wav, std::ios::binary);
    const auto u32 = [&out](std::uint32_t v) {
      for (int b = 0; b < 4; ++b) out.put(static_cast<char>((v >> (8 * b)) & 0xff));
    };
    const auto u16 = [&out](std::uint16_t v) {
      out.put(static_cast<char>(v & 0xff));
      out.put(static_cast<char>(v >> 8));
    };
    out << "RIFF";
    u32(36 + data);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(16000);
    u32(32000);
    u16(2);
    u16(16);
    out << "data";
    u32(data);
    for (int i = 0; i < 60; ++i)
      out.write(reinterpret_cast<const char*>(minute.data()), std::streamsize(minute.size()));
    return wav;
  }();
  return path;
}

void BM_FinalizeSixtyMinutes(benchmark::State& state) {
  const fs::path& wav = sixtyMinuteCapture();
  test::PluginHost host;
  host.registerPlugin(native_audio_encoder_plugin_register_with_registrar);
  platform::MethodChannelNativeAudioEncoder encoder(host.transport());
  double stall = 0;
  int gaps = 0;
  double growth = 0;
  for (auto _ : state) {
    const fs::path m4a = scratch() / "recording_bench.m4a";
    fs::remove(m4a);
    const long before = bench::peakResidentKib(true);
    bench::LoopStallProbe probe;
    bench::runLoopUntilReady(encoder.finalizePath(wav.string(), m4a.string()));
    stall = std::max(stall, probe.longestMs());
    gaps += probe.gapsOverAFrame();
    growth = std::max(growth, static_cast<double>(bench::peakResidentKib(false) - before) / 1024.0);
    if (!fs::exists(m4a)) state.SkipWithError("no M4A written");
  }
  state.counters["max_loop_stall_ms"] = stall;
  state.counters["gaps_over_16ms"] = gaps;
  state.counters["peak_growth_MiB"] = growth;
}

void BM_FfmpegSixtyMinutesBare(benchmark::State& state) {
  const fs::path& wav = sixtyMinuteCapture();
  const fs::path m4a = scratch() / "ffmpeg_bench.m4a";
  const std::string command =
      "ffmpeg -nostdin -y -loglevel error -i '" + wav.string() + "' -c:a aac -b:a 64k '" + m4a.string() + "'";
  for (auto _ : state) {
    gint status = -1;
    if (!g_spawn_command_line_sync(command.c_str(), nullptr, nullptr, &status, nullptr) || status != 0)
      state.SkipWithError("ffmpeg failed");
  }
}

// An encoder that keeps nothing and counts what it was handed.
class CountingEncoder final : public platform::NativeAudioEncoderPlatform {
 public:
  explicit CountingEncoder(std::uint64_t& bytes) : bytes_(bytes) {}
  platform::Future<void> start(const std::string&) override { return platform::Future<void>::ready(); }
  platform::Future<void> appendPcm(const std::vector<std::uint8_t>& chunk) override {
    bytes_ += chunk.size();
    return appended_;
  }
  platform::Future<void> flush() override { return platform::Future<void>::ready(); }
  platform::Future<void> pause() override { return platform::Future<void>::ready(); }
  platform::Future<void> resume() override { return platform::Future<void>::ready(); }
  platform::Future<void> resumePath(const std::string&) override { return platform::Future<void>::ready(); }
  platform::Future<void> finalizePath(const std::string&, const std::string&) override {
    return platform::Future<void>::ready();
  }
  platform::Future<void> finalizeWavOnly(const std::string&) override { return platform::Future<void>::ready(); }
  platform::Future<void> cancel() override { return platform::Future<void>::ready(); }

 private:
  std::uint64_t& bytes_;
  // One answer for every chunk, so that the encoder's side allocates nothing.
  platform::Future<void> appended_ = platform::Future<void>::ready();
};

void BM_SixtyMinutesVirtual(benchmark::State& state) {
  const fs::path& wav = sixtyMinuteCapture();
  constexpr std::int64_t kSeconds = 3600;
  for (auto _ : state) {
    platform::VirtualClock clock;
    platform::ScopedClock scoped(clock);
    clock.setAutoAdvance(false);
    std::uint64_t handedOn = 0;
    platform::NativeAudioEncoderPlatform::install(std::make_unique<CountingEncoder>(handedOn));
    installAudioRecorderFactory([wav] { return std::make_unique<WavFileRecorder>(wav); });
    VoiceRecordingServices services{scratch() / "voice_records",
                                    bench::runLoopUntilReady(platform::Preferences::open())};
    services.userId = [] { return platform::Future<std::optional<std::string>>::ready(std::nullopt); };
    services.signedIn = [] { return false; };
    auto notifier = std::make_unique<VoiceRecordingNotifier>(services);
    bench::runLoopUntilReady(notifier->recovered());
    bench::runLoopUntilReady(notifier->startRecording());
    const long allocationsBefore = benchAllocations.load();
    long plainSteps = 0;
    long plainAllocations = 0;
    const auto started = std::chrono::steady_clock::now();
    for (std::int64_t tenth = 0; tenth < kSeconds * 10; ++tenth) {
      const long stepBefore = benchAllocations.load();
      const std::int64_t secondsBefore = notifier->state().durationSec;
      clock.advance(std::chrono::milliseconds(100));
      while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
      if (notifier->state().durationSec == secondsBefore) {
        ++plainSteps;
        plainAllocations += benchAllocations.load() - stepBefore;
      }
    }
    const double wallUs = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count();
    const double chunks = static_cast<double>(handedOn) / kChunkBytes;
    state.counters["chunks_dropped"] = static_cast<double>(kSeconds * 10) - chunks;
    state.counters["us_per_chunk"] = wallUs / std::max(1.0, chunks);
    state.counters["allocations_per_chunk"] =
        static_cast<double>(benchAllocations.load() - allocationsBefore) / std::max(1.0, chunks);
    state.counters["allocations_per_chunk_between_ticks"] =
        static_cast<double>(plainAllocations) / static_cast<double>(std::max(1L, plainSteps));
    state.counters["duration_s"] = static_cast<double>(notifier->state().durationSec);
    bench::runLoopUntilReady(notifier->discard());
    notifier.reset();
    installAudioRecorderFactory({});
    platform::NativeAudioEncoderPlatform::install(nullptr);
  }
}

void BM_DraftWrite(benchmark::State& state) {
  platform::Preferences preferences = bench::runLoopUntilReady(platform::Preferences::open());
  VoiceRecordingDraft draft;
  draft.uuid = "0b7f6c1e-3f52-4d2e-9a57-1c6de0a1b2c3";
  draft.m4aPath = (scratch() / "recording_0b7f.m4a").string();
  draft.wavPath = (scratch() / "recording_0b7f.tmp.wav").string();
  draft.status = "recording";
  for (auto _ : state) {
    ++draft.durationAtLastTick;
    bench::runLoopUntilReady(preferences.setString(VoiceRecordingDraft::kKey, draft.toJsonText()));
  }
}

BENCHMARK(BM_ChunkLevel);
BENCHMARK(BM_ChunkSumBare);
BENCHMARK(BM_FinalizeSixtyMinutes)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_FfmpegSixtyMinutesBare)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_SixtyMinutesVirtual)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_DraftWrite)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace
}  // namespace tessarel

int main(int argc, char** argv) {
  // The draft goes to a preferences file of this run, never the user's.
  g_setenv("XDG_DATA_HOME", (tessarel::scratch() / "data").c_str(), TRUE);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  std::filesystem::remove_all(tessarel::scratch(), error);
  return 0;
}
