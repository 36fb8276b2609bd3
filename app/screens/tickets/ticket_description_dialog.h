#pragma once

#include <optional>
#include <string>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The modal "Edit description" dialog ("ticket_description_dialog"): one field of 4 to 12 visible lines
// ("ticket_description_field", hint "Describe the issue…") holding `text`, focused; "Cancel"
// ("ticket_description_cancel") gives none, "Save" ("ticket_description_save") the field's text as it stands.
// Fails as showOverlayDialog without an overlay. Main loop only.
[[nodiscard]] platform::Future<std::optional<std::string>> showTicketDescriptionDialog(Gtk::Widget& context,
                                                                                       std::string text);

}  // namespace tessarel
