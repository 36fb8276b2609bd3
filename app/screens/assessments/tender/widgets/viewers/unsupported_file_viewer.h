#pragma once

#include <functional>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/widgets/decorated_box.h"

namespace tessarel {

class FileViewerToolbar;

// The view of a file no viewer shows (BIM models, unknown kinds): the toolbar, then the kind's large icon, the name,
// the extension and the hint to download it, with "Download File" when the host gives a download. Holds no state.
// Main loop only.
//
// Widget names: "unsupported_file_viewer", "unsupported_file_viewer_icon", "unsupported_file_viewer_name",
// "unsupported_file_viewer_extension", "unsupported_file_viewer_download".
class UnsupportedFileViewer : public Gtk::Box {
 public:
  UnsupportedFileViewer(FileViewerItem item, std::function<void()> onDownload);

 private:
  FileViewerItem item_;
  std::function<void()> onDownload_;
  DecoratedBox iconBox_;
  Gtk::Label icon_;
  Gtk::Label name_;
  DecoratedBox extensionBox_;
  Gtk::Label extension_;
  Gtk::Label unavailable_;
  Gtk::Label hint_;
  Gtk::Button download_;
};

}  // namespace tessarel
