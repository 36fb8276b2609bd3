#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/media/audio_player.h"

namespace tessarel {

// A player's time: "--:--" without a duration, else whole minutes (uncapped) and seconds: 59.9 s "00:59", 600 s
// "10:00", 3723 s "62:03".
[[nodiscard]] std::string formatPlayerTime(std::optional<platform::AudioPlayer::Milliseconds> time);

// Makes the player a bar drives; throws platform::AudioPlaybackUnavailable when there is no playback back end.
using AudioPlayerFactory = std::function<std::unique_ptr<platform::AudioPlayer>()>;

// Plays one source inside a card: "Loading audio..." while it loads, then the play button (a spinner while loading or
// buffering; replay at the end, which plays again from 00:00), the position, the seek slider (disabled with value 0
// until the duration is known) and the duration ("--:--" until known). An http, https or data source (scheme in any
// case) loads as a URL, anything else as a file path. A failed load shows "Failed to load audio: ..." or, without a
// back end, "Audio playback is not supported on this platform."; nothing is logged. The source is read once.
// Main loop only; destroying the bar releases its player and ends its load.
//
// Widget names: "audio_player_bar", "audio_player_bar_loading", "audio_player_bar_error",
// "audio_player_bar_error_text", "audio_player_bar_controls", "audio_player_bar_play",
// "audio_player_bar_position", "audio_player_bar_slider", "audio_player_bar_duration".
class AudioPlayerBar : public Gtk::Box {
 public:
  // None makes the libmpv player.
  explicit AudioPlayerBar(std::string source, AudioPlayerFactory makePlayer = nullptr);
  ~AudioPlayerBar() override;

  [[nodiscard]] bool isLoading() const { return isLoading_; }
  [[nodiscard]] const std::optional<std::string>& error() const { return error_; }
  // The play button's icon now ("media-playback-start-symbolic", "media-playback-pause-symbolic",
  // "view-refresh-symbolic"), empty while the spinner stands in its place.
  [[nodiscard]] std::string playIcon() const;

 private:
  static platform::Future<void> initPlayer(AudioPlayerBar* self, platform::CancellationToken token, std::string source);
  void showPlayer();
  void pressed();
  void seekTo();

  std::unique_ptr<platform::AudioPlayer> player_;
  AudioPlayerFactory makePlayer_;
  bool isLoading_ = true;
  std::optional<std::string> error_;
  Gtk::Stack content_;
  Gtk::Box loadingRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Spinner loadingSpinner_;
  Gtk::Label loadingText_{"Loading audio..."};
  Gtk::Box errorRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Image errorIcon_;
  Gtk::Label errorText_;
  Gtk::Box controls_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Stack playSlot_;
  Gtk::Button play_;
  Gtk::Image playImage_;
  Gtk::Spinner playSpinner_;
  Gtk::Label position_;
  Gtk::Scale slider_{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Label duration_;
  std::string icon_;
  bool settingSlider_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
