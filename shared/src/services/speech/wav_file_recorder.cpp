/*
 * Feeds the contents of a WAV file into a stream on a timer. A start creates a fresh playback
 * object, reads the file on a worker, checks its format and then sends one slice per tick until
 * the data runs out. The recorder and the start in progress share that object, while the timer
 * callback refers to it only weakly. Stopping, disposing or starting again ends the playback, and
 * a start still waiting for its file then finds the stream closed and sets no timer.
 */
#include "shared/src/services/speech/wav_file_recorder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "platform/async/clock.h"
#include "platform/async/worker.h"
#include "platform/json/format_error.h"
#include "shared/src/services/speech/wav_audio.h"

namespace tessarel {

struct WavFileRecorder::Playback {
  PcmChunk data;
  std::size_t position = 0;
  std::size_t chunkBytes = 0;
  platform::StreamController<PcmChunk> chunks;
  platform::Timer timer;

  // May run twice for one playback: when the data runs out, and again on a later stop, because the
  // recorder still holds the object.
  void end() {
    timer.cancel();
    chunks.close();
  }
};

namespace {

PcmChunk readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::system_error(errno, std::generic_category(), "Cannot read \"" + path.string() + "\"");
  return PcmChunk(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

platform::Future<platform::Stream<PcmChunk>> play(std::filesystem::path file, std::chrono::milliseconds chunkLength,
                                                  AudioCaptureConfig config,
                                                  std::shared_ptr<WavFileRecorder::Playback> playback) {
  platform::Future<PcmChunk> reading = platform::runOnWorker(&readFile, std::move(file));
  // A failed read on the worker is rethrown here and so fails the start.
  const PcmChunk bytes = co_await reading;
  WavPcm wav = readWavPcm(bytes);
  if (wav.formatTag != 1 || wav.bitsPerSample != 16 || wav.channels != config.channels ||
      wav.sampleRate != config.sampleRate) {
    throw FormatError("The WAV file is not 16-bit PCM of the capture's rate and channels");
  }
  // Stopped while the file was read: the stream has ended already.
  if (playback->chunks.isClosed()) co_return playback->chunks.stream();
  playback->data = std::move(wav.data);
  if (playback->data.empty()) {
    playback->end();
    co_return playback->chunks.stream();
  }
  // At 16000 Hz and 100 ms this is 16000 * 2 * 100 / 1000 = 3200 bytes. The minimum of one sample
  // keeps the position moving when a very short interval divides down to 0; otherwise the timer
  // would never reach the end.
  playback->chunkBytes =
      std::max<std::size_t>(2, static_cast<std::size_t>(config.sampleRate) * 2 * chunkLength.count() / 1000);
  // The playback owns the timer, so a callback that owned the playback could keep both alive after
  // the recorder has let go.
  std::weak_ptr<WavFileRecorder::Playback> weak = playback;
  playback->timer = platform::Clock::current().periodic(chunkLength, [weak] {
    auto held = weak.lock();
    if (!held) return;
    // With 3200-byte slices, 7000 bytes go out as 3200, 3200 and 600.
    const std::size_t count = std::min(held->chunkBytes, held->data.size() - held->position);
    const auto from = held->data.begin() + static_cast<std::ptrdiff_t>(held->position);
    held->chunks.add(PcmChunk(from, from + static_cast<std::ptrdiff_t>(count)));
    held->position += count;
    if (held->position >= held->data.size()) held->end();
  });
  co_return playback->chunks.stream();
}

}  // namespace

WavFileRecorder::WavFileRecorder(std::filesystem::path file, std::chrono::milliseconds chunkLength)
    : file_(std::move(file)), chunkLength_(chunkLength) {}

WavFileRecorder::~WavFileRecorder() { dispose(); }

platform::Future<bool> WavFileRecorder::hasPermission() { return platform::Future<bool>::ready(true); }

platform::Future<platform::Stream<PcmChunk>> WavFileRecorder::startStream(AudioCaptureConfig config) {
  if (playback_) playback_->end();
  playback_ = std::make_shared<Playback>();
  // The coroutine gets copies and its own share of the playback, so it does not need the recorder
  // while the file is being read.
  return play(file_, chunkLength_, config, playback_);
}

platform::Future<void> WavFileRecorder::stop() {
  if (playback_) playback_->end();
  playback_.reset();
  return platform::Future<void>::ready();
}

void WavFileRecorder::dispose() {
  if (playback_) playback_->end();
  playback_.reset();
}

}  // namespace tessarel
