#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/spinner.h>
#include <gtkmm/switch.h>

#include <memory>
#include <optional>
#include <string>

#include "app/screens/voice_recording/voice_recording_screen_parts.h"
#include "app/services/records/voice_recording_state.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class VoiceRecordingNotifier;
class VoiceRecordingScreenController;

// The full-screen recorder at "/voice-recording": the timer, the status line, the animated record button over the
// ambient level, the notices of recordings waiting to upload and of uncompressed audio, and the save button. It binds
// the recording's state and calls the one notifier's intents; on opening a failed empty take is cleared and an
// interrupted one asks "Unsaved recording found" once per visit. The save, the leave (a stopped take is saved once,
// however often back is pressed), the discard and "Upload now" are the visit's VoiceRecordingScreenController's: the
// screen shown when one ends shows its toast and goes to "/". A recording goes on when the screen goes. Main loop
// only; the container outlives the screen.
//
// Widget names: "voice_recording_screen", "voice_recording_back", "voice_recording_title", "voice_recording_timer",
// "voice_recording_status", "voice_recording_status_dot", "voice_recording_model_banner",
// "voice_recording_transcript_toggle", "voice_recording_transcript", "voice_recording_pending_notice",
// "voice_recording_pending_text", "voice_recording_upload_now", "voice_recording_uncompressed_notice",
// "voice_recording_save", "voice_recording_save_label", "voice_recording_saved", "voice_recording_record_button",
// "voice_recording_ambient"; the dialogs "voice_recording_recovery" and "voice_recording_discard".
class VoiceRecordingScreen : public Gtk::Overlay {
 public:
  explicit VoiceRecordingScreen(platform::ProviderContainer& container);
  ~VoiceRecordingScreen() override;

  // The leave procedure, as the back arrow and the platform's back action run it.
  void leave();

  // The record button's diameter for the area's shortest side.
  [[nodiscard]] static double recordButtonDiameter(double shortestSide);
  // The vertical alignment of the record group now (0 centre, 0.55 with the transcript shown).
  [[nodiscard]] double groupAlignment() const { return alignment_; }

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  using Token = platform::CancellationToken;

  void refresh();
  void applyTheme();
  void opened();
  void scheduleOpening();
  void recordTapped();
  void saveTapped();
  void askAboutInterrupted(std::int64_t seconds);
  // Shows what the visit's work left to show, once the screen is in its window.
  void follow();
  void layoutRecordButton();
  bool drawAmbient(const Cairo::RefPtr<Cairo::Context>& cr);
  bool drawRecordButton(const Cairo::RefPtr<Cairo::Context>& cr);
  bool drawStatusDot(const Cairo::RefPtr<Cairo::Context>& cr);
  [[nodiscard]] std::shared_ptr<VoiceRecordingNotifier> recording() const;

  static platform::Future<void> following(VoiceRecordingScreen* self, Token owner);
  static platform::Future<void> recovering(VoiceRecordingScreen* self, Token owner, std::int64_t seconds);

  platform::ProviderContainer& container_;
  VoiceRecordingScreenController* work_ = nullptr;
  VoiceRecordingState state_;
  std::optional<std::string> shownError_;
  bool ready_ = false;
  bool notifierMade_ = false;
  bool drawnOnce_ = false;
  bool transcriptShown_ = false;
  double smoothed_ = 0;
  double alignment_ = 0;
  double alignmentFrom_ = 0;
  double alignmentTo_ = 0;
  std::int64_t alignmentStart_ = -1;
  double buttonDiameter_ = 0;
  guint tick_ = 0;
  std::int64_t lastAmbientPaint_ = 0;
  std::optional<RecorderSaveLook> builtSave_;

  Gtk::DrawingArea ambient_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 12};
  Gtk::Label timer_;
  Gtk::Box statusRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::DrawingArea statusDot_;
  Gtk::Label status_;
  Gtk::Box banner_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label bannerText_;
  Gtk::Box toggleRow_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Switch toggle_;
  Gtk::Label transcript_;
  Gtk::Box pending_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Label pendingText_;
  Gtk::Button uploadNow_;
  Gtk::Label uncompressed_;
  Gtk::Button save_;
  Gtk::Box saveContent_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Spinner saveSpinner_;
  Gtk::Image saveIcon_;
  Gtk::Label saveLabel_;
  Gtk::Box saved_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Button record_;
  Gtk::Image recordIcon_;
  Gtk::Spinner recordSpinner_;
  Gtk::Box recordContent_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
