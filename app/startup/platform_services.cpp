/*
 * Builds the channel clients on one engine transport, connects them to the code that uses them,
 * and gives some of them out through accessors that throw when the client is missing. The clients
 * live in one process-wide holder, and several installed hooks keep raw pointers into it. Each
 * service is a separate registration, so one that throws does not stop the others; the transport
 * has to exist before the first of them runs.
 */
#include "app/startup/platform_services.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

#include "app/core/cloud_clients.h"
#include "app/services/platform/ios_recording_now_playing.h"
#include "app/services/platform/recording_keep_awake.h"
#include "app/startup/desktop_keep_awake.h"
#include "platform/channels/audio_recorder_client.h"
#include "platform/channels/channel_transport.h"
#include "platform/channels/desktop_drop_client.h"
#include "platform/channels/file_selector_client.h"
#include "platform/channels/native_audio_encoder.h"
#include "platform/channels/url_launcher_client.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/mailbox/widgets/mailbox_url_launcher.h"
#include "shared/src/services/speech/channel_audio_recorder.h"
#include "shared/src/services/speech/speech_recognition_service.h"

namespace tessarel {
namespace {

// A null member means that its registration has not run or that building it threw.
struct Services {
  std::unique_ptr<platform::EngineHostTransport> transport;
  std::unique_ptr<platform::FileSelectorClient> fileSelector;
  std::unique_ptr<platform::UrlLauncherClient> urlLauncher;
  std::unique_ptr<platform::DesktopDropClient> desktopDrop;
  std::unique_ptr<platform::AudioRecorderClient> audioRecorder;
};

Services& services() {
  static auto* instance = new Services;  // never destroyed: the host's channels outlive static destruction order
  return *instance;
}

// Turns a null member into an error that names the service, so a failed registration shows at
// first use and not as a null dereference.
template <class T>
T& registered(const std::unique_ptr<T>& service, const char* name) {
  if (!service) throw std::logic_error(std::string("The platform service is not registered: ") + name);
  return *service;
}

}  // namespace

// When the second of three registrations throws, the first and third still take effect and the
// result holds only the second's name.
std::vector<std::string> PlatformServices::registerAll(const std::vector<Registration>& registrations) {
  std::vector<std::string> failed;
  for (const Registration& registration : registrations) {
    try {
      registration.perform();
    } catch (...) {
      const std::string error = describeException(std::current_exception()).text;
      // Standard error, because this runs before the start-up body that initialises logging.
      std::fprintf(stderr, "Registering the platform service \"%s\" failed: %s\n", registration.service.c_str(),
                   error.c_str());
      failed.push_back(registration.service);
    }
  }
  return failed;
}

void PlatformServices::registerApplicationServices(const EngineHostApi& host) {
  Services& all = services();
  // Made outside the guarded list, since the registrations dereference it: if this throws, the
  // exception leaves the function and none of them runs. A second call would free objects that
  // installed hooks still point to.
  all.transport = std::make_unique<platform::EngineHostTransport>(host);
  (void)registerAll({
      {"file selection dialogs",
       [&all] {
         all.fileSelector = std::make_unique<platform::FileSelectorClient>(*all.transport);
         // Reached only after the client was built, so a constructor that throws installs nothing.
         InstalledFileSelector::install(all.fileSelector.get());
       }},
      {"URL launching",
       [&all] {
         all.urlLauncher = std::make_unique<platform::UrlLauncherClient>(*all.transport);
         platform::UrlLauncherClient* launcher = all.urlLauncher.get();
         CloudClients::instance().setUrlLauncher([launcher](std::string url) { return launcher->launch(url); });
         installMailboxUrlLauncher(mailboxUrlLauncherOf(*launcher));
       }},
      {"desktop drops", [&all] { all.desktopDrop = std::make_unique<platform::DesktopDropClient>(*all.transport); }},
      {"speech recognition", [&all] { SpeechRecognitionService::installChannelTransport(all.transport.get()); }},
      {"recording hooks",
       [&all] {
         // Both hooks share one registration: if this one throws, the keep-awake hook is not
         // installed either.
         IosRecordingNowPlaying::installChannelTransport(all.transport.get());
         RecordingKeepAwake::install(&desktopKeepAwake);
       }},
      {"microphone",
       [&all] {
         all.audioRecorder = std::make_unique<platform::AudioRecorderClient>(*all.transport);
         platform::AudioRecorderClient* client = all.audioRecorder.get();
         // Each call of the factory gives a new recorder, and the recorders share this one client.
         installAudioRecorderFactory([client] { return std::make_unique<ChannelAudioRecorder>(*client); });
       }},
      {"audio encoding",
       [&all] {
         platform::NativeAudioEncoderPlatform::install(
             std::make_unique<platform::MethodChannelNativeAudioEncoder>(*all.transport));
       }},
  });
}

platform::ChannelTransport& PlatformServices::transport() { return registered(services().transport, "transport"); }

// The name matches the one in the registration list, so this error can be paired with the line on
// standard error.
platform::FileSelectorClient& PlatformServices::fileSelector() {
  return registered(services().fileSelector, "file selection dialogs");
}

platform::UrlLauncherClient& PlatformServices::urlLauncher() {
  return registered(services().urlLauncher, "URL launching");
}

platform::DesktopDropClient& PlatformServices::desktopDrop() {
  return registered(services().desktopDrop, "desktop drops");
}

}  // namespace tessarel
