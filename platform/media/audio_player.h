#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"

namespace tessarel::platform {

enum class AudioProcessingState { idle, loading, buffering, ready, completed };

// One audio source played for a view. Main loop only; `onChanged` runs on the main loop whenever the playing flag,
// the processing state, the position or the duration changed, never after the player is destroyed.
class AudioPlayer {
 public:
  using Milliseconds = std::chrono::milliseconds;

  virtual ~AudioPlayer() = default;

  // Completes once the source is loaded (paused at its start); fails with the back end's reason.
  [[nodiscard]] virtual Future<void> loadUrl(std::string url) = 0;
  [[nodiscard]] virtual Future<void> loadFile(std::string path) = 0;
  virtual void play() = 0;
  virtual void pause() = 0;
  virtual void seek(Milliseconds position) = 0;

  [[nodiscard]] virtual bool playing() const = 0;
  [[nodiscard]] virtual AudioProcessingState processingState() const = 0;
  [[nodiscard]] virtual Milliseconds position() const = 0;
  // None until the source is loaded.
  [[nodiscard]] virtual std::optional<Milliseconds> duration() const = 0;

  void setOnChanged(std::function<void()> onChanged) { onChanged_ = std::move(onChanged); }

 protected:
  void changed() {
    if (onChanged_) onChanged_();
  }

 private:
  std::function<void()> onChanged_;
};

// A player on libmpv (AudioPlaybackBackend): no video, audio to the system's output. Throws AudioPlaybackUnavailable
// when the library cannot be opened, std::runtime_error when mpv cannot start. Destroying it stops playback and
// fails a load under way with CancelledError.
[[nodiscard]] std::unique_ptr<AudioPlayer> createMpvAudioPlayer();

}  // namespace tessarel::platform
