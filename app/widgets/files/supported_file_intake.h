#pragma once

#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

class PlatformFile;

// The files a user hands a files view, kept to the supported upload types: a warning toast on `context` names
// those refused. Once `alive` is cancelled (the view went) they answer none and say nothing. Main loop only.

// Picked through the installed file selector; none without one or when the dialog is dismissed.
[[nodiscard]] platform::Future<std::vector<PlatformFile>> pickSupportedFiles(Gtk::Widget& context,
                                                                             platform::CancellationToken alive);
// Dropped paths in their order, a dropped folder giving the files inside it.
[[nodiscard]] platform::Future<std::vector<PlatformFile>> acceptDroppedFiles(Gtk::Widget& context,
                                                                             platform::CancellationToken alive,
                                                                             std::vector<std::string> paths);

}  // namespace tessarel
