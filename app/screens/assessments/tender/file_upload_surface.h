#pragma once

#include <gtkmm/eventbox.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/documents/overview_file_panel.h"
#include "app/screens/assessments/widgets/image_views/desktop_image_drop_target.h"

namespace tessarel {

struct FileUploadSurfaceOptions {
  std::string title;
  // Shown under the title when not empty.
  std::string message;
  // A button of this label under the texts when not empty ("file_upload_surface_button"); it uploads too.
  std::string buttonLabel;
  std::string hint;
  std::string caption;
  // Absent: the surface is disabled and takes no tap.
  std::function<void()> onUpload;
  // Absent (or the surface disabled): drops are refused. Given the local paths of the drop.
  std::function<void(std::vector<std::string> paths)> onDrop;
};

// The surface that takes files ("file_upload_surface"): an outlined block with an upload mark, the title
// ("file_upload_surface_title"), the hint and the caption; a tap uploads, files dragged from the desktop are
// dropped on it. Main loop only.
class FileUploadSurface : public Gtk::EventBox, public DesktopImageDropTarget {
 public:
  explicit FileUploadSurface(FileUploadSurfaceOptions options);

  [[nodiscard]] bool enabled() const { return static_cast<bool>(options_.onUpload); }
  [[nodiscard]] bool dragging() const { return dragging_; }
  void setDragging(bool dragging) override;
  void handleDroppedFiles(std::vector<std::string> paths) override;

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  FileUploadSurfaceOptions options_;
  bool dragging_ = false;
};

// The further ways of adding files under an upload surface ("<name>"): a divider with "or" in its middle
// ("<name>_or"), then a centred, wrapping group of outlined buttons in the actions' order ("<name>_<i>"), each
// calling its action with the button. None without actions. Main loop only.
[[nodiscard]] Gtk::Widget* makeFileSourceButtons(const std::vector<FilesSourceAction>& actions,
                                                 const std::string& name);

}  // namespace tessarel
