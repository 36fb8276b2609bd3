#pragma once

#include <cairomm/surface.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/frame_animation.h"

namespace tessarel {

// What one list's handles show and carry; the line-item list and the issue tree differ only in these.
struct DragHandleInputs {
  std::vector<std::shared_ptr<LineItem>> items;  // the drag group; the dragged value is its first item
  bool active = false;
  int size = 24;  // the lane's width and least height; the line-item list uses 28 in touch mode
  int iconSize = 18;
  // The icon's distance below the handle's top; none centres it. Touch mode always centres it.
  std::optional<int> iconTop = 14;
  bool longPress = false;  // the drag starts after a 500 ms press
  bool touch = false;
  // The drag target, same application only; a list's rows accept only their own.
  std::string target = "application/x-tessarel-line-item";
  std::string tooltip = "Drag to edges to reorder, or center to make a child";
  std::string longPressLabel = "Long press drag handle to reorder or make a child";
  // The card drawn under the pointer while the group moves; none draws GTK's default icon.
  std::function<std::unique_ptr<Gtk::Widget>()> feedback;
};

// The handle a row is dragged by: a grip icon (secondary text colour in touch mode, else the text colour; 170 of 255
// alpha while active, 120 otherwise) under the grab cursor, the whole handle at 18 % opacity while inactive and fading
// to 100 % and back over 120 ms. In long-press mode it is labelled for assistive tools as a button; otherwise its
// tooltip shows after 400 ms of hovering (timed by Clock::current). Dragging starts at once, or after the long press;
// the feedback, painted once into a surface, follows the pointer and the handle's place stays empty until the drag
// ends. Rebound as its row is recycled. Main loop only.
class DragHandle : public Gtk::EventBox {
 public:
  static constexpr platform::Clock::Duration kFade{120};
  static constexpr platform::Clock::Duration kTooltipDelay{400};
  static constexpr platform::Clock::Duration kLongPress{500};
  static constexpr const char* kCursor = "grab";

  DragHandle();
  ~DragHandle() override;

  void bind(DragHandleInputs inputs);

  [[nodiscard]] const DragHandleInputs& inputs() const { return inputs_; }
  // The dragged item's id; empty while the handle carries nothing.
  [[nodiscard]] std::string draggedId() const;
  // The dragged item, when `context` is a drag of `target` that a handle started.
  [[nodiscard]] static std::shared_ptr<LineItem> draggedOf(const Glib::RefPtr<Gdk::DragContext>& context,
                                                           const std::string& target);
  // Where the fade is heading, and where it is now.
  [[nodiscard]] double targetOpacity() const { return inputs_.active ? 1.0 : 0.18; }
  [[nodiscard]] double shownOpacity() const { return get_opacity(); }
  [[nodiscard]] Color iconColor() const { return iconColor_; }
  // The tooltip window while it is shown, else null.
  [[nodiscard]] Gtk::Window* shownTooltip();
  [[nodiscard]] bool dragging() const { return dragging_; }
  // What a running drag does to the handle (its place stays, empty), from the drag's start to its end.
  void showDragging(bool dragging);
  // `widget` drawn once, off screen, at its natural size: the drag's icon. The widget is the caller's.
  [[nodiscard]] static Cairo::RefPtr<Cairo::ImageSurface> paintedIcon(Gtk::Widget& widget);

 protected:
  void on_realize() override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;
  bool on_button_press_event(GdkEventButton* event) override;
  // A click on the handle is no tap on the row that holds it (the touch layout places it inside the card).
  bool on_button_release_event(GdkEventButton* event) override;
  void on_drag_begin(const Glib::RefPtr<Gdk::DragContext>& context) override;
  void on_drag_end(const Glib::RefPtr<Gdk::DragContext>& context) override;
  void on_drag_data_get(const Glib::RefPtr<Gdk::DragContext>& context, Gtk::SelectionData& selection, guint info,
                        guint time) override;

 private:
  void applyLook();
  void applyDragSource();
  void showTooltip();
  void hideTooltip();

  DragHandleInputs inputs_;
  bool bound_ = false;
  Gtk::Label* icon_;
  int shownIconSize_ = 18;
  Color iconColor_;
  double fadeFrom_ = 0.18;
  FrameAnimation fade_;
  platform::Timer tooltipTimer_;
  std::unique_ptr<Gtk::Window> tooltip_;
  Glib::RefPtr<Gtk::GestureLongPress> longPress_;
  bool dragging_ = false;
  std::string sourceTarget_;  // the target the drag source is set for; empty while none is
};

}  // namespace tessarel
