#pragma once

#include <gtkmm/textbuffer.h>

namespace tessarel {

// Lets `buffer` hold at most `maxCharacters`: past them the rest of an insertion is refused, the way a field with a
// maximum length refuses it, and what fits goes in at the insertion's place. The buffer is never changed under a
// position that the inserter or a later handler of the insertion holds. Main loop only.
void capTextLength(const Glib::RefPtr<Gtk::TextBuffer>& buffer, int maxCharacters);

}  // namespace tessarel
