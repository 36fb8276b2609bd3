#pragma once

// An audio player the test drives: it records what the bar asks and reports what the test sets.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/audio_player_bar.h"
#include "platform/async/future.h"
#include "platform/media/audio_player.h"

namespace tessarel::test {

class FakeAudioPlayer : public platform::AudioPlayer {
 public:
  // What the bar asked, in order: "url <source>", "file <source>", "play", "pause", "seek <ms>".
  std::vector<std::string> calls;
  platform::Completer<void> load;

  platform::Future<void> loadUrl(std::string url) override { return loaded("url " + url); }
  platform::Future<void> loadFile(std::string path) override { return loaded("file " + path); }
  void play() override {
    calls.push_back("play");
    playing_ = true;
  }
  void pause() override {
    calls.push_back("pause");
    playing_ = false;
  }
  void seek(Milliseconds position) override {
    calls.push_back("seek " + std::to_string(position.count()));
    position_ = position;
  }
  bool playing() const override { return playing_; }
  platform::AudioProcessingState processingState() const override { return state_; }
  Milliseconds position() const override { return position_; }
  std::optional<Milliseconds> duration() const override { return duration_; }

  void report(platform::AudioProcessingState state, bool playing, Milliseconds position,
              std::optional<Milliseconds> duration) {
    state_ = state;
    playing_ = playing;
    position_ = position;
    duration_ = duration;
    changed();
  }

 private:
  platform::Future<void> loaded(std::string call) {
    calls.push_back(std::move(call));
    return load.future();
  }

  bool playing_ = false;
  platform::AudioProcessingState state_ = platform::AudioProcessingState::loading;
  Milliseconds position_{0};
  std::optional<Milliseconds> duration_;
};

// A factory that hands out `player` once; the bar owns it from then on.
inline AudioPlayerFactory factoryOf(FakeAudioPlayer*& player) {
  return [&player]() -> std::unique_ptr<platform::AudioPlayer> {
    auto made = std::make_unique<FakeAudioPlayer>();
    player = made.get();
    return made;
  };
}

}  // namespace tessarel::test
