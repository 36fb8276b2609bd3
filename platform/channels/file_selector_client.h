#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/channels/plugin_channel.h"

namespace tessarel::platform {

// One entry of a dialog's file type list: files match by extension (no dot, either case) or MIME type pattern.
struct FileTypeGroup {
  std::string label;
  std::vector<std::string> extensions;
  std::vector<std::string> mimeTypes;
};

// What the dialogs show; empty texts leave the platform's defaults.
struct FileDialogOptions {
  std::string title;
  std::string confirmButtonText;
  std::string initialDirectory;
  std::vector<FileTypeGroup> acceptedTypeGroups;
};

struct SaveFileOptions {
  FileDialogOptions dialog;
  std::string suggestedName;
  // Written by the plugin to the chosen place before it answers.
  std::vector<std::uint8_t> data;
  // When set, a local file that the plugin copies to the chosen place instead of `data`: large files never pass
  // through the channel.
  std::string sourcePath;
};

// The typed client of the file selection plugin ("tessarel/file_selector"). Every call fails with
// PluginChannelError when the plugin answers an error: "multiple_request" while another of its dialogs is open,
// "write_failed" when saving the bytes failed. Main loop only; the transport must outlive the client.
class FileSelectorClient {
 public:
  static constexpr const char* kChannel = "tessarel/file_selector";
  static constexpr const char* kMultipleRequest = "multiple_request";

  explicit FileSelectorClient(ChannelTransport& transport);

  // The chosen path, or none when the dialog was closed without a choice.
  [[nodiscard]] Future<std::optional<std::string>> openFile(FileDialogOptions options = {});
  // The chosen paths; empty when closed without a choice.
  [[nodiscard]] Future<std::vector<std::string>> openFiles(FileDialogOptions options = {});
  // The preference that keeps the folder the last save went to.
  static constexpr const char* kLastSaveFolderKey = "last_save_folder";

  // The place the bytes were written to, or none when cancelled. Without an initial directory the dialog opens in
  // the folder the last save went to, while it still is one, else in the user's downloads folder (their home
  // without one): never in the program's working folder. The client must outlive the save.
  [[nodiscard]] Future<std::optional<std::string>> saveFile(SaveFileOptions options);
  [[nodiscard]] Future<std::optional<std::string>> getDirectoryPath(FileDialogOptions options = {});

 private:
  PluginChannel channel_;
};

}  // namespace tessarel::platform
