#pragma once

#include <cairomm/surface.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/color.h"
#include "shared/src/widgets/frame_animation.h"

namespace tessarel {

// The drag target every line-item drop target accepts: same application only, carrying the dragged item's id.
inline constexpr const char* kLineItemDragTarget = "application/x-tessarel-line-item";

struct LineItemDragHandleInputs {
  std::vector<std::shared_ptr<LineItem>> items;  // the drag group; the dragged value is its first item
  bool active = false;
  int size = 24;  // the list uses 28 in touch mode
  int iconSize = 18;
  bool longPress = false;  // the drag starts after a 500 ms press
  bool touch = false;
};

// The handle a row is dragged by: a grip icon (secondary text colour in touch mode, else the text colour; 170 of 255
// alpha while active, 120 otherwise; 14 px below the top, or centred in touch mode) under the grab cursor, the whole
// handle at 18 % opacity while inactive and fading to 100 % and back over 120 ms. In long-press mode it is labelled
// for assistive tools as a button; otherwise its tooltip shows after 400 ms of hovering (timed by Clock::current).
// Dragging starts at once, or after the long press; the feedback follows the pointer and the handle's place stays
// empty until the drag ends. Rebound as its row is recycled. Main loop only.
class LineItemDragHandle : public Gtk::EventBox {
 public:
  static constexpr platform::Clock::Duration kFade{120};
  static constexpr platform::Clock::Duration kTooltipDelay{400};
  static constexpr platform::Clock::Duration kLongPress{500};
  static constexpr const char* kTooltip = "Drag to edges to reorder, or center to make a child";
  static constexpr const char* kLongPressLabel = "Long press drag handle to reorder or make a child";
  static constexpr const char* kCursor = "grab";

  LineItemDragHandle();
  ~LineItemDragHandle() override;

  void bind(LineItemDragHandleInputs inputs);

  [[nodiscard]] const LineItemDragHandleInputs& inputs() const { return inputs_; }
  // Where the fade is heading, and where it is now.
  [[nodiscard]] double targetOpacity() const { return inputs_.active ? 1.0 : 0.18; }
  [[nodiscard]] double shownOpacity() const { return get_opacity(); }
  [[nodiscard]] Color iconColor() const { return iconColor_; }
  // The tooltip window while it is shown, else null.
  [[nodiscard]] Gtk::Window* shownTooltip();
  [[nodiscard]] bool dragging() const { return dragging_; }
  // What a running drag does to the handle (its place stays, empty), from the drag's start to its end.
  void showDragging(bool dragging);
  // The drag's icon: the group's feedback card, drawn.
  [[nodiscard]] static Cairo::RefPtr<Cairo::ImageSurface> feedbackIcon(
      const std::vector<std::shared_ptr<LineItem>>& group);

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

  LineItemDragHandleInputs inputs_;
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
  bool sourceSet_ = false;
};

}  // namespace tessarel
