#pragma once

#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/gesturedrag.h>
#include <gtkmm/gesturezoom.h>
#include <gtkmm/label.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/widgets/mindmap/mindmap_painter.h"
#include "app/widgets/mindmap/mindmap_parser.h"
#include "app/widgets/mindmap/mindmap_viewport.h"

namespace tessarel {

struct ThemeData;

// A mind map written in the mindmap subset of the Mermaid language, drawn as a left-to-right tree of chips in a
// pan-and-zoom area that starts fitted to the space it has: dragging pans, a pinch or the wheel zooms (within 0.3
// and 3) about the pointer, a touchpad's scroll pans and with Ctrl zooms. Text that is no mind map is shown as it is,
// selectable, in a monospace font of size 12. `height`: none for as tall as the map needs at its width, a finite
// height, or infinity to fill the height given (340 where none is given). Main loop only.
class MermaidMindmap : public Gtk::Box {
 public:
  explicit MermaidMindmap(std::string source, std::optional<double> height = std::nullopt);

  // Shows other text. The user's panning and zooming stay while the canvas and the viewport keep their sizes.
  void setSource(std::string source);

  [[nodiscard]] bool showsMap() const { return root_.has_value(); }
  [[nodiscard]] const MindmapTransform& transform() const { return transform_; }
  [[nodiscard]] MindmapSize viewport() const { return viewport_; }
  [[nodiscard]] const MindmapLayout* mapLayout() const { return layout_.get(); }

  // What the gestures do, also for tests.
  void pan(double x, double y);
  void zoom(double x, double y, double factor);

 private:
  class Canvas : public Gtk::DrawingArea {
   public:
    explicit Canvas(MermaidMindmap& owner);

   protected:
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void get_preferred_width_vfunc(int& minimum, int& natural) const override;
    void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
    void get_preferred_height_vfunc(int& minimum, int& natural) const override;
    void on_size_allocate(Gtk::Allocation& allocation) override;
    bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
    bool on_scroll_event(GdkEventScroll* event) override;

   private:
    MermaidMindmap& owner_;
  };

  void relayout(const ThemeData& theme);
  void allocated(double width, double height);

  std::string source_;
  std::optional<double> height_;
  std::optional<MindmapNode> root_;
  std::shared_ptr<const MindmapLayout> layout_;
  std::optional<MindmapPainter> painter_;
  MindmapTransform transform_;
  MindmapSize viewport_;
  // The sizes the transform was last fitted to: none until the first layout.
  std::optional<std::pair<MindmapSize, MindmapSize>> fitted_;
  MindmapTransform gestureStart_;
  Canvas canvas_;
  Gtk::Label text_;
  Glib::RefPtr<Gtk::GestureDrag> drag_;
  Glib::RefPtr<Gtk::GestureZoom> pinch_;
};

}  // namespace tessarel
