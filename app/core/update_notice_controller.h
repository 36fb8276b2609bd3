#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/installed_version_source.h"
#include "app/core/update_metadata.h"
#include "app/core/update_metadata_service.h"
#include "platform/async/future.h"
#include "platform/prefs/preferences.h"
#include "platform/state/future_provider.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider.h"
#include "platform/state/state_provider.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The fixed wording of its log lines, for the code and its tests alike.
inline constexpr const char* kUpdateCheckFailedLog = "Update notice check failed: ";

namespace platform {
class HttpTransport;
}

enum class UpdateNoticeStatus { none, optionalUpdate, requiredUpdate, errorNoNotice };

// "UpdateNoticeStatus.none", ...
[[nodiscard]] std::string toString(UpdateNoticeStatus status);

// What the update notice shows; the initial state has status none and nothing else.
struct UpdateNoticeState {
  UpdateNoticeStatus status = UpdateNoticeStatus::none;
  std::optional<std::string> channel;
  std::optional<UpdateTargetPlatform> platform;
  std::optional<std::string> installedVersion;
  // The version the notice speaks of.
  std::optional<std::string> targetVersion;
  std::optional<std::string> destinationUrl;
  std::optional<std::string> fallbackUrl;
  std::optional<std::string> message;
  std::optional<std::string> releaseNotes;
  std::optional<std::string> errorMessage;

  friend bool operator==(const UpdateNoticeState&, const UpdateNoticeState&) = default;
};

// "update_notice_dismissed_v1:<channel>:<platform>:<version>", which holds true once the user chose "Later".
[[nodiscard]] std::string updateNoticeDismissalKey(const std::string& channel, UpdateTargetPlatform platform,
                                                   const std::string& version);

// The wall time of Clock::current(), as local time.
[[nodiscard]] DateTime currentLocalDateTime();
// Config::goRestUrl() followed by "/go-api/update-metadata", at the moment of the call.
[[nodiscard]] std::string updateMetadataFeedUrl();

// Decides, once per shell, whether an update is offered or required. checkForUpdate and dismiss only change the
// state, never fail, and are not serialised against each other: the last state written wins. Main loop only; an
// intent under way keeps the notifier alive and drops its result once the provider is gone.
class UpdateNoticeController : public platform::Notifier<UpdateNoticeState>,
                               public std::enable_shared_from_this<UpdateNoticeController> {
 public:
  [[nodiscard]] UpdateNoticeState build() override { return {}; }

  [[nodiscard]] platform::Future<void> checkForUpdate();
  // Only for an optional update with channel, platform and target version; a failing write leaves it shown.
  [[nodiscard]] platform::Future<void> dismiss();

 private:
  static platform::Future<void> runCheck(std::shared_ptr<UpdateNoticeController> self);
  static platform::Future<void> runDismiss(std::shared_ptr<UpdateNoticeController> self);
};

extern const platform::NotifierProvider<UpdateNoticeController> updateNoticeControllerProvider;

extern const platform::Provider<std::string> updateNoticeChannelProvider;

extern const platform::Provider<UpdateTargetPlatform> updateNoticePlatformProvider;

// The current local date-time, read from Clock::current() at each call.
extern const platform::Provider<std::function<DateTime()>> updateNoticeNowProvider;

extern const platform::FutureProvider<platform::Preferences> updateNoticePreferencesProvider;

// The environment's REST base URL followed by "/go-api/update-metadata".
extern const platform::Provider<std::string> updateMetadataFeedUriProvider;

// A plain transport of its own, without authorization, closed when the provider is disposed.
extern const platform::Provider<std::shared_ptr<platform::HttpTransport>> updateMetadataHttpClientProvider;

extern const platform::Provider<std::shared_ptr<UpdateMetadataService>> updateMetadataServiceProvider;

// Set by tests to stand in for the package information.
extern const platform::StateProvider<std::shared_ptr<InstalledVersionSource>> installedVersionSourceProvider;

// The installed version text, which the sidebar's version label and the dashboard read.
extern const platform::FutureProvider<std::string> appVersionProvider;

}  // namespace tessarel
