#pragma once

#include <string>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// Opens a web or mail address in the user's browser or mail program from the window holding `context`. Only http,
// https and mailto addresses are opened, a mail address with the fields of a new message only (externalUrlToOpen);
// false when the address is refused, the view is in no
// window or the desktop could not open it.
bool openExternalUrl(Gtk::Widget& context, const std::string& url);

// The same as an operation that fails with std::runtime_error when nothing was opened.
[[nodiscard]] platform::Future<void> launchExternalUrl(Gtk::Widget& context, std::string url);

}  // namespace tessarel
