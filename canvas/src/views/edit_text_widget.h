#pragma once

#include <gtkmm/eventbox.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <functional>
#include <memory>
#include <optional>

#include "canvas/src/controllers/drawables/text_drawable.h"
#include "canvas/src/controllers/helpers/focus_node.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/stream.h"

namespace tessarel {

class PainterCanvasNotification;
class PainterController;

// The text editor page, laid over the canvas by the text layer: a centred multi-line field on a black backdrop at
// 38 %, holding the text of one text drawable and taking the focus after its first frame. The edit ends when the
// field loses the focus (a tap on the backdrop, another focus change): a text left is stored trimmed, with the text
// style current then, as one undo step; a blank one removes the drawable in one step; then the page closes, once.
// What it did goes up as DrawableEditedNotification or DrawableDeletedNotification through `dispatch`, outside the
// canvas page's listener. Main loop only.
class EditTextWidget : public Gtk::EventBox {
 public:
  static constexpr int kMaxLength = 1000;
  static constexpr double kBackdropOpacity = 0.38;
  static constexpr int kMaxLines = 10;

  EditTextWidget(PainterController& controller, std::shared_ptr<const TextDrawable> drawable,
                 std::function<void(const PainterCanvasNotification&)> dispatch,
                 std::function<void(EditTextWidget&)> close);
  ~EditTextWidget() override;

  // Ends the edit; after the first call it does nothing.
  void onEditingComplete();
  // A new undo step.
  void updateDrawable(const std::shared_ptr<const TextDrawable>& oldDrawable,
                      const std::shared_ptr<const TextDrawable>& newDrawable);
  // The window's bottom inset (an on-screen keyboard's height) changed: one that shrinks while the field has the
  // focus ends the edit. Desktops have no such keyboard; their inset stays 0.
  void didChangeMetrics(double bottomInset);

  [[nodiscard]] Gtk::TextView& field() { return field_; }
  [[nodiscard]] FocusNode& textFieldNode() { return *node_; }
  [[nodiscard]] bool editingDone() const { return editingDone_; }

  // What lifts the field above a keyboard: the part of the keyboard (inset K) over the canvas (top T, height C) in a
  // window of height H, K − (H − C − T) within [0, H]; without a canvas surface T is 0 and C is H.
  [[nodiscard]] static double bottomMargin(double windowHeight, double bottomInset, std::optional<double> canvasTop,
                                           std::optional<double> canvasHeight);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_button_press_event(GdkEventButton* event) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void focusListener();
  void applyStyle();
  void relayout();

  PainterController& controller_;
  std::shared_ptr<const TextDrawable> drawable_;
  std::function<void(const PainterCanvasNotification&)> dispatch_;
  std::function<void(EditTextWidget&)> close_;
  Gtk::ScrolledWindow scroller_;
  Gtk::TextView field_;
  // The settings' node, or one of the editor's own when they carry none.
  std::shared_ptr<FocusNode> node_;
  bool ownNode_ = false;
  platform::Subscription focusListener_;
  sigc::connection toplevelFocus_;
  double lastBottomInset_ = 0;
  bool editingDone_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
