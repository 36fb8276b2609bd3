#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <gdkmm/pixbuf.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/services/files/file_viewer_item.h"
#include "shared/src/widgets/files/image_canvas.h"
#include "shared/src/widgets/files/image_zoom.h"

namespace tessarel {

// An image file: the toolbar with measure (when given), "Zoom out", the percentage, "Zoom in" and "Fit", over the
// picture. The bytes come from the item, the decoding runs on the worker pool. A new item id reloads and keeps the
// zoom; a load for an item no longer shown is dropped. Main loop only.
//
// Widget names: "image_file_viewer", "image_file_viewer_measure", "image_file_viewer_zoom_out",
// "image_file_viewer_zoom", "image_file_viewer_zoom_in", "image_file_viewer_fit", "image_file_viewer_loading",
// "image_file_viewer_canvas", "image_file_viewer_undecodable", "image_file_viewer_error_text",
// "image_file_viewer_retry".
class ImageFileViewer : public Gtk::Box {
 public:
  using Bytes = std::vector<std::uint8_t>;

  ImageFileViewer(FileViewerItem item, std::function<void()> onMeasure);

  void update(FileViewerItem item, std::function<void()> onMeasure);
  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] const ImageZoom& zoom() const { return zoom_; }
  [[nodiscard]] ImageCanvas& canvas() { return canvas_; }

 private:
  void buildToolbar();
  void applyZoom();
  void load();
  static platform::Future<void> run(ImageFileViewer* self, platform::CancellationToken token, FileViewerItem item,
                                    std::uint64_t generation);
  void showError(const std::string& text);

  FileViewerItem item_;
  std::function<void()> onMeasure_;
  ImageZoom zoom_;
  Gtk::Box toolbarSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Label* percent_ = nullptr;
  Gtk::Stack content_;
  Gtk::Box loadingBox_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Spinner spinner_;
  Gtk::Label loadingText_{"Loading image..."};
  ImageCanvas canvas_;
  Gtk::Box undecodable_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Box error_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Label errorText_;
  Gtk::Button retry_;
  bool loading_ = false;
  std::uint64_t generation_ = 0;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
