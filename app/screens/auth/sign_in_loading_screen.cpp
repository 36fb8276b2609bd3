/*
 * Builds a static, centred page with a running spinner above one line of text; it watches no
 * state, so whoever shows it must also replace it.
 */
#include "app/screens/auth/sign_in_loading_screen.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

// The widgets are managed, so the caller has to add the returned page to a container, which then
// owns it.
Gtk::Widget* makeSignInLoadingScreen() {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  page->set_name("sign_in_loading_screen");
  page->set_halign(Gtk::ALIGN_CENTER);
  page->set_valign(Gtk::ALIGN_CENTER);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(36, 36);
  spinner->start();
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name("sign_in_loading_text");
  text->set_markup(textSpan("Completing sign-in...", {.points = 12}));
  page->pack_start(*spinner, false, false);
  page->pack_start(*text, false, false);
  page->show_all();
  return page;
}

}  // namespace tessarel
