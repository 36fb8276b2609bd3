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
#include "shared/src/widgets/files/image_zoom.h"

namespace tessarel {

// The picture of an image viewer: fitted inside its area ("contain") and centred, then scaled by the zoom about the
// area's top-left corner and moved by the pan. Dragging pans; Ctrl and the wheel zoom by gesture between 0.5 and 4
// times, leaving the button factor alone. Main loop only.
class ImageCanvas : public Gtk::DrawingArea {
 public:
  ImageCanvas();
  void setImage(Glib::RefPtr<Gdk::Pixbuf> image);
  // What a button press does: the pure scale `factor`, no pan, no gesture zoom.
  void setButtonZoom(double factor);
  [[nodiscard]] double panX() const { return panX_; }
  [[nodiscard]] double panY() const { return panY_; }
  [[nodiscard]] double scale() const { return scale_; }
  // Pans by (dx, dy), as a drag does.
  void panBy(double dx, double dy);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  bool on_motion_notify_event(GdkEventMotion* event) override;
  bool on_scroll_event(GdkEventScroll* event) override;

 private:
  Glib::RefPtr<Gdk::Pixbuf> image_;
  double scale_ = 1;
  double panX_ = 0;
  double panY_ = 0;
  double dragX_ = 0;
  double dragY_ = 0;
};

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
