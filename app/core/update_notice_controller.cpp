/*
 * Checks for an update, publishes the outcome as the notice state and remembers which notices the
 * user has dismissed. A check reads the installed version, fetches the feed, evaluates the entry
 * of the configured channel and, for an optional update, looks up the stored dismissal before it
 * shows anything. Dismissing stores a key made of channel, platform and version, and the next
 * check builds the same key. The providers at the end supply the channel, platform, clock,
 * preferences and services, so these inputs can be exchanged without touching the controller.
 */
#include "app/core/update_notice_controller.h"

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/http/http_transport.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

namespace {

std::shared_ptr<platform::HttpTransport> updateMetadataTransport(platform::Ref& ref) {
  auto transport = std::make_shared<platform::HttpTransport>();
  // The callback holds its own reference, so the transport still exists when the provider is
  // disposed and closes it.
  ref.onDispose([transport] { transport->close(); });
  return transport;
}

}  // namespace

const platform::Provider<std::shared_ptr<platform::HttpTransport>> updateMetadataHttpClientProvider =
    platform::Provider<std::shared_ptr<platform::HttpTransport>>("updateMetadataHttpClientProvider",
                                                                 updateMetadataTransport)
        .forApplication();

std::string toString(UpdateNoticeStatus status) {
  switch (status) {
    case UpdateNoticeStatus::none:
      return "UpdateNoticeStatus.none";
    case UpdateNoticeStatus::optionalUpdate:
      return "UpdateNoticeStatus.optionalUpdate";
    case UpdateNoticeStatus::requiredUpdate:
      return "UpdateNoticeStatus.requiredUpdate";
    case UpdateNoticeStatus::errorNoNotice:
      return "UpdateNoticeStatus.errorNoNotice";
  }
  return "UpdateNoticeStatus.none";
}

std::string updateNoticeDismissalKey(const std::string& channel, UpdateTargetPlatform platform,
                                     const std::string& version) {
  // For example "update_notice_dismissed_v1:direct:linux:2.1.0". As the version is part of the
  // key, dismissing 2.1.0 does not hide a later 2.2.0. Changing the layout makes the dismissals
  // already stored unreadable.
  return "update_notice_dismissed_v1:" + channel + ":" + updateTargetPlatformName(platform) + ":" + version;
}

DateTime currentLocalDateTime() {
  // The clock gives milliseconds and DateTime takes microseconds: 1500 becomes 1500000.
  return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, false);
}

std::string updateMetadataFeedUrl() { return Config::goRestUrl() + "/go-api/update-metadata"; }

// The coroutine receives an owning pointer, which keeps the controller alive across its waits. The
// controller must therefore itself be held by a shared_ptr.
platform::Future<void> UpdateNoticeController::checkForUpdate() { return runCheck(shared_from_this()); }

platform::Future<void> UpdateNoticeController::dismiss() { return runDismiss(shared_from_this()); }

platform::Future<void> UpdateNoticeController::runCheck(std::shared_ptr<UpdateNoticeController> self) {
  // Only the old error text is cleared; a notice already showing stays until the check has a
  // result.
  UpdateNoticeState cleared = self->state();
  cleared.errorMessage.reset();
  self->setState(cleared);

  platform::Ref ref = self->ref();
  // Channel and platform are read once, before the first wait, so that the states and the log line
  // of this check agree on them.
  const std::string channel = ref.read(updateNoticeChannelProvider);
  const UpdateTargetPlatform targetPlatform = ref.read(updateNoticePlatformProvider);
  // On the web the check ends here, before the installed version or the feed is asked for.
  if (targetPlatform == UpdateTargetPlatform::web) {
    self->setState({.channel = channel, .platform = targetPlatform});
    co_return;
  }
  try {
    platform::Future<std::string> reading = ref.read(installedVersionSourceProvider)->installedVersion();
    const std::string installed = co_await reading;
    // The controller may have been disposed during the wait, and its state must not be set after
    // that. The same test follows the other waits.
    if (!self->mounted()) co_return;
    platform::Future<std::optional<UpdateMetadataFeed>> fetching = ref.read(updateMetadataServiceProvider)->fetchFeed();
    const std::optional<UpdateMetadataFeed> feed = co_await fetching;
    if (!self->mounted()) co_return;
    // The service has already logged the reason, so here the failure is only put into the state.
    if (!feed) {
      self->setState({.status = UpdateNoticeStatus::errorNoNotice,
                      .channel = channel,
                      .platform = targetPlatform,
                      .installedVersion = installed,
                      .errorMessage = "Update metadata unavailable"});
      co_return;
    }
    // The entry points into feed, a local of this coroutine, and so stays valid across the wait
    // for the preferences below.
    const UpdateChannelMetadata* entry = feed->channel(channel);
    // A feed that does not mention the channel is no error: the state carries no message and no
    // target version.
    if (!entry) {
      self->setState({.channel = channel, .platform = targetPlatform, .installedVersion = installed});
      co_return;
    }
    // The provider yields a function, and calling it here takes the time after the download, not
    // at the start of the check.
    const UpdateDecision decision = entry->evaluate(installed, ref.read(updateNoticeNowProvider)(), targetPlatform);
    if (decision.requirement == UpdateRequirement::none) {
      self->setState({.channel = channel,
                      .platform = targetPlatform,
                      .installedVersion = installed,
                      .targetVersion = entry->latestVersion});
      co_return;
    }
    // The latest version is named even when the minimum made the update required: minimum 1.5 and
    // latest 2.0 give 2.0. The minimum stands in only when the feed gives no latest version.
    const std::optional<std::string> target = entry->latestVersion ? entry->latestVersion : entry->minimumVersion;
    // A required update skips this block, so an earlier dismissal cannot hide it, and the
    // preferences are not opened for it.
    if (decision.requirement == UpdateRequirement::optional && target) {
      platform::Future<platform::Preferences> opening = ref.future(updateNoticePreferencesProvider);
      const platform::Preferences preferences = co_await opening;
      if (!self->mounted()) co_return;
      // A key that was never stored counts as not dismissed.
      if (preferences.getBool(updateNoticeDismissalKey(channel, targetPlatform, *target)).value_or(false)) {
        self->setState(
            {.channel = channel, .platform = targetPlatform, .installedVersion = installed, .targetVersion = target});
        co_return;
      }
    }
    self->setState({.status = decision.requirement == UpdateRequirement::required ? UpdateNoticeStatus::requiredUpdate
                                                                                  : UpdateNoticeStatus::optionalUpdate,
                    .channel = channel,
                    .platform = targetPlatform,
                    .installedVersion = installed,
                    .targetVersion = target,
                    .destinationUrl = decision.destinationUrl,
                    .fallbackUrl = decision.fallbackUrl,
                    .message = entry->message,
                    .releaseNotes = entry->releaseNotes});
  } catch (const platform::CancelledError&) {
    // A cancelled check leaves the state as it stands and logs nothing.
    co_return;
  } catch (...) {
    const std::string error = describeException(std::current_exception()).text;
    // Logged before the mounted test, so the failure is recorded even when the controller is
    // already gone.
    logWarning(kUpdateCheckFailedLog + error,
               {{"channel", channel}, {"platform", updateTargetPlatformName(targetPlatform)}});
    if (!self->mounted()) co_return;
    // The installed version is left out because reading it may be the very step that failed.
    self->setState({.status = UpdateNoticeStatus::errorNoNotice,
                    .channel = channel,
                    .platform = targetPlatform,
                    .errorMessage = error});
  }
}

// Stores the dismissal of the optional notice now showing and then takes the notice down. With
// another status, or without a channel, platform or target version, there is nothing to key the
// dismissal on and the call does nothing.
platform::Future<void> UpdateNoticeController::runDismiss(std::shared_ptr<UpdateNoticeController> self) {
  // A copy, so that the key names the notice that was showing at the call, whatever the state
  // becomes during the waits.
  const UpdateNoticeState current = self->state();
  if (current.status != UpdateNoticeStatus::optionalUpdate || !current.channel || !current.platform ||
      !current.targetVersion) {
    co_return;
  }
  try {
    platform::Future<platform::Preferences> opening = self->ref().future(updateNoticePreferencesProvider);
    platform::Preferences preferences = co_await opening;
    platform::Future<void> writing = preferences.setBool(
        updateNoticeDismissalKey(*current.channel, *current.platform, *current.targetVersion), true);
    // The write is awaited before the state changes: if it fails, the notice stays up instead of
    // vanishing now and returning at the next check.
    co_await writing;
  } catch (const platform::CancelledError&) {
    co_return;
  } catch (...) {
    logWarning("Update notice dismissal failed: " + describeException(std::current_exception()).text);
    co_return;
  }
  if (!self->mounted()) co_return;
  // The versions are kept, while the URLs, message and notes of the notice are dropped.
  self->setState({.channel = current.channel,
                  .platform = current.platform,
                  .installedVersion = current.installedVersion,
                  .targetVersion = current.targetVersion});
}

const platform::NotifierProvider<UpdateNoticeController> updateNoticeControllerProvider =
    platform::NotifierProvider<UpdateNoticeController>("updateNoticeControllerProvider").forApplication();

// The name looked up in the feed, and also a part of the dismissal key: another channel has its
// own dismissals.
const platform::Provider<std::string> updateNoticeChannelProvider =
    platform::Provider<std::string>("updateNoticeChannelProvider", [](platform::Ref&) {
      return std::string("direct");
    }).forApplication();

// With linux an appstore channel can lead only to its fallback URL, since store URLs exist for ios
// and macos alone.
const platform::Provider<UpdateTargetPlatform> updateNoticePlatformProvider =
    platform::Provider<UpdateTargetPlatform>("updateNoticePlatformProvider", [](platform::Ref&) {
      return UpdateTargetPlatform::linux;
    }).forApplication();

// Both the check and the dismissal reach the preferences through this provider, so a replacement
// here serves both.
const platform::FutureProvider<platform::Preferences> updateNoticePreferencesProvider =
    platform::FutureProvider<platform::Preferences>("updateNoticePreferencesProvider", [](platform::Ref&) {
      return platform::Preferences::open();
    }).forApplication();

const platform::Provider<std::string> updateMetadataFeedUriProvider =
    platform::Provider<std::string>("updateMetadataFeedUriProvider", [](platform::Ref&) {
      return updateMetadataFeedUrl();
    }).forApplication();

const platform::Provider<std::shared_ptr<UpdateMetadataService>> updateMetadataServiceProvider =
    platform::Provider<std::shared_ptr<UpdateMetadataService>>("updateMetadataServiceProvider", [](platform::Ref& ref) {
      // No hosts are passed, so the service takes its default, the trusted hosts of the deployment
      // in use.
      return std::make_shared<UpdateMetadataService>(ref.watch(updateMetadataHttpClientProvider),
                                                     ref.watch(updateMetadataFeedUriProvider));
    }).forApplication();

const platform::StateProvider<std::shared_ptr<InstalledVersionSource>> installedVersionSourceProvider =
    platform::StateProvider<std::shared_ptr<InstalledVersionSource>>(
        "installedVersionSourceProvider",
        [](platform::Ref&) -> std::shared_ptr<InstalledVersionSource> {
          return std::make_shared<PackageInfoInstalledVersionSource>();
        })
        .forApplication();

// Asks the same source as the update check, so both take the installed version from one place.
const platform::FutureProvider<std::string> appVersionProvider =
    platform::FutureProvider<std::string>("appVersionProvider", [](platform::Ref& ref) {
      return ref.watch(installedVersionSourceProvider)->installedVersion();
    }).forApplication();

// Holds a function instead of a moment: a stored time would grow stale, and a later check would
// then judge release dates by it.
const platform::Provider<std::function<DateTime()>> updateNoticeNowProvider =
    platform::Provider<std::function<DateTime()>>(
        "updateNoticeNowProvider", [](platform::Ref&) -> std::function<DateTime()> { return currentLocalDateTime; })
        .forApplication();

}  // namespace tessarel
