#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/core/changelog.h"
#include "platform/async/future.h"

namespace tessarel {

inline constexpr const char* kLastSeenVersionKey = "last_seen_version";
inline constexpr const char* kChangelogErrorLog = "[Changelog] error: ";

// What the check needs of the screen that runs it.
struct DashboardChangelogHooks {
  // The bundle's data/app_assets, where the changelog is.
  std::filesystem::path assetsDir;
  // False once the screen is gone.
  std::function<bool()> mounted;
  // Shows the release notes after the next frame; completes with true once the dialog was closed, false when the
  // screen was gone by then and nothing was shown.
  std::function<platform::Future<bool>(Changelog)> show;
};

// The dashboard's once-per-update release notes. A first run (no "last_seen_version") or a stored version that no
// changelog version is newer than (a downgrade) stores the installed version silently; an update shows the three
// newest versions once and stores the installed version when the dialog closed. Any failure (a version part that is
// no integer, an unreadable changelog) is logged as "[Changelog] error: ..." and stores nothing, as does a screen
// gone before the dialog. Never fails.
[[nodiscard]] platform::Future<void> checkDashboardChangelog(platform::Future<std::string> installedVersion,
                                                             DashboardChangelogHooks hooks);

}  // namespace tessarel
