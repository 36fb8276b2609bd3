/*
 * Decides whether the installed version is new to the user, shows release notes if so, and records
 * the version under kLastSeenVersionKey. An inner coroutine does the work and the outer one
 * collects its failure, drops cancellations and logs the rest. The version is written last, so an
 * attempt that ends early leaves the stored value for the next check to compare.
 */
#include "app/screens/dashboard/dashboard_changelog_check.h"

#include <exception>
#include <optional>

#include "platform/async/owned_work.h"
#include "platform/prefs/preferences.h"
#include "platform/state/async_value.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

platform::Future<void> checkDashboardChangelog(platform::Future<std::string> installedVersion,
                                               DashboardChangelogHooks hooks) {
  platform::Future<void> attempt = [](platform::Future<std::string> installedVersion,
                                      DashboardChangelogHooks hooks) -> platform::Future<void> {
    const std::string current = co_await installedVersion;
    platform::Future<platform::Preferences> opening = platform::Preferences::open();
    platform::Preferences preferences = co_await opening;
    const std::optional<std::string> stored = preferences.getString(kLastSeenVersionKey);
    if (stored && *stored == current) co_return;
    bool store = !stored;
    if (stored) {
      platform::Future<Changelog> newer = getChangesSince(hooks.assetsDir, *stored);
      const Changelog since = co_await newer;
      // Empty means nothing newer than the stored version: with 2.1.0 stored and 2.0.0 the newest
      // entry, the dialog is skipped and the installed version stored.
      store = since.empty();
    }
    if (!store) {
      platform::Future<Changelog> latest = getLatestChanges(hooks.assetsDir);
      Changelog shown = co_await latest;
      // The screen may have gone while the changelog loaded.
      if (!hooks.mounted()) co_return;
      platform::Future<bool> showing = hooks.show(std::move(shown));
      store = co_await showing;
    }
    if (store) {
      platform::Future<void> storing = preferences.setString(kLastSeenVersionKey, current);
      co_await storing;
    }
  }(std::move(installedVersion), std::move(hooks));
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  if (platform::AsyncError{failure, {}}.isCancellation()) co_return;
  logError(kChangelogErrorLog + describeException(failure).text);
}

}  // namespace tessarel
