#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "app/widgets/audio_player_bar.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/services/files/file_viewer_item.h"

namespace tessarel {

// An audio file under the toolbar (fallback title "Audio", badge the upper-cased audio extension): the audio glyph,
// the name ("Audio file" without one), the player and, given `onDownload`, "Download File". The bytes are written to
// the process's private temporary directory on the worker pool (AudioPreviewFile) and played from there; the file is
// removed when another item is shown and when the viewer closes. A failed load or write shows "Failed to load
// audio: ..."; a load for an item no longer shown is dropped. Main loop only.
//
// Widget names: "audio_file_viewer", "audio_file_viewer_name", "audio_file_viewer_loading",
// "audio_file_viewer_error", "audio_file_viewer_download"; the player "audio_player_bar".
class AudioFileViewer : public Gtk::Box {
 public:
  AudioFileViewer(FileViewerItem item, std::function<void()> onDownload, AudioPlayerFactory makePlayer = nullptr);
  ~AudioFileViewer() override;

  void update(FileViewerItem item, std::function<void()> onDownload);
  [[nodiscard]] bool loading() const { return loading_; }
  // The playable file written for the item shown, if any.
  [[nodiscard]] const std::optional<std::filesystem::path>& playableFile() const { return playable_; }
  [[nodiscard]] AudioPlayerBar* player() const { return player_; }

 private:
  void build();
  void load();
  static platform::Future<void> run(AudioFileViewer* self, platform::CancellationToken token, FileViewerItem item,
                                    std::uint64_t generation);
  void dropPlayableFile();

  FileViewerItem item_;
  std::function<void()> onDownload_;
  AudioPlayerFactory makePlayer_;
  Gtk::Box* column_ = nullptr;
  Gtk::Stack* playerArea_ = nullptr;
  Gtk::Label* errorText_ = nullptr;
  AudioPlayerBar* player_ = nullptr;
  std::optional<std::filesystem::path> playable_;
  bool loading_ = false;
  std::uint64_t generation_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
