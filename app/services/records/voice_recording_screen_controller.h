#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/services/records/voice_recording_notifier.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

// What the recorder's screen shown when a save, a leave or a discard ended still does: a toast, then home.
struct VoiceRecordingFollowUp {
  std::optional<ScreenNotice> notice;
  bool home = false;

  friend bool operator==(const VoiceRecordingFollowUp&, const VoiceRecordingFollowUp&) = default;
};

// The work of one visit of the recorder's screen, below its views: the save pressed (a saved take is cleared, then
// "Recording saved" and home), the leave (a stopped take is saved once however often back is pressed), the question
// about an interrupted take (asked once per visit), its discard, and a delivery of the waiting recordings. A screen
// built anew during the visit finds it; it goes with the visit once nothing of it runs, and a save that ends after
// the visit clears its take all the same. Main loop only.
class VoiceRecordingScreenController final : public platform::ControllerNotifier {
 public:
  // A save or a leave runs: neither starts again.
  [[nodiscard]] bool saving() const { return saving_; }
  [[nodiscard]] bool leaving() const { return leaving_; }

  void save();
  void leave();
  // After the user confirmed.
  void discard();
  void uploadNow();
  // True once per visit: whether the screen asks about the interrupted take now.
  [[nodiscard]] bool askAboutInterrupted();

  [[nodiscard]] std::vector<VoiceRecordingFollowUp> takeFollowUps() { return followUps_.take(); }

 private:
  using Self = std::shared_ptr<VoiceRecordingScreenController>;

  [[nodiscard]] std::shared_ptr<VoiceRecordingNotifier> recording();
  void end(VoiceRecordingFollowUp followUp);
  [[nodiscard]] static platform::Future<void> saving(Self self, std::shared_ptr<VoiceRecordingNotifier> recording);
  [[nodiscard]] static platform::Future<void> leaving(Self self, std::shared_ptr<VoiceRecordingNotifier> recording);
  [[nodiscard]] static platform::Future<void> discarding(Self self, std::shared_ptr<VoiceRecordingNotifier> recording);

  bool saving_ = false;
  bool leaving_ = false;
  bool asked_ = false;
  Notices<VoiceRecordingFollowUp> followUps_;
};

// Page-level: one per visit of the recorder's screen.
extern const platform::NotifierProvider<VoiceRecordingScreenController> voiceRecordingScreenControllerProvider;

}  // namespace tessarel
