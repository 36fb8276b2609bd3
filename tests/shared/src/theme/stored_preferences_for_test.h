#pragma once

// The preferences file of the appearance controllers' tests, read and written as the store keeps it on disk.

#include <fstream>
#include <sstream>
#include <string>

#include "platform/json/json_reader.h"
#include "platform/prefs/preferences.h"
#include "platform/state/provider_container.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

inline std::string preferencesFileText() {
  std::ifstream in(platform::Preferences::defaultPath());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The "ui_preferences" record as it now stands in the file on disk, not in memory.
inline Json storedUiPreferences() {
  const Json file = Json::parse(preferencesFileText());
  return Json::parse(file.at("ui_preferences").get<std::string>());
}

inline void storePreference(const std::string& key, const std::string& text) {
  platform::Preferences preferences = runUntilComplete(platform::Preferences::open());
  runUntilComplete(preferences.setString(key, text));
}

template <class P>
auto loadedValue(platform::ProviderContainer& container, const P& provider) {
  return runUntilComplete(container.future(provider));
}

}  // namespace tessarel::test
