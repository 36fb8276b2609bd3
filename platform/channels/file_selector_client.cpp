/*
 * Asks the file selection plugin for its dialogs and turns the JSON answers into paths. Opening
 * files or a folder is one call whose answer goes through pathOf or pathsOf. Saving is a longer
 * coroutine: it opens the preferences, finds a start folder on a worker if the caller named none,
 * shows the dialog and then stores the chosen folder for the next save. Trouble with the
 * preferences never fails a save, while an error from the plugin does.
 */
#include "platform/channels/file_selector_client.h"

#include <glib.h>

#include <exception>
#include <filesystem>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "platform/prefs/preferences.h"

namespace tessarel::platform {
namespace {

// Leaves out the key of each empty option, so the plugin can tell "not given" from a value.
nlohmann::json argumentsOf(const FileDialogOptions& options) {
  nlohmann::json arguments = nlohmann::json::object();
  if (!options.title.empty()) arguments["title"] = options.title;
  if (!options.confirmButtonText.empty()) arguments["confirmButtonText"] = options.confirmButtonText;
  if (!options.initialDirectory.empty()) arguments["initialDirectory"] = options.initialDirectory;
  if (!options.acceptedTypeGroups.empty()) {
    nlohmann::json groups = nlohmann::json::array();
    for (const auto& group : options.acceptedTypeGroups) {
      groups.push_back({{"label", group.label}, {"extensions", group.extensions}, {"mimeTypes", group.mimeTypes}});
    }
    arguments["acceptedTypeGroups"] = std::move(groups);
  }
  return arguments;
}

// A null result, or anything else that is no string, counts as no choice.
std::optional<std::string> optionalPath(const nlohmann::json& result) {
  if (result.is_string()) return result.get<std::string>();
  return std::nullopt;
}

// resultOf throws inside the coroutine, so a plugin error fails the returned future instead of
// reaching the caller of openFile directly.
Future<std::optional<std::string>> pathOf(Future<engine::MethodResponse> answer) {
  engine::MethodResponse response = co_await answer;
  co_return optionalPath(PluginChannel::resultOf(response));
}

Future<std::vector<std::string>> pathsOf(Future<engine::MethodResponse> answer) {
  engine::MethodResponse response = co_await answer;
  nlohmann::json result = PluginChannel::resultOf(response);
  std::vector<std::string> paths;
  if (result.is_array()) {
    for (const auto& path : result) {
      if (path.is_string()) paths.push_back(path.get<std::string>());
    }
  }
  co_return paths;
}

// The user's downloads folder, else their home: never the program's working folder.
std::string downloadsFolder() {
  // May be null when no such folder is configured; GLib owns the string, so it is not freed here.
  const gchar* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (downloads && g_file_test(downloads, G_FILE_TEST_IS_DIR)) return downloads;
  return g_get_home_dir();
}

// The folder the last save went to while it is still one, else the downloads folder. On a worker: the folder may
// be on a mount that is slow to answer.
std::string startFolder(std::optional<std::string> last) {
  // A relative path would be resolved against the working folder, hence the check for an absolute
  // one first.
  if (last && g_path_is_absolute(last->c_str()) && g_file_test(last->c_str(), G_FILE_TEST_IS_DIR)) return *last;
  return downloadsFolder();
}

std::optional<std::string> lastSaveFolder(const std::optional<Preferences>& preferences) {
  if (!preferences) return std::nullopt;
  try {
    return preferences->getString(FileSelectorClient::kLastSaveFolderKey);
  } catch (const PreferencesTypeError&) {
    // Another program's value under the key: as if none were kept.
    return std::nullopt;
  }
}

// Turns a failed opening into an empty optional; get() is reached only once the future is known to
// have succeeded.
Future<std::optional<Preferences>> openedPreferences() {
  Future<Preferences> opening = Preferences::open();
  const std::exception_ptr failure = co_await failureOf(opening);
  if (failure) co_return std::nullopt;
  co_return opening.get();
}

// The arguments are held by value because they must last across the suspensions; the channel is
// only pointed to and is used after the first of them.
Future<std::optional<std::string>> saving(PluginChannel* channel, nlohmann::json arguments, bool chosenFolder) {
  Future<std::optional<Preferences>> opening = openedPreferences();
  std::optional<Preferences> preferences = co_await opening;
  if (!chosenFolder) {
    // lastSaveFolder runs here, before the hand-over, so the worker gets a plain string and never
    // touches the preferences.
    Future<std::string> finding = runOnWorker(&startFolder, lastSaveFolder(preferences));
    arguments["initialDirectory"] = co_await finding;
  }
  Future<std::optional<std::string>> answered = pathOf(channel->invoke("saveFile", std::move(arguments)));
  std::optional<std::string> place = co_await answered;
  // A cancelled dialog leaves the stored folder alone. Saving to "/home/u/Music/take.m4a" stores
  // "/home/u/Music", even when the caller had chosen the start folder.
  if (place && preferences && g_path_is_absolute(place->c_str())) {
    // Remembering the folder is a convenience: a failure to write it leaves the save as it was.
    Future<void> storing = preferences->setString(FileSelectorClient::kLastSaveFolderKey,
                                                  std::filesystem::path(*place).parent_path().string());
    (void)co_await failureOf(storing);
  }
  co_return place;
}

}  // namespace

FileSelectorClient::FileSelectorClient(ChannelTransport& transport) : channel_(transport, kChannel) {}

Future<std::optional<std::string>> FileSelectorClient::openFile(FileDialogOptions options) {
  return pathOf(channel_.invoke("openFile", argumentsOf(options)));
}

Future<std::vector<std::string>> FileSelectorClient::openFiles(FileDialogOptions options) {
  return pathsOf(channel_.invoke("openFiles", argumentsOf(options)));
}

Future<std::optional<std::string>> FileSelectorClient::saveFile(SaveFileOptions options) {
  nlohmann::json arguments = argumentsOf(options.dialog);
  if (!options.suggestedName.empty()) arguments["suggestedName"] = options.suggestedName;
  // A source path wins over the bytes, which are then not sent at all.
  if (!options.sourcePath.empty()) {
    arguments["sourcePath"] = options.sourcePath;
  } else {
    // JSON text can't hold raw bytes, so they go as Base64, four characters for every three bytes.
    // The JSON value copies the string, which is why it can be freed right after.
    gchar* encoded = g_base64_encode(options.data.data(), options.data.size());
    arguments["data"] = encoded;
    g_free(encoded);
  }
  return saving(&channel_, std::move(arguments), !options.dialog.initialDirectory.empty());
}

Future<std::optional<std::string>> FileSelectorClient::getDirectoryPath(FileDialogOptions options) {
  return pathOf(channel_.invoke("getDirectoryPath", argumentsOf(options)));
}

}  // namespace tessarel::platform
