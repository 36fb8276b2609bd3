#include "app/screens/auth/responsive_auth_layout.h"

#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

ResponsiveAuthLayout::ResponsiveAuthLayout(Gtk::Widget& column, Gtk::Widget& brand, int desktopWidth, int mobileWidth,
                                           std::function<void(bool)> onLayout)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      column_(column),
      brand_(brand),
      desktopWidth_(desktopWidth),
      mobileWidth_(mobileWidth),
      onLayout_(std::move(onLayout)) {
  set_name("responsive_auth_layout");
  column_.set_halign(Gtk::ALIGN_CENTER);
  column_.set_valign(Gtk::ALIGN_CENTER);
  // A window shorter than the column (an error box, a short screen) scrolls it, with a scrollbar that stays in view
  // rather than an indicator that shows only while the pointer moves, so the controls below the edge are seen to be
  // there; keyboard focus scrolls the focused control into view.
  scroller_.set_name("responsive_auth_scroller");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_overlay_scrolling(false);
  scroller_.add(column_);
  if (auto* viewport = dynamic_cast<Gtk::Container*>(scroller_.get_child())) {
    viewport->set_focus_vadjustment(scroller_.get_vadjustment());
  }
  pack_start(scroller_, true, true);
  pack_start(brand_, true, true);
  show_all();
  brand_.set_no_show_all(true);
  // The window's width decides; it is known once the layout is allocated inside it, and the switch waits for the
  // end of that allocation.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    if (desktop_ != (screenWidth(*this) >= kDesktopWidth)) platform::runAfterFrame(scope_, [this] { applyLayout(); });
  });
  applyLayout();
}

void ResponsiveAuthLayout::applyLayout() {
  const bool desktop = screenWidth(*this) >= kDesktopWidth;
  if (desktop_ == desktop) return;
  desktop_ = desktop;
  set_homogeneous(desktop);
  brand_.set_visible(desktop);
  column_.set_size_request(desktop ? desktopWidth_ : mobileWidth_, -1);
  if (onLayout_) onLayout_(desktop);
}

}  // namespace tessarel
