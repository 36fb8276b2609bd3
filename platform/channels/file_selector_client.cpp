#include "platform/channels/file_selector_client.h"

#include <glib.h>

namespace tessarel::platform {
namespace {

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

std::optional<std::string> optionalPath(const nlohmann::json& result) {
  if (result.is_string()) return result.get<std::string>();
  return std::nullopt;
}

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
  if (!options.sourcePath.empty()) {
    arguments["sourcePath"] = options.sourcePath;
  } else {
    gchar* encoded = g_base64_encode(options.data.data(), options.data.size());
    arguments["data"] = encoded;
    g_free(encoded);
  }
  return pathOf(channel_.invoke("saveFile", std::move(arguments)));
}

Future<std::optional<std::string>> FileSelectorClient::getDirectoryPath(FileDialogOptions options) {
  return pathOf(channel_.invoke("getDirectoryPath", argumentsOf(options)));
}

}  // namespace tessarel::platform
