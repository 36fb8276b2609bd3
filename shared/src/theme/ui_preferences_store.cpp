#include "shared/src/theme/ui_preferences_store.h"

#include <exception>
#include <string>

#include "platform/prefs/preferences.h"

namespace tessarel {
namespace {

// The stored object, or none for no text or a text that is not a JSON object. Throws PreferencesTypeError
// when the key holds a value that is not a text.
std::optional<Json> storedObject(const platform::Preferences& preferences) {
  const std::optional<std::string> text = preferences.getString(UIPreferencesStore::kKey);
  if (!text) return std::nullopt;
  std::optional<Json> decoded = parseJsonOrNone(*text);
  if (!decoded || !decoded->is_object()) return std::nullopt;
  return decoded;
}

}  // namespace

platform::Future<std::optional<Json>> UIPreferencesStore::read() {
  std::optional<Json> stored;
  try {
    platform::Future<platform::Preferences> opening = platform::Preferences::open();
    platform::Preferences preferences = co_await opening;
    stored = storedObject(preferences);
  } catch (const std::exception&) {
    stored.reset();
  }
  co_return stored;
}

platform::Future<void> UIPreferencesStore::write(Json record) {
  platform::Future<platform::Preferences> opening = platform::Preferences::open();
  platform::Preferences preferences = co_await opening;
  // The merge and the set run in one turn of the loop, so no other save can slip in between.
  Json merged = Json::object();
  try {
    merged = storedObject(preferences).value_or(Json::object());
  } catch (const platform::PreferencesTypeError&) {
    // A value of another type is replaced whole.
  }
  for (auto& [key, value] : record.items()) merged[key] = value;
  platform::Future<void> writing = preferences.setString(kKey, merged.dump());
  co_await writing;
}

}  // namespace tessarel
