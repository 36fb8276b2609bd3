/*
 * Builds the container's one recorder and mirrors its state for the views.
 * makeVoiceRecordingNotifier waits for the preferences, then fills VoiceRecordingServices with
 * callbacks that look up the signed-in user at the time of each call rather than once at creation.
 * VoiceRecordingStateNotifier shows an initial state, awaits voiceRecordingProvider in the
 * background, and from then on passes on each state the recorder reports.
 */
#include "app/services/records/voice_recording_provider.h"

#include <exception>
#include <optional>
#include <string>

#include "app/services/platform/recording_keep_awake.h"
#include "platform/async/owned_work.h"
#include "platform/prefs/preferences.h"
#include "platform/state/change_hub.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/auth_required_exception.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/services/speech/speech_recognition.h"

namespace tessarel {

namespace {

// The signed-in user's client; the notifier may outlast its container by a turn, and then nobody is signed in for it.
platform::Future<std::shared_ptr<HttpClientWrapper>> voiceRecordingClient(const platform::Ref& owner) {
  if (!owner.mounted()) {
    return platform::Future<std::shared_ptr<HttpClientWrapper>>::failed(
        std::make_exception_ptr(AuthRequiredException("The voice recording's container is gone")));
  }
  return owner.future(httpClientProvider);
}

std::optional<std::string> voiceRecordingUserId(const platform::Ref& owner) {
  // Mounted comes first because the read below goes through owner. With no sign-in controller
  // installed the answer is none, the same as nobody signed in.
  if (!owner.mounted() || !hasAuthControllerSeam()) return std::nullopt;
  return authControllerSeam().readSignedInUserId(owner);
}

}  // namespace

platform::Future<std::shared_ptr<VoiceRecordingNotifier>> makeVoiceRecordingNotifier(platform::Ref ref) {
  platform::Future<platform::Preferences> opening = platform::Preferences::open();
  platform::Preferences preferences = co_await opening;
  // "voice_records" of the application, in the user data directory that the preferences' folder lies in.
  VoiceRecordingServices services{
      platform::Preferences::defaultPath().parent_path().parent_path() / "com.tessarel.app" / "voice_records",
      preferences};
  const platform::Ref owner = ref;
  services.client = [owner] { return voiceRecordingClient(owner); };
  services.userId = [owner] {
    return platform::Future<std::optional<std::string>>::ready(voiceRecordingUserId(owner));
  };
  // Derived from the same read as userId, so the two cannot disagree about who is signed in.
  services.signedIn = [owner] { return voiceRecordingUserId(owner).has_value(); };
  services.keepAwake = [](bool on) { RecordingKeepAwake::set(on); };
  services.speech = ref.read(speechRecognitionServiceProvider);
  // Whatever shows the records learns of every delivery, the ones made in the background too.
  services.delivered = [owner](const std::optional<std::string>& fileUid) {
    if (owner.mounted()) platform::publishChange(owner.container(), {record_kinds::recording, fileUid.value_or("")});
  };
  auto notifier = std::make_shared<VoiceRecordingNotifier>(std::move(services));
  // The callback shares ownership, so the recorder still exists when the container disposes it,
  // even if no view holds it.
  ref.onDispose([notifier] { notifier->dispose(); });
  co_return notifier;
}

VoiceRecordingState VoiceRecordingStateNotifier::build() {
  platform::spawn(scope_, following(shared_from_this()));
  return recording_ ? recording_->state() : VoiceRecordingState{};
}

platform::Future<void> VoiceRecordingStateNotifier::following(std::shared_ptr<VoiceRecordingStateNotifier> self) {
  // A rebuild finds the recorder already here and keeps the first subscription; build then returns
  // the recorder's current state.
  if (self->recording_) co_return;
  platform::Future<std::shared_ptr<VoiceRecordingNotifier>> making = self->ref().future(voiceRecordingProvider);
  std::shared_ptr<VoiceRecordingNotifier> recording = co_await making;
  // The wait can outlast the provider; stopping here leaves recording_ null and subscribes to
  // nothing.
  if (!self->mounted()) co_return;
  self->recording_ = recording;
  // Held weakly because this object owns the subscription: a strong pointer in the callback could
  // keep the two alive through each other.
  std::weak_ptr<VoiceRecordingStateNotifier> weak = self;
  self->changes_ = recording->states().listen([weak](const VoiceRecordingState& next) {
    auto alive = weak.lock();
    if (alive && alive->mounted()) alive->setState(next);
  });
  // states() carries changes only, so the present state is copied once by hand. Without this a
  // draft restored as paused would show as idle until the next change.
  self->setState(recording->state());
}

const platform::FutureProvider<std::shared_ptr<VoiceRecordingNotifier>> voiceRecordingProvider =
    platform::FutureProvider<std::shared_ptr<VoiceRecordingNotifier>>("voiceRecordingProvider",
                                                                      &makeVoiceRecordingNotifier)
        .noRetry();

const platform::NotifierProvider<VoiceRecordingStateNotifier> voiceRecordingStateProvider =
    platform::NotifierProvider<VoiceRecordingStateNotifier>("voiceRecordingStateProvider");

}  // namespace tessarel
