#include "shared/src/theme/theme_style_provider.h"

#include <gtkmm/stylecontext.h>

namespace tessarel {

ThemeStyleProvider::ThemeStyleProvider(const Glib::RefPtr<Gdk::Screen>& screen)
    : screen_(screen), provider_(Gtk::CssProvider::create()) {
  Gtk::StyleContext::add_provider_for_screen(screen_, provider_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

ThemeStyleProvider::~ThemeStyleProvider() { Gtk::StyleContext::remove_provider_for_screen(screen_, provider_); }

const ThemeSheet& ThemeStyleProvider::apply(const ThemeInputs& inputs) {
  std::shared_ptr<const ThemeSheet> sheet = cache_.get(inputs);
  if (sheet != current_) {
    provider_->load_from_data(sheet->css);
    current_ = std::move(sheet);
  }
  return *current_;
}

}  // namespace tessarel
