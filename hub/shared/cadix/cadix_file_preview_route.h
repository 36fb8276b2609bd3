#pragma once

namespace Gtk {
class Widget;
}

namespace tessarel {
struct FilesEntry;
}

namespace cadix {

// Pushes the module's file preview ("/file-preview" under its base path) for the browser entry, with the entry's
// file or image as the route's payload; an entry without a stored object opens nothing. Main loop only.
void openCadixFilePreview(Gtk::Widget& context, const tessarel::FilesEntry& entry);

}  // namespace cadix
