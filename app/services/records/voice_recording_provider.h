#pragma once

#include <memory>

#include "app/services/records/voice_recording_notifier.h"
#include "app/services/records/voice_recording_state.h"
#include "platform/async/cancellation_scope.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

namespace tessarel {

// The one voice recording of the container: made on first use once the preferences are open, with the sign-in
// controller's token and user, the container's speech service, the desktop's keep-awake and object storage; kept
// for the container's life and disposed with it.
[[nodiscard]] platform::Future<std::shared_ptr<VoiceRecordingNotifier>> makeVoiceRecordingNotifier(platform::Ref ref);

extern const platform::FutureProvider<std::shared_ptr<VoiceRecordingNotifier>> voiceRecordingProvider;

// The recording's state for views: the initial state until the notifier is made, then its every change. The
// notifier itself, for the intents, once it is made.
class VoiceRecordingStateNotifier final : public platform::Notifier<VoiceRecordingState>,
                                          public std::enable_shared_from_this<VoiceRecordingStateNotifier> {
 public:
  [[nodiscard]] VoiceRecordingState build() override;

  // None until the notifier is made.
  [[nodiscard]] std::shared_ptr<VoiceRecordingNotifier> recording() const { return recording_; }

 private:
  static platform::Future<void> following(std::shared_ptr<VoiceRecordingStateNotifier> self);

  std::shared_ptr<VoiceRecordingNotifier> recording_;
  platform::Subscription changes_;
  platform::CancellationScope scope_;
};

extern const platform::NotifierProvider<VoiceRecordingStateNotifier> voiceRecordingStateProvider;

}  // namespace tessarel
