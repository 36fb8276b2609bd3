#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"

#include <gdkmm/screen.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/widget.h>

namespace tessarel {

void ensureLineItemViewStyle() {
  static bool installed = false;
  if (installed) return;
  const Glib::RefPtr<Gdk::Screen> screen = Gdk::Screen::get_default();
  if (!screen) return;
  auto provider = Gtk::CssProvider::create();
  provider->load_from_data(
      "button.line-item-icon-button { padding: 0; min-height: 0; min-width: 0; border: none; box-shadow: none;"
      " background-color: transparent; }\n"
      "checkbutton.line-item-check { padding: 0; min-height: 0; min-width: 0; }\n"
      "checkbutton.line-item-check check { margin: 0; }\n");
  Gtk::StyleContext::add_provider_for_screen(screen, provider, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  installed = true;
}

void setLineItemMarkup(Gtk::Label& label, const std::string& markup) {
  if (label.get_use_markup() && label.get_label() == markup) return;
  label.set_markup(markup);
}

void sealLineItemView(Gtk::Widget& view) {
  view.show();
  view.set_no_show_all(true);
}

}  // namespace tessarel
