#pragma once

#include <gtkmm/eventbox.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/widgets/desktop_image_drop_target.h"

namespace Gtk {
class Label;
}

namespace tessarel {

class DecoratedBox;

struct FileUploadSurfaceOptions {
  std::string title;
  // The second line of the full layout.
  std::string subtitle;
  // The third, small line of the full layout.
  std::optional<std::string> hint;
  // Off: taps and drops are ignored and the surface is never highlighted.
  bool enabled = true;
  // One line: the glyph and the title.
  bool compact = false;
  std::function<void()> onPick;
  // Absent: the surface is no drop target. Given the local paths of a drop, in the order they came.
  std::function<void(std::vector<std::string> paths)> onDrop;
};

// The one drop zone and upload button of file views ("file_upload_surface"): a rounded, tinted area whose tap asks
// the host to pick files and onto which files are dragged from the desktop. It neither picks nor uploads. Parts:
// "file_upload_surface_glyph", "file_upload_surface_title", and in the full layout "file_upload_surface_subtitle" and
// "file_upload_surface_hint". Main loop only.
class FileUploadSurface : public Gtk::EventBox, public DesktopImageDropTarget {
 public:
  static constexpr const char* kDraggingTitle = "Drop files here";

  explicit FileUploadSurface(FileUploadSurfaceOptions options);

  [[nodiscard]] bool enabled() const { return options_.enabled; }
  [[nodiscard]] bool acceptsDrops() const { return options_.enabled && static_cast<bool>(options_.onDrop); }
  [[nodiscard]] bool highlighted() const { return options_.enabled && dragging_; }
  void setDragging(bool dragging) override;
  void handleDroppedFiles(std::vector<std::string> paths) override;

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  void paint();

  FileUploadSurfaceOptions options_;
  bool dragging_ = false;
  DecoratedBox* face_ = nullptr;
  Gtk::Label* title_ = nullptr;
};

}  // namespace tessarel
