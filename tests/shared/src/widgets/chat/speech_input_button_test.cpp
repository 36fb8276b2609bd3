/*
 * Tests the hold-to-talk button by calling beginPress(), movePointer() and endPress() directly and
 * watching the labels, the recording overlay and the two callbacks. FakeSpeechRecognition stands
 * behind speechRecognitionServiceProvider and decides whether the microphone opens at once, fails,
 * or stays pending until the test completes it. A virtual clock drives the recording time. What
 * the button sends or reports is gathered in sent_ and errors_, which outlive the button, so a
 * test can still read them after deleting it.
 */
#include "shared/src/widgets/chat/speech_input_button.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::speech_input_button_test {
namespace {

// A recognizer that hears what the test says, and opens the microphone when the test lets it.
class FakeSpeechRecognition final : public SpeechRecognitionService {
 public:
  [[nodiscard]] bool configured() const override { return true; }
  // The call is counted before its outcome is chosen, and an error takes precedence over a hold.
  // With neither set, listening starts at once.
  [[nodiscard]] platform::Future<void> startListening() override {
    ++starts;
    if (error) return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error(*error)));
    if (hold) return opening.future();
    return platform::Future<void>::ready();
  }
  [[nodiscard]] platform::Future<std::vector<TranscriptSegment>> stopListening() override {
    ++stops;
    return platform::Future<std::vector<TranscriptSegment>>::ready(heard);
  }

  // The first segment is an unfinished guess at the second. Joining just the final ones gives
  // "Price the roof"; taking the partial one too would repeat "Price the".
  std::vector<TranscriptSegment> heard = {
      {.text = "Price the", .isPartial = true}, {.text = "Price the"}, {.text = "roof"}};
  std::optional<std::string> error;
  bool hold = false;
  // With hold set, the future from startListening() stays pending until a test completes this,
  // which leaves room to release or delete the button in between.
  platform::Completer<void> opening;
  int starts = 0;
  int stops = 0;
};

class SpeechInputButtonTest : public testing::Test, protected test::GtkFirst {
 protected:
  // scoped_ takes clock_, so clock_ has to be declared first: members are built in declaration
  // order, whatever the order of this list.
  SpeechInputButtonTest() : clock_(1'800'000'000'000), scoped_(clock_) {}
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
    // Time then moves just by clock_.advance(), which lets a test expect an exact reading such as
    // "01:15".
    clock_.setAutoAdvance(false);
    overlay_.add(page_);
    window_.add(overlay_);
    window_.set_default_size(1280, 800);
    window_.show_all();
    test::pumpEvents();
  }
  // The fake service is set before the button is made. With fake false the provider keeps its
  // default, which is how a test gets the button without a transcription client.
  SpeechInputButton& place(bool enabled = true, bool fake = true) {
    if (fake) container_.notifier(speechRecognitionServiceProvider).set(speech_);
    button_ = Gtk::make_managed<SpeechInputButton>(
        container_, enabled, [this](std::string text) { sent_.push_back(std::move(text)); },
        [this](std::string text) { errors_.push_back(std::move(text)); });
    page_.pack_end(*button_, false, false);
    page_.show_all();
    (void)test::waitForPaintedFrame(window_);
    test::pumpEvents();
    return *button_;
  }
  // A missing label comes back as a text with its name in it, so a failed comparison says which
  // widget was absent and no null pointer is followed.
  std::string text(const char* name) {
    auto* label = test::findWidgetAs<Gtk::Label>(window_, name);
    return label ? std::string(label->get_text()) : std::string("(missing ") + name + ")";
  }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  platform::ProviderContainer container_;
  std::shared_ptr<FakeSpeechRecognition> speech_ = std::make_shared<FakeSpeechRecognition>();
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL};
  SpeechInputButton* button_ = nullptr;
  std::vector<std::string> sent_;
  std::vector<std::string> errors_;
};

TEST_F(SpeechInputButtonTest, WithoutATranscriptionClientItIsUnavailableAndDisabledItFades) {
  SpeechInputButton& standIn = place(true, false);
  EXPECT_EQ(text("chat_speech_label"), "Speech unavailable");
  standIn.beginPress();
  test::pumpEvents();
  EXPECT_FALSE(standIn.recording());
  // The first button has to leave the window before the second is placed, because both carry a
  // label named "chat_speech_label" and the lookup goes by name.
  page_.remove(standIn);
  delete &standIn;
  SpeechInputButton& faded = place(false);
  EXPECT_EQ(text("chat_speech_label"), "Hold to talk");
  EXPECT_NEAR(faded.get_opacity(), 0.5, 0.01);
}

TEST_F(SpeechInputButtonTest, HoldingRecordsWithTheClockAndReleasingSendsTheFinalWords) {
  SpeechInputButton& button = place();
  button.beginPress();
  test::pumpEvents();
  ASSERT_TRUE(button.recording());
  ASSERT_NE(test::findWidgetByName(window_, "chat_speech_overlay"), nullptr);
  // 75 seconds are one minute and 15 seconds, hence "01:15" in the check below.
  clock_.advance(std::chrono::seconds(75));
  test::pumpEvents();
  EXPECT_EQ(text("chat_speech_clock"), "01:15");
  EXPECT_EQ(text("chat_speech_release"), "Release to send");
  // Moving to x 100 enters the cancel zone and changes the hint while recording goes on. Moving to
  // x 900 further down leaves it again, so the release that follows sends.
  button.movePointer({100, 780});
  EXPECT_EQ(text("chat_speech_release"), "Release to cancel");
  // The theme is applied for the screenshot, and a painted frame is awaited so that the picture
  // shows it.
  ThemeStyleProvider styles(Gdk::Screen::get_default());
  styles.apply({});
  (void)test::waitForPaintedFrame(window_);
  test::pumpEvents();
  static_cast<void>(test::saveScreenshot(window_, "chat_speech_recording"));
  button.movePointer({900, 780});
  EXPECT_FALSE(button.inCancelZone());
  button.endPress();
  test::pumpEvents();
  EXPECT_FALSE(button.recording());
  EXPECT_EQ(test::findWidgetByName(window_, "chat_speech_overlay"), nullptr);
  EXPECT_EQ(sent_, (std::vector<std::string>{"Price the roof"}));
}

TEST_F(SpeechInputButtonTest, ReleasingOverCancelOrLiftingEarlySendsNothing) {
  SpeechInputButton& button = place();
  button.beginPress();
  test::pumpEvents();
  button.movePointer({640, 700});
  button.endPress();
  test::pumpEvents();
  EXPECT_EQ(speech_->stops, 1) << "the recording is stopped when cancelled too";
  EXPECT_TRUE(sent_.empty());

  // Press and release both happen while the microphone is still opening. When it opens after that,
  // the button has to stop it straight away: stops goes from 1 to 2, no overlay appears and
  // nothing is sent.
  speech_->hold = true;
  button.beginPress();
  button.endPress();
  speech_->opening.complete();
  test::pumpEvents();
  EXPECT_FALSE(button.recording());
  EXPECT_EQ(test::findWidgetByName(window_, "chat_speech_overlay"), nullptr) << "a lift before listening";
  EXPECT_EQ(speech_->stops, 2);
  EXPECT_TRUE(sent_.empty());
}

TEST_F(SpeechInputButtonTest, AMicErrorIsShownAndAButtonGoneMidStartDoesNothingMore) {
  speech_->error = "Microphone permission not granted";
  SpeechInputButton& button = place();
  button.beginPress();
  test::pumpEvents();
  EXPECT_EQ(errors_, (std::vector<std::string>{"Mic error: Microphone permission not granted"}));

  // The second half needs a start that neither fails nor finishes, so the error is cleared and the
  // hold set.
  speech_->error.reset();
  speech_->hold = true;
  button.beginPress();
  // The button is destroyed with its start still pending. Completing that start afterwards must
  // not reach the freed widget. The reference is dangling from here on, so the checks go through
  // the window and the fixture's lists; the one error counted is from the first half.
  page_.remove(button);
  delete &button;
  speech_->opening.complete();
  test::pumpEvents();
  EXPECT_EQ(test::findWidgetByName(window_, "chat_speech_overlay"), nullptr);
  EXPECT_EQ(errors_.size(), 1U);
  EXPECT_TRUE(sent_.empty());
}

}  // namespace
}  // namespace tessarel::speech_input_button_test
