/*
 * Shows one audio source as a stack of a loading row, an error row and the controls, and drives a
 * single player from them. The constructor spawns initPlayer, which makes the player and awaits
 * its load; a failure switches the stack to the error row, a success hands over to showPlayer.
 * After that, player changes and button presses end in showPlayer, which redraws the controls from
 * what the player reports at that moment. isLoading_ and error_ hold that redraw back, and
 * settingSlider_ keeps its slider moves from returning as seeks.
 */
#include "app/widgets/audio_player_bar.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/media/audio_playback_backend.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/utils/external_url_rule.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {
namespace {

using Milliseconds = platform::AudioPlayer::Milliseconds;

// A plain path has none of these schemes, and neither has a "file:" address, so both go to
// loadFile.
bool loadsAsUrl(const std::string& source) {
  const std::string scheme = uriSchemeOf(source);
  return scheme == "http" || scheme == "https" || scheme == "data";
}

}  // namespace

std::string formatPlayerTime(std::optional<Milliseconds> time) {
  if (!time || time->count() < 0) return "--:--";
  // Integer division drops the fraction: 59,900 ms counts as 59 s, so the text never runs ahead of
  // the playback.
  return formatMinutesSeconds(time->count() / 1000);
}

AudioPlayerBar::AudioPlayerBar(std::string source, AudioPlayerFactory makePlayer)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      makePlayer_(makePlayer ? std::move(makePlayer) : AudioPlayerFactory(&platform::createMpvAudioPlayer)) {
  set_name("audio_player_bar");
  get_style_context()->add_class("frame");
  property_margin() = 8;
  pack_start(content_, Gtk::PACK_SHRINK);

  loadingRow_.set_name("audio_player_bar_loading");
  loadingRow_.property_margin() = 12;
  loadingSpinner_.start();
  loadingRow_.pack_start(loadingSpinner_, Gtk::PACK_SHRINK);
  loadingRow_.pack_start(loadingText_, Gtk::PACK_SHRINK);
  content_.add(loadingRow_, "loading");

  errorRow_.set_name("audio_player_bar_error");
  errorRow_.property_margin() = 12;
  errorIcon_.set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_BUTTON);
  errorText_.set_name("audio_player_bar_error_text");
  errorText_.get_style_context()->add_class("error");
  errorText_.set_line_wrap(true);
  // A failure names the source, a URL without spaces: it breaks anywhere rather than widening the bar.
  errorText_.set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  errorRow_.pack_start(errorIcon_, Gtk::PACK_SHRINK);
  errorRow_.pack_start(errorText_, Gtk::PACK_SHRINK);
  content_.add(errorRow_, "error");

  controls_.set_name("audio_player_bar_controls");
  controls_.property_margin() = 8;
  play_.set_name("audio_player_bar_play");
  play_.set_relief(Gtk::RELIEF_NONE);
  play_.add(playImage_);
  play_.signal_clicked().connect([this] { pressed(); });
  playSlot_.add(play_, "button");
  playSlot_.add(playSpinner_, "spinner");
  position_.set_name("audio_player_bar_position");
  position_.get_style_context()->add_class("numeric");
  duration_.set_name("audio_player_bar_duration");
  duration_.get_style_context()->add_class("numeric");
  slider_.set_name("audio_player_bar_slider");
  slider_.set_draw_value(false);
  slider_.signal_value_changed().connect([this] { seekTo(); });
  controls_.pack_start(playSlot_, Gtk::PACK_SHRINK);
  controls_.pack_start(position_, Gtk::PACK_SHRINK);
  controls_.pack_start(slider_, Gtk::PACK_EXPAND_WIDGET);
  controls_.pack_start(duration_, Gtk::PACK_SHRINK);
  content_.add(controls_, "controls");

  show_all();
  content_.set_visible_child("loading");
  // Spawned last, so that the rows and handlers are in place whatever initPlayer reaches first.
  platform::spawn(scope_, initPlayer(this, scope_.token(), std::move(source)));
}

AudioPlayerBar::~AudioPlayerBar() {
  // Cancelling comes first, so that a load still pending returns without touching the bar. The
  // callback is cleared before the player goes, so that no change reported during its teardown
  // reaches showPlayer.
  scope_.cancel();
  if (player_) player_->setOnChanged(nullptr);
  player_.reset();
}

// Static, with the token held by value in the coroutine: after the await the bar may be gone, so
// the token is read before anything behind self.
platform::Future<void> AudioPlayerBar::initPlayer(AudioPlayerBar* self, platform::CancellationToken token,
                                                  std::string source) {
  // Making the player and loading it share one inner coroutine, so that a throw from the factory
  // and a failed load arrive in the same future. The lambda takes parameters instead of captures,
  // because captures would die with the temporary lambda while the coroutine is suspended.
  platform::Future<void> attempt = [](AudioPlayerBar* self, std::string source) -> platform::Future<void> {
    self->player_ = self->makePlayer_();
    self->player_->setOnChanged([self] { self->showPlayer(); });
    platform::Future<void> loading =
        loadsAsUrl(source) ? self->player_->loadUrl(source) : self->player_->loadFile(source);
    co_await loading;
  }(self, std::move(source));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (token.isCancelled() || platform::isCancellation(failure)) co_return;
  // Cleared on success and failure alike; showPlayer returns early while it is set.
  self->isLoading_ = false;
  if (failure) {
    // Rethrown only to sort the failure by its type.
    try {
      std::rethrow_exception(failure);
    } catch (const platform::AudioPlaybackUnavailable&) {
      self->error_ = "Audio playback is not supported on this platform.";
    } catch (...) {
      self->error_ = "Failed to load audio: " + describeException(failure).text;
    }
    self->errorText_.set_text(*self->error_);
    self->content_.set_visible_child("error");
    co_return;
  }
  self->showPlayer();
}

std::string AudioPlayerBar::playIcon() const { return icon_; }

void AudioPlayerBar::showPlayer() {
  // The player's callback can fire during the load, and the player stays in place after a failed
  // one; without this check the controls would cover the loading or error row.
  if (isLoading_ || error_ || !player_) return;
  content_.set_visible_child("controls");
  const platform::AudioProcessingState state = player_->processingState();
  if (state == platform::AudioProcessingState::loading || state == platform::AudioProcessingState::buffering) {
    playSpinner_.start();
    playSlot_.set_visible_child("spinner");
    icon_.clear();
  } else {
    playSpinner_.stop();
    playSlot_.set_visible_child("button");
    // The end is tested before playing(), so a player that still reports playing there shows the
    // replay icon.
    icon_ = state == platform::AudioProcessingState::completed ? "view-refresh-symbolic"
            : player_->playing()                               ? "media-playback-pause-symbolic"
                                                               : "media-playback-start-symbolic";
    playImage_.set_from_icon_name(icon_, Gtk::ICON_SIZE_BUTTON);
  }
  position_.set_text(formatPlayerTime(player_->position()));
  const std::optional<Milliseconds> duration = player_->duration();
  duration_.set_text(formatPlayerTime(duration));
  // Setting the range or value emits value-changed at once, which would call seekTo and seek the
  // player on each redraw.
  settingSlider_ = true;
  if (duration && duration->count() > 0) {
    slider_.set_range(0, static_cast<double>(duration->count()));
    // The position may overshoot the duration: 60,100 ms of 60,000 ms puts the slider at 60,000.
    slider_.set_value(
        std::clamp(static_cast<double>(player_->position().count()), 0.0, static_cast<double>(duration->count())));
    slider_.set_sensitive(true);
  } else {
    // A duration of zero lands here too: its label reads "00:00", yet the slider stays disabled.
    slider_.set_range(0, 1);
    slider_.set_value(0);
    slider_.set_sensitive(false);
  }
  settingSlider_ = false;
}

void AudioPlayerBar::pressed() {
  if (!player_) return;
  if (player_->processingState() == platform::AudioProcessingState::completed) {
    // The seek precedes play, so that the replay starts from the beginning and not at the end.
    player_->seek(Milliseconds(0));
    player_->play();
  } else if (player_->playing()) {
    player_->pause();
  } else {
    player_->play();
  }
  showPlayer();
}

void AudioPlayerBar::seekTo() {
  if (settingSlider_ || !player_) return;
  // The slider's range is in milliseconds, so its value needs no scaling; 12,345.6 seeks to
  // 12,345.
  player_->seek(Milliseconds(static_cast<long long>(slider_.get_value())));
}

}  // namespace tessarel
