#pragma once

// The file selection plugin's side of the channel for tests of the pickers' users: every open answers with the
// paths given (a single open the first, or none); a save writes what it was handed to `savePath` and answers it (none:
// a cancelled dialog).

#include <glib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/json_method_codec.h"
#include "platform/channels/channel_transport.h"

namespace tessarel::test {

class ChosenFilesTransport final : public platform::ChannelTransport {
 public:
  void send(const std::string&, Bytes message, Reply reply) override {
    const auto call = engine::JsonMethodCodec::decodeCall(message);
    if (call && call->method == "saveFile") {
      saved.push_back(call->arguments.value("suggestedName", ""));
      titles.push_back(call->arguments.value("title", ""));
      if (savePath) write(call->arguments.value("sourcePath", ""), call->arguments.value("data", ""));
      reply(engine::JsonMethodCodec::encodeResponse(
          engine::MethodResponse::success(savePath ? nlohmann::json(*savePath) : nlohmann::json(nullptr))));
      return;
    }
    if (call && call->method == "openFile") {
      reply(engine::JsonMethodCodec::encodeResponse(
          engine::MethodResponse::success(chosen.empty() ? nlohmann::json(nullptr) : nlohmann::json(chosen.front()))));
      return;
    }
    nlohmann::json paths = nlohmann::json::array();
    for (const std::string& path : chosen) paths.push_back(path);
    reply(engine::JsonMethodCodec::encodeResponse(call && call->method == "openFiles"
                                                      ? engine::MethodResponse::success(paths)
                                                      : engine::MethodResponse::notImplemented()));
  }
  void setHandler(const std::string&, Handler) override {}

  std::vector<std::string> chosen;
  std::optional<std::string> savePath;
  // The suggested names of the saves asked for.
  std::vector<std::string> saved;
  // Their dialogs' titles.
  std::vector<std::string> titles;

 private:
  // The plugin copies the file it was named, or writes the bytes it was handed.
  void write(const std::string& source, const std::string& data) const {
    if (!source.empty()) {
      std::filesystem::copy_file(source, *savePath, std::filesystem::copy_options::overwrite_existing);
      return;
    }
    gsize length = 0;
    guchar* decoded = g_base64_decode(data.c_str(), &length);
    std::ofstream(*savePath, std::ios::binary)
        .write(reinterpret_cast<const char*>(decoded), static_cast<std::streamsize>(length));
    g_free(decoded);
  }
};

}  // namespace tessarel::test
