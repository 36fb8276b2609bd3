#pragma once

#include <gtkmm/eventbox.h>
#include <gtkmm/gesturedrag.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

struct ModalBottomSheetOptions {
  // Heights as fractions of the overlay's (the window's) height: where the sheet opens and how far dragging its
  // grip moves it.
  double initialFraction = 0.5;
  double minFraction = 0.25;
  double maxFraction = 1.0;
  // A tap on the barrier closes the sheet without a result.
  bool dismissible = true;
  Color barrierColor{0x8A000000};
  // The sheet's widget name; its grip is "<name>_grip".
  std::string name = "modal_bottom_sheet";
  // The sheet's colours; none reads the current theme (ThemeStyleProvider::currentTheme).
  std::optional<ThemeData> theme;
};

// The sheet itself: a surface across the bottom of the overlay, rounded at the top, with a grip that drags its
// height between the options' fractions; the content fills the rest (give it a scrolled window when it may be
// longer). Made by showModalBottomSheet.
class ModalBottomSheetFrame : public DecoratedBox {
 public:
  ModalBottomSheetFrame(const ModalBottomSheetOptions& options, std::unique_ptr<Gtk::Widget> content);
  ~ModalBottomSheetFrame() override;

  [[nodiscard]] double fraction() const { return fraction_; }
  // Clamped to the options' limits.
  void setFraction(double fraction);
  // What a drag of the grip by `dy` pixels (down is positive) from `startFraction` does.
  void dragFrom(double startFraction, double dy);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  // The overlay the sheet was shown in (the barrier's layer is its direct parent), allocated before the sheet.
  [[nodiscard]] Gtk::Widget* referenceWidget() const;
  [[nodiscard]] int referenceHeight() const;

  ModalBottomSheetOptions options_;
  double fraction_;
  double dragStart_ = 0;
  Gtk::EventBox grip_;
  Glib::RefPtr<Gtk::GestureDrag> drag_;
  std::unique_ptr<Gtk::Widget> content_;
  sigc::connection referenceResized_;
  mutable int measuredReference_ = 0;
  platform::CancellationScope scope_;
};

// Shows `builder`'s content in a modal bottom sheet in the nearest Gtk::Overlay above `context`, over a barrier;
// completes as showOverlayDialog does (the content calls `complete`, a barrier tap gives none). Fails with
// std::logic_error without an overlay. Main loop only.
template <class T>
[[nodiscard]] platform::Future<std::optional<T>> showModalBottomSheet(Gtk::Widget& context,
                                                                      OverlayDialogBuilder<T> builder,
                                                                      ModalBottomSheetOptions options = {}) {
  OverlayDialogOptions overlay{.barrierColor = options.barrierColor,
                               .barrierDismissible = options.dismissible,
                               .placement = OverlayDialogPlacement::bottom};
  OverlayDialogBuilder<T> sheet = [builder = std::move(builder),
                                   options](OverlayDialogComplete<T> complete) -> std::unique_ptr<Gtk::Widget> {
    return std::make_unique<ModalBottomSheetFrame>(options, builder(std::move(complete)));
  };
  return showOverlayDialog<T>(context, std::move(sheet), std::move(overlay));
}

}  // namespace tessarel
