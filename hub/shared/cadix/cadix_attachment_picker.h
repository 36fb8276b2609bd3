#pragma once

#include <optional>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"

namespace Gtk {
class Widget;
}

namespace cadix {

// The supported-files picker opened for the module's attach actions, with its default extensions and summary and no
// size limit. Files of other types are left out and named in one warning toast where `view` shows toasts: the place
// is found before the picker opens, so a view that closed meanwhile shows nothing. A cancelled picker, one refused
// because another is open, or no installed file selector, gives nothing. `view` is not touched after the picker
// opens. Main loop only.
[[nodiscard]] tessarel::platform::Future<std::vector<tessarel::PlatformFile>> pickAttachmentFiles(Gtk::Widget& view);
// The same for one file: the first accepted one, or none.
[[nodiscard]] tessarel::platform::Future<std::optional<tessarel::PlatformFile>> pickAttachmentFile(Gtk::Widget& view);

}  // namespace cadix
