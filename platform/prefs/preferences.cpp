/*
 * Keeps the preferences as one JSON object in memory and copies it to disk through a worker queue.
 * Opening starts or joins a load, which removes old temporaries and then reads the file into a
 * store that the handles share. Getters look only at memory and check the stored type. A change
 * edits memory first and then queues a write of the whole object, so a read right after it sees
 * the new value without waiting for the disk.
 */
#include "platform/prefs/preferences.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/async/worker.h"

namespace tessarel::platform {

// path is set once, at construction. data belongs to the main loop: jobs given to io capture
// copies of what they need, so no lock guards it.
struct Preferences::Store {
  explicit Store(std::filesystem::path path) : path(std::move(path)) {}

  std::filesystem::path path;
  nlohmann::json data = nlohmann::json::object();
  WorkerQueue io;  // reads and writes of the file, in call order
};

namespace {

std::map<std::filesystem::path, Future<Preferences>>& openStores() {
  static std::map<std::filesystem::path, Future<Preferences>> stores;
  return stores;
}

// Worker thread.
nlohmann::json readFile(const std::filesystem::path& path) {
  gchar* contents = nullptr;
  gsize length = 0;
  GError* error = nullptr;
  if (!g_file_get_contents(path.c_str(), &contents, &length, &error)) {
    // Only a missing file counts as empty. Other failures, such as denied permission, must throw:
    // read as empty, they would let the next write replace preferences still on disk.
    const bool missing = g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT);
    const std::string message = error->message;
    g_error_free(error);
    if (missing) return nlohmann::json::object();
    throw PreferencesError("Cannot read the preferences: " + message);
  }
  // The last argument turns parse exceptions off: malformed or empty text gives a discarded value,
  // which is no object and so ends in the same branch as a valid [1].
  nlohmann::json data = nlohmann::json::parse(contents, contents + length, nullptr, false);
  g_free(contents);
  if (!data.is_object()) {
    g_warning("The preferences file %s is not a JSON object; starting with empty preferences", path.c_str());
    return nlohmann::json::object();
  }
  return data;
}

// Worker thread. GLib writes a temporary file beside the target, fsyncs it and renames it over the target, so a
// crash at any point leaves the old or the new file.
void writeFile(const std::filesystem::path& path, const std::string& text) {
  GError* error = nullptr;
  // Directory and file are created for the owner alone. A directory that already exists counts as
  // success.
  if (g_mkdir_with_parents(path.parent_path().c_str(), 0700) != 0 ||
      !g_file_set_contents_full(
          path.c_str(), text.data(), static_cast<gssize>(text.size()),
          static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE), 0600,
          &error)) {
    // A failed mkdir skips the write and leaves error null, with the reason in errno; a failed
    // write fills error.
    const std::string message = error ? error->message : g_strerror(errno);
    g_clear_error(&error);
    throw PreferencesError("Cannot write the preferences: " + message);
  }
}

// Worker thread. A write killed midway leaves its temporary, "<file>.XXXXXX" as GLib names it, beside the file;
// those older than a writer could still be working on are removed. Best effort: what cannot be removed stays.
void removeStaleTemporaries(const std::filesystem::path& path) {
  constexpr auto kStaleAfter = std::chrono::minutes(10);
  const std::string prefix = path.filename().string() + ".";
  std::error_code failed;
  const auto now = std::filesystem::file_time_type::clock::now();
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), failed)) {
    const std::string name = entry.path().filename().string();
    // For shared_preferences.json the prefix has 24 characters, so
    // "shared_preferences.json.A1b2C3" (30) matches and "shared_preferences.json.bak" (27) does
    // not.
    const bool temporary = name.size() == prefix.size() + 6 && name.starts_with(prefix) &&
                           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                                       [](char c) { return g_ascii_isalnum(c); });
    if (!temporary || !entry.is_regular_file(failed)) continue;
    const auto written = entry.last_write_time(failed);
    // last_write_time clears failed when it succeeds, so an error on an earlier entry does not
    // block this one. A temporary 3 minutes old stays, one 11 minutes old goes.
    if (!failed && now - written > kStaleAfter) std::filesystem::remove(entry.path(), failed);
  }
}

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

// The pointer refers into data, so use it before the store changes. A key holding JSON null is
// found, and the typed getters then throw instead of answering none.
const nlohmann::json* find(const nlohmann::json& data, const std::string& key) {
  auto found = data.find(key);
  return found == data.end() ? nullptr : &*found;
}

[[noreturn]] void wrongType(const std::string& key, const char* expected) {
  throw PreferencesTypeError("The preference " + quoted(key) + " is not " + expected);
}

// Takes the shared pointer by value so that the store outlives the suspension. data is replaced
// only after a successful read; a failed one leaves the old object.
Future<void> reloadStore(std::shared_ptr<Preferences::Store> store) {
  // Named: GCC 12 corrupts a capturing lambda that is a temporary of a co_await expression.
  Future<nlohmann::json> reading = store->io.run([path = store->path] { return readFile(path); });
  nlohmann::json fresh = co_await reading;
  store->data = std::move(fresh);
}

}  // namespace

std::filesystem::path Preferences::defaultPath() {
  std::filesystem::path base;
  const char* data_home = std::getenv("XDG_DATA_HOME");
  // A relative or empty XDG_DATA_HOME is ignored, as the XDG rules ask; an empty HOME counts as
  // unset too.
  if (data_home && *data_home == '/') {
    base = data_home;
  } else {
    const char* home = std::getenv("HOME");
    base = std::filesystem::path(home && *home ? home : g_get_home_dir()) / ".local" / "share";
  }
  return base / "tessarel" / "shared_preferences.json";
}

Future<Preferences> Preferences::open() {
  std::filesystem::path path = defaultPath();
  auto& stores = openStores();
  auto found = stores.find(path);
  // A failed load is forgotten so that the next open tries again.
  if (found != stores.end() && !found->second.hasError()) return found->second;
  Future<Preferences> loading = load(path);
  // Stored while the load may still be running, so a second open joins it instead of making a
  // second store whose writes would drop the first one's keys. Plain insert would keep a failed
  // entry.
  stores.insert_or_assign(path, loading);
  return loading;
}

Future<Preferences> Preferences::load(std::filesystem::path path) {
  auto store = std::make_shared<Store>(std::move(path));
  Future<void> cleaning = store->io.run([path = store->path] { removeStaleTemporaries(path); });
  co_await cleaning;
  co_await reloadStore(store);
  co_return Preferences(store);
}

const std::filesystem::path& Preferences::path() const { return store_->path; }

std::optional<std::string> Preferences::getString(const std::string& key) const {
  const nlohmann::json* value = find(store_->data, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) wrongType(key, "a string");
  return value->get<std::string>();
}

std::optional<bool> Preferences::getBool(const std::string& key) const {
  const nlohmann::json* value = find(store_->data, key);
  if (!value) return std::nullopt;
  if (!value->is_boolean()) wrongType(key, "a bool");
  return value->get<bool>();
}

std::optional<std::int64_t> Preferences::getInt(const std::string& key) const {
  const nlohmann::json* value = find(store_->data, key);
  if (!value) return std::nullopt;
  // The parser keeps non-negative numbers as unsigned, and is_number_integer accepts those too:
  // 9223372036854775808, one past the limit, would pass that check and come out negative.
  if (value->is_number_unsigned() &&
      value->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    wrongType(key, "a 64-bit integer");
  }
  if (!value->is_number_integer()) wrongType(key, "an integer");
  return value->get<std::int64_t>();
}

std::optional<double> Preferences::getDouble(const std::string& key) const {
  const nlohmann::json* value = find(store_->data, key);
  if (!value) return std::nullopt;
  // A 3 in the file is an integer and throws; setDouble with 3.0 writes 3.0, which reads back as a
  // real.
  if (!value->is_number_float()) wrongType(key, "a real number");
  return value->get<double>();
}

std::optional<std::vector<std::string>> Preferences::getStringList(const std::string& key) const {
  const nlohmann::json* value = find(store_->data, key);
  if (!value) return std::nullopt;
  if (!value->is_array()) wrongType(key, "a string list");
  std::vector<std::string> list;
  for (const auto& item : *value) {
    // One item of another type rejects the whole list; an empty array gives an empty list, not
    // none.
    if (!item.is_string()) wrongType(key, "a string list");
    list.push_back(item.get<std::string>());
  }
  return list;
}

bool Preferences::containsKey(const std::string& key) const { return store_->data.contains(key); }

std::vector<std::string> Preferences::keys() const {
  std::vector<std::string> keys;
  for (const auto& item : store_->data.items()) keys.push_back(item.key());  // nlohmann::json keeps keys sorted
  return keys;
}

Future<void> Preferences::setString(std::string key, std::string value) { return set(std::move(key), value); }

Future<void> Preferences::setBool(std::string key, bool value) { return set(std::move(key), value); }

Future<void> Preferences::setInt(std::string key, std::int64_t value) { return set(std::move(key), value); }

Future<void> Preferences::setDouble(std::string key, double value) { return set(std::move(key), value); }

Future<void> Preferences::setStringList(std::string key, std::vector<std::string> value) {
  return set(std::move(key), value);
}

Future<void> Preferences::remove(std::string key) {
  store_->data.erase(key);
  return persist();
}

Future<void> Preferences::set(std::string key, nlohmann::json value) {
  // Overwrites a value of any type, so a key may change type. Memory keeps the change even if the
  // write fails.
  store_->data[key] = std::move(value);
  return persist();
}

Future<void> Preferences::persist() {
  // The snapshot is taken now, so queued writes land in call order and the last one holds every change.
  return store_->io.run([path = store_->path, text = store_->data.dump()] { writeFile(path, text); });
}

Future<void> Preferences::reload() { return reloadStore(store_); }

}  // namespace tessarel::platform
