/*
 * Gives a page its title bar and the back navigation behind it. The back button and the widget
 * overload both end in the navigator overload, where the choice between popping and the fallback
 * is made.
 */
#include "app/widgets/layouts/page_app_bar.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <utility>

#include "platform/router/navigator.h"
#include "shared/src/widgets/assessment_view_parts.h"

namespace tessarel {

void navigateBack(Gtk::Widget& view, const std::string& fallback) {
  navigateBack(platform::Navigator::of(view), fallback);
}

void navigateBack(const platform::Navigator& navigator, const std::string& fallback) {
  if (navigator.canPop()) {
    navigator.pop();
  } else {
    navigator.go(fallback);
  }
}

Gtk::Box& pageAppBar(Gtk::Box& page, Gtk::Label& title, const std::string& prefix, std::string fallback) {
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->property_margin() = 12;
  Gtk::Button* back = makeIconButton(prefix + "_back", "arrow_back", "Back");
  // The page is held by reference and its navigator is looked up at the click, not while the page
  // is still being built. The fallback is moved into the handler because it is needed after this
  // function returns.
  back->signal_clicked().connect([&page, fallback = std::move(fallback)] { navigateBack(page, fallback); });
  bar->pack_start(*back, Gtk::PACK_SHRINK);
  title.set_name(prefix + "_title");
  title.set_xalign(0);
  title.set_ellipsize(Pango::ELLIPSIZE_END);
  bar->pack_start(title, Gtk::PACK_EXPAND_WIDGET);
  auto* separator = Gtk::make_managed<Gtk::Separator>();
  page.pack_start(*bar, Gtk::PACK_SHRINK);
  page.pack_start(*separator, Gtk::PACK_SHRINK);
  // Only the bar and the separator are shown; the visibility of the page is left to the caller.
  bar->show_all();
  separator->show();
  return *bar;
}

}  // namespace tessarel
