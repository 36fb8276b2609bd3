#pragma once

#include <gtkmm/textbuffer.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace tessarel {

// Lets `buffer` hold at most `maxCharacters`: past them the rest of an insertion is refused, the way a field with a
// maximum length refuses it, and what fits goes in at the insertion's place. The buffer is never changed under a
// position that the inserter or a later handler of the insertion holds. Main loop only.
void capTextLength(const Glib::RefPtr<Gtk::TextBuffer>& buffer, int maxCharacters);

// The most characters a line of a list's row lays out. The toolkit lays out all of a label's text however little of
// it shows, so a field of megabytes from the backend would cost hundreds of megabytes and seconds in every row that
// shows it; no row is wide enough to show this many.
inline constexpr std::size_t kShownLineMaxCharacters = 1'000;

// `text` as a row's label shows it: whole when it has at most `maxCharacters` characters, else its first ones and
// an ellipsis, cut between two characters of its UTF-8.
[[nodiscard]] std::string capShownText(std::string_view text, std::size_t maxCharacters = kShownLineMaxCharacters);

}  // namespace tessarel
