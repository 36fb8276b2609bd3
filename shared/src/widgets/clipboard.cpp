#include "shared/src/widgets/clipboard.h"

#include <gtkmm/clipboard.h>

namespace tessarel {

platform::Future<void> copyToClipboard(std::string text) {
  // GTK owns the selection at once and serves the text from here on.
  Gtk::Clipboard::get()->set_text(text);
  return platform::Future<void>::ready();
}

}  // namespace tessarel
