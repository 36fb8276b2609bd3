#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/async/future.h"

namespace tessarel::platform {

// Reading or writing the preferences file failed.
class PreferencesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A key holds a value of another type than the one asked for.
class PreferencesTypeError : public PreferencesError {
 public:
  using PreferencesError::PreferencesError;
};

// The application's preferences: one JSON object in the user data directory. Every handle to one file in a process
// shares one in-memory object, which is the single source: a write persists the whole current object, so a part of
// the program never wipes keys written by another. Setters change memory at once and write in the background, in
// call order, atomically (temporary file in the same directory, fsync, rename); the future fails with
// PreferencesError when the write fails. Main loop only.
class Preferences {
 public:
  // "$XDG_DATA_HOME/tessarel/shared_preferences.json", or under "$HOME/.local/share" without XDG_DATA_HOME; the
  // environment is read at each call.
  [[nodiscard]] static std::filesystem::path defaultPath();

  // The store at defaultPath(), loaded once per process and file; later opens give the same store. A missing file
  // is an empty store; a file that is not a JSON object is logged and read as empty. Temporaries left beside the
  // file by writes that were killed are removed first.
  [[nodiscard]] static Future<Preferences> open();

  [[nodiscard]] const std::filesystem::path& path() const;

  // None when absent; PreferencesTypeError when the key holds another type. Integers and reals are kept apart.
  [[nodiscard]] std::optional<std::string> getString(const std::string& key) const;
  [[nodiscard]] std::optional<bool> getBool(const std::string& key) const;
  [[nodiscard]] std::optional<std::int64_t> getInt(const std::string& key) const;
  [[nodiscard]] std::optional<double> getDouble(const std::string& key) const;
  [[nodiscard]] std::optional<std::vector<std::string>> getStringList(const std::string& key) const;

  [[nodiscard]] bool containsKey(const std::string& key) const;
  // Ascending.
  [[nodiscard]] std::vector<std::string> keys() const;

  [[nodiscard]] Future<void> setString(std::string key, std::string value);
  [[nodiscard]] Future<void> setBool(std::string key, bool value);
  [[nodiscard]] Future<void> setInt(std::string key, std::int64_t value);
  [[nodiscard]] Future<void> setDouble(std::string key, double value);
  [[nodiscard]] Future<void> setStringList(std::string key, std::vector<std::string> value);
  [[nodiscard]] Future<void> remove(std::string key);

  // Re-reads the file after the writes already queued, replacing the in-memory object.
  [[nodiscard]] Future<void> reload();

  struct Store;

 private:
  explicit Preferences(std::shared_ptr<Store> store) : store_(std::move(store)) {}
  static Future<Preferences> load(std::filesystem::path path);
  [[nodiscard]] Future<void> set(std::string key, nlohmann::json value);
  [[nodiscard]] Future<void> persist();

  std::shared_ptr<Store> store_;
};

}  // namespace tessarel::platform
