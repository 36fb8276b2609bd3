#include "app/widgets/layouts/clipboard_and_download.h"

#include <gtkmm/clipboard.h>

#include "platform/channels/file_selector_client.h"

namespace tessarel {

platform::Future<void> copyToClipboard(std::string text) {
  // GTK takes ownership of the selection at once; the text is served from here on.
  Gtk::Clipboard::get()->set_text(text);
  return platform::Future<void>::ready();
}

platform::Future<void> triggerBrowserDownload(platform::FileSelectorClient& files, std::vector<std::uint8_t> bytes,
                                              std::string fileName, std::string contentType) {
  platform::SaveFileOptions options;
  options.dialog.title = "Save file";
  options.suggestedName = std::move(fileName);
  options.data = std::move(bytes);
  auto saving = files.saveFile(std::move(options));
  co_await saving;
}

}  // namespace tessarel
