#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

enum class ChangeCategory { added, improved, fixed, update };

// "ChangeCategory.added", ...
[[nodiscard]] std::string toString(ChangeCategory category);

struct ChangelogEntry {
  ChangeCategory category = ChangeCategory::added;
  // Markdown, never empty.
  std::string text;

  friend bool operator==(const ChangelogEntry&, const ChangelogEntry&) = default;
};

// Versions with their entries, in the order of the document or of the operation that made it.
using Changelog = std::vector<std::pair<std::string, std::vector<ChangelogEntry>>>;

// The release history's text: "## <version>" opens a version (a repeated heading empties it in its first place),
// "- [added|improved|fixed|update] <text>" inside one adds an entry; every other line is ignored.
[[nodiscard]] Changelog parseChangelog(std::string_view text);

// Dotted decimal integers, a missing part counting as 0: negative when `left` is older. Throws std::invalid_argument
// for a part that is no integer.
[[nodiscard]] int compareVersions(std::string_view left, std::string_view right);

// "assets/changelog.md" under `assetsDir` (the bundle's data/app_assets), read without blocking the loop and
// parsed. Fails with a GLib error when the asset cannot be read.
[[nodiscard]] platform::Future<Changelog> loadChangelog(std::filesystem::path assetsDir);

// The versions newer than `version`, newest first.
[[nodiscard]] platform::Future<Changelog> getChangesSince(std::filesystem::path assetsDir, std::string version);
// The three newest versions (fewer when there are fewer), newest first.
[[nodiscard]] platform::Future<Changelog> getLatestChanges(std::filesystem::path assetsDir);

// The pure selections behind the two above.
[[nodiscard]] Changelog changesSince(const Changelog& changelog, std::string_view version);
[[nodiscard]] Changelog latestChanges(const Changelog& changelog, std::size_t count = 3);

}  // namespace tessarel
