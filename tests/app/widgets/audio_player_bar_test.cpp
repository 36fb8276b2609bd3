/*
 * Drives the audio bar through a fake player in a real GTK window and reads the outcome back from
 * widgets found by name. A test builds a bar with a player factory, shows it in the fixture's
 * window and then plays the back end's part: it completes or fails the load, and reports playback
 * state. Two things are compared: what the bar displays, and the ordered list of commands the
 * player received. Main loop events are pumped after a load settles, before the widgets are read.
 * The time formatter is checked apart, without a window.
 */
#include "app/widgets/audio_player_bar.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/media/audio_playback_backend.h"
#include "tests/app/widgets/fake_audio_player.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/log_capture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using Milliseconds = platform::AudioPlayer::Milliseconds;
using platform::AudioProcessingState;

TEST(AudioPlayerTimeTest, PlayerTimesAreWholeMinutesAndSeconds) {
  // Times are cut to whole seconds, not rounded: 59,900 ms is 00:59. There is no hours field, so
  // 3,723,000 ms is 3,723 s, or 62 x 60 + 3, and reads 62:03. An absent time and a negative one
  // both give dashes.
  const std::vector<std::pair<std::optional<Milliseconds>, std::string>> cases = {
      {Milliseconds(0), "00:00"},       {Milliseconds(59'900), "00:59"},    {Milliseconds(60'000), "01:00"},
      {Milliseconds(600'000), "10:00"}, {Milliseconds(3'723'000), "62:03"}, {std::nullopt, "--:--"},
      {Milliseconds(-1), "--:--"}};
  for (const auto& [time, text] : cases) EXPECT_EQ(formatPlayerTime(time), text) << text;
}

class AudioPlayerBarTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    window_.hide();
    if (window_.get_child()) window_.remove();
  }

  void show(Gtk::Widget& bar) {
    window_.add(bar);
    window_.set_default_size(500, 120);
    window_.show_all();
    test::pumpEvents();
  }

  // A missing label and an empty one both give an empty string, so compare with non-empty text to
  // prove that the label exists.
  std::string textOf(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(test::findWidgetByName(window_, name));
    return label ? std::string(label->get_text()) : std::string();
  }
  // Needs a shown bar whose slider exists under this name, since the cast result is dereferenced
  // directly; play() below has the same precondition.
  Gtk::Scale& slider() {
    return *dynamic_cast<Gtk::Scale*>(test::findWidgetByName(window_, "audio_player_bar_slider"));
  }
  Gtk::Button& play() { return *dynamic_cast<Gtk::Button*>(test::findWidgetByName(window_, "audio_player_bar_play")); }

  // Must stay declared before window_: members are initialised in declaration order, and GTK has
  // to be up before a Gtk::Window is constructed.
  bool gtk_ = test::ensureGtk();
  Gtk::Window window_;
  // Not owned here. The factory hands the player to the bar as a unique_ptr, so this pointer must
  // not be used once the bar is gone.
  test::FakeAudioPlayer* player_ = nullptr;
};

TEST_F(AudioPlayerBarTest, LoadingThenControlsWithADisabledSliderUntilTheDurationIsKnown) {
  AudioPlayerBar bar("/home/u/rec.m4a", test::factoryOf(player_));
  show(bar);
  ASSERT_NE(player_, nullptr);
  EXPECT_EQ(player_->calls, std::vector<std::string>{"file /home/u/rec.m4a"});
  EXPECT_TRUE(bar.isLoading());
  EXPECT_TRUE(test::findWidgetByName(window_, "audio_player_bar_loading")->get_mapped());
  player_->load.complete();
  test::pumpEvents();
  // Ready but without a duration: the slider has no range to offer yet, so it stays insensitive at
  // 0.
  player_->report(AudioProcessingState::ready, false, Milliseconds(0), std::nullopt);
  EXPECT_FALSE(bar.isLoading());
  EXPECT_EQ(textOf("audio_player_bar_position"), "00:00");
  EXPECT_EQ(textOf("audio_player_bar_duration"), "--:--");
  EXPECT_FALSE(slider().get_sensitive());
  EXPECT_EQ(slider().get_value(), 0);
  EXPECT_EQ(bar.playIcon(), "media-playback-start-symbolic");

  player_->report(AudioProcessingState::ready, true, Milliseconds(59'900), Milliseconds(600'000));
  EXPECT_EQ(textOf("audio_player_bar_position"), "00:59");
  EXPECT_EQ(textOf("audio_player_bar_duration"), "10:00");
  EXPECT_TRUE(slider().get_sensitive());
  EXPECT_EQ(slider().get_value(), 59'900);
  EXPECT_EQ(bar.playIcon(), "media-playback-pause-symbolic");
  // The report above moved the slider to 59,900. Had that change been taken for a user's drag, a
  // seek would have joined the initial file command.
  EXPECT_EQ(player_->calls.size(), 1u) << "following the player seeks nothing";
  // A change made on the slider itself does seek, with the fraction of a millisecond dropped.
  slider().set_value(120'000.7);
  EXPECT_EQ(player_->calls.back(), "seek 120000");
  play().clicked();
  EXPECT_EQ(player_->calls.back(), "pause");

  // Buffering outranks the playing flag: although the flag is true, neither the play nor the pause
  // icon is shown.
  player_->report(AudioProcessingState::buffering, true, Milliseconds(1000), Milliseconds(600'000));
  EXPECT_EQ(bar.playIcon(), "");
  (void)test::saveScreenshot(window_, "audio_player_bar_500.png");
}

TEST_F(AudioPlayerBarTest, AtTheEndTheReplayButtonPlaysAgainFromTheStart) {
  // The upper-case scheme must still be recognised as a URL and passed on unchanged, not opened as
  // a file path.
  AudioPlayerBar bar("HTTPS://example.test/rec.wav", test::factoryOf(player_));
  show(bar);
  EXPECT_EQ(player_->calls, std::vector<std::string>{"url HTTPS://example.test/rec.wav"});
  player_->load.complete();
  test::pumpEvents();
  player_->report(AudioProcessingState::completed, false, Milliseconds(5000), Milliseconds(5000));
  EXPECT_EQ(bar.playIcon(), "view-refresh-symbolic");
  play().clicked();
  // The order matters: the position goes back to 0 before playback is asked for.
  EXPECT_EQ(player_->calls, (std::vector<std::string>{"url HTTPS://example.test/rec.wav", "seek 0", "play"}));
}

TEST_F(AudioPlayerBarTest, AFailedLoadOrNoBackEndShowsWhyAndNoControls) {
  AudioPlayerBar failing("https://unreachable.test/a.mp3", test::factoryOf(player_));
  show(failing);
  player_->load.completeError(std::make_exception_ptr(std::runtime_error("loading failed")));
  test::pumpEvents();
  EXPECT_EQ(textOf("audio_player_bar_error_text"), "Failed to load audio: loading failed");
  EXPECT_FALSE(test::findWidgetByName(window_, "audio_player_bar_controls")->get_mapped());
  // The window holds a single child, so the first bar has to leave before the second can be added.
  window_.remove();

  // A factory that throws leaves the bar without any player. The user sees a fixed sentence, not
  // the exception's own text.
  AudioPlayerBar unavailable("/tmp/a.wav", []() -> std::unique_ptr<platform::AudioPlayer> {
    throw platform::AudioPlaybackUnavailable("no libmpv");
  });
  show(unavailable);
  test::pumpEvents();
  EXPECT_EQ(unavailable.error(), "Audio playback is not supported on this platform.");
}

TEST_F(AudioPlayerBarTest, ABarDestroyedWhileLoadingChangesNothingLater) {
  test::LogCapture::install();
  const std::size_t before = test::LogCapture::lines().size();
  auto bar = std::make_unique<AudioPlayerBar>("/tmp/a.wav", test::factoryOf(player_));
  show(*bar);
  // Copied out while the player still exists, so that the load can be completed after the bar and
  // its player are destroyed.
  platform::Completer<void> load = player_->load;
  window_.remove();
  bar.reset();
  load.complete();
  test::pumpEvents();
  EXPECT_EQ(test::LogCapture::toolkitComplaints(before), 0) << "nothing of the bar that went was touched";
}

}  // namespace
}  // namespace tessarel
