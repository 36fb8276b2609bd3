#pragma once

#include <string>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}  // namespace Gtk

namespace tessarel {

// The confirmation the tender's document panels share before a file goes. Main loop only.

// "Delete File" with `message` (and `warning` under it, in the error colour and smaller), "Cancel" and a filled
// "Delete" in the error colour; true only on "Delete". The card is named "<name>_card", its parts "<name>_message",
// "<name>_warning", "<name>_cancel", "<name>_confirm".
[[nodiscard]] platform::Future<bool> confirmFileDeletion(Gtk::Widget& context, std::string message, std::string name,
                                                         std::string warning = {});

}  // namespace tessarel
