#pragma once

#include <gtkmm/eventbox.h>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "shared/src/models/geometry_2d.h"
#include "shared/src/widgets/chat/state/speech_input_rules.h"

namespace Gtk {
class Box;
class Label;
class Overlay;
}  // namespace Gtk

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// The composer's hold-to-talk bar ("chat_speech_input"): "Hold to talk" (faded while disabled), or "Speech
// unavailable" while the speech service has no transcription client. A long press records: the window's top overlay,
// above the floating chat panel and everything else of the window after every layout, dims the window and shows the
// level meter, the clock and the "Cancel" and "Send" zones ("chat_speech_overlay"); releasing over the left
// half of the bottom 100 px throws the recording away, anywhere else hands the final transcript to `onResult`. A
// failed start shows "Mic error: " and its message through `onError`. Main loop only; what it starts ends with it.
class SpeechInputButton : public Gtk::EventBox {
 public:
  SpeechInputButton(platform::ProviderContainer& container, bool enabled, std::function<void(std::string)> onResult,
                    std::function<void(std::string)> onError);
  ~SpeechInputButton() override;

  // The gesture's steps, in window coordinates.
  void beginPress();
  void movePointer(Point2D pointer);
  void endPress();

  [[nodiscard]] bool recording() const { return recording_; }
  [[nodiscard]] bool inCancelZone() const { return inCancelZone_; }
  [[nodiscard]] int elapsedSeconds() const { return elapsed_; }
  [[nodiscard]] Gtk::Widget* overlay() const { return overlayContent_; }

 protected:
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  static platform::Future<void> starting(SpeechInputButton* self, platform::CancellationToken alive);
  static platform::Future<void> finishing(SpeechInputButton* self, platform::CancellationToken alive, bool cancel);
  void apply();
  void showOverlay();
  void removeOverlay();
  void refreshOverlay();
  void stopKeepingOnTop();
  [[nodiscard]] bool configured() const;

  platform::ProviderContainer& container_;
  bool enabled_;
  std::function<void(std::string)> onResult_;
  std::function<void(std::string)> onError_;
  Gtk::Label* label_ = nullptr;
  Glib::RefPtr<Gtk::GestureLongPress> press_;
  bool pressing_ = false;
  bool recording_ = false;
  bool inCancelZone_ = false;
  int elapsed_ = 0;
  std::array<double, kSpeechLevelCount> levels_{};
  std::mt19937 random_{std::random_device{}()};
  Gtk::Overlay* host_ = nullptr;
  Gtk::Widget* overlayContent_ = nullptr;
  // The frame clock whose every layout puts the overlay back on top, and the handler doing it.
  GdkFrameClock* layoutClock_ = nullptr;
  gulong layoutHandler_ = 0;
  platform::Timer clock_;
  platform::Timer meter_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
