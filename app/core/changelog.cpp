/*
 * Reads the release history without blocking the loop, parses it line by line into versions with
 * entries, and selects versions by numeric comparison. The load functions are thin coroutines:
 * they await the text, then apply the pure parser and selections. Parsing is lenient and skips
 * lines it does not know, but comparing is strict, so a heading that is not a dotted number passes
 * the parser and throws once it is compared.
 */
#include "app/core/changelog.h"

#include <gio/gio.h>

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "platform/http/transport_error.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/split_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

std::optional<ChangeCategory> categoryOf(std::string_view tag) {
  // Case and surrounding blanks do not matter: " Fixed " counts as "fixed". An unknown tag gives
  // nullopt, and the parser then drops the entry.
  const std::string name = lowerCaseAscii(trimText(tag));
  if (name == "added") return ChangeCategory::added;
  if (name == "improved") return ChangeCategory::improved;
  if (name == "fixed") return ChangeCategory::fixed;
  if (name == "update") return ChangeCategory::update;
  return std::nullopt;
}

std::vector<std::int64_t> partsOf(std::string_view version) {
  std::vector<std::int64_t> parts;
  for (const std::string_view part : splitText(version, '.')) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be consumed: "1.2.0" gives {1, 2, 0}, while "1..2" has an empty part,
    // "3-beta" stops at the dash, and a number too large for 64 bits sets the error. The message
    // quotes only the start of long input.
    if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
      throw std::invalid_argument("Invalid version part \"" + std::string(part.substr(0, 40)) + "\" in \"" +
                                  std::string(version.substr(0, 80)) + "\"");
    }
    parts.push_back(value);
  }
  return parts;
}

Changelog newestFirst(Changelog versions) {
  // Stable, so versions that compare equal, such as "1.2" and "1.2.0", keep their order from the
  // document.
  std::stable_sort(versions.begin(), versions.end(),
                   [](const auto& left, const auto& right) { return compareVersions(left.first, right.first) > 0; });
  return versions;
}

platform::Future<std::string> readText(const std::filesystem::path& file) {
  platform::Completer<std::string> completer;
  GFile* handle = g_file_new_for_path(file.c_str());
  g_file_load_contents_async(
      handle, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // Takes over the heap copy made for this callback, so it is freed on the failing and the
        // successful path alike. Completing the copy completes the future that readText returned.
        std::unique_ptr<platform::Completer<std::string>> done(static_cast<platform::Completer<std::string>*>(data));
        char* contents = nullptr;
        gsize size = 0;
        GError* error = nullptr;
        if (!g_file_load_contents_finish(G_FILE(source), result, &contents, &size, nullptr, &error)) {
          // The exception is built before the GError it is made from is freed.
          done->completeError(std::make_exception_ptr(platform::GlibError(error)));
          g_error_free(error);
          return;
        }
        // The length is passed explicitly, so the text does not end at an embedded zero byte;
        // GLib's buffer can be freed once it is copied.
        done->complete(std::string(contents, size));
        g_free(contents);
      },
      new platform::Completer<std::string>(completer));
  // The running operation holds its own reference to the file.
  g_object_unref(handle);
  return completer.future();
}

}  // namespace

std::string toString(ChangeCategory category) {
  switch (category) {
    case ChangeCategory::added:
      return "ChangeCategory.added";
    case ChangeCategory::improved:
      return "ChangeCategory.improved";
    case ChangeCategory::fixed:
      return "ChangeCategory.fixed";
    case ChangeCategory::update:
      return "ChangeCategory.update";
  }
  // Reached only for a value outside the enumerators.
  return "ChangeCategory.added";
}

Changelog parseChangelog(std::string_view text) {
  Changelog changelog;
  std::vector<ChangelogEntry>* current = nullptr;
  std::size_t start = 0;
  // With "a\nb" (size 3) the lines end at 1 and 3, and start becomes 2, then 4, which ends the
  // loop. A text ending in a newline yields one last empty line, which is skipped.
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = trimText(text.substr(start, end - start));
    start = end + 1;
    if (line.empty()) continue;
    // The line is already trimmed, so a heading without a version is just "##" and does not match;
    // the current version then stays open.
    if (line.starts_with("## ")) {
      const std::string version(trimText(line.substr(3)));
      auto found = std::find_if(changelog.begin(), changelog.end(),
                                [&version](const auto& each) { return each.first == version; });
      if (found == changelog.end()) {
        changelog.emplace_back(version, std::vector<ChangelogEntry>());
        // Adding a version may move the vector's elements, so the pointer is taken anew at each
        // heading. Entries go into the inner vector and leave it valid.
        current = &changelog.back().second;
      } else {
        found->second.clear();
        current = &found->second;
      }
      continue;
    }
    const std::size_t close = line.find(']');
    // Entries before the first heading are dropped. In "- [fixed] Crash [x]" the first bracket
    // closes at 8, so the tag is the 5 characters from 3 and the later bracket stays in the text.
    // After the "- [" check, close is at least 3, so close - 3 cannot wrap.
    if (!current || !line.starts_with("- [") || close == std::string_view::npos) continue;
    const std::optional<ChangeCategory> category = categoryOf(line.substr(3, close - 3));
    const std::string_view entry = trimText(line.substr(close + 1));
    if (category && !entry.empty()) current->push_back({*category, std::string(entry)});
  }
  return changelog;
}

int compareVersions(std::string_view left, std::string_view right) {
  const std::vector<std::int64_t> a = partsOf(left);
  const std::vector<std::int64_t> b = partsOf(right);
  // The first differing part decides, as numbers: "1.10" is newer than "1.9.3" because 10 > 9.
  // "1.2" and "1.2.0" are equal, the missing part reading as 0.
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::int64_t x = i < a.size() ? a[i] : 0;
    const std::int64_t y = i < b.size() ? b[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// `version` itself is left out, as only strictly newer ones pass. Throws for a version that
// compareVersions rejects.
Changelog changesSince(const Changelog& changelog, std::string_view version) {
  Changelog kept;
  for (const auto& each : changelog) {
    if (compareVersions(each.first, version) > 0) kept.push_back(each);
  }
  return newestFirst(std::move(kept));
}

Changelog latestChanges(const Changelog& changelog, std::size_t count) {
  Changelog sorted = newestFirst(changelog);
  // Cut only after sorting, so the newest remain whatever the document's order.
  if (sorted.size() > count) sorted.resize(count);
  return sorted;
}

platform::Future<Changelog> loadChangelog(std::filesystem::path assetsDir) {
  platform::Future<std::string> reading = readText(assetsDir / "assets" / "changelog.md");
  const std::string text = co_await reading;
  co_return parseChangelog(text);
}

// The arguments are taken by value because the coroutine still needs `version` after the load. An
// invalid version fails the future.
platform::Future<Changelog> getChangesSince(std::filesystem::path assetsDir, std::string version) {
  platform::Future<Changelog> loading = loadChangelog(std::move(assetsDir));
  const Changelog changelog = co_await loading;
  co_return changesSince(changelog, version);
}

platform::Future<Changelog> getLatestChanges(std::filesystem::path assetsDir) {
  platform::Future<Changelog> loading = loadChangelog(std::move(assetsDir));
  const Changelog changelog = co_await loading;
  co_return latestChanges(changelog);
}

}  // namespace tessarel
