#include "shared/src/widgets/text_length_cap.h"

#include <glibmm/ustring.h>

#include <string>

namespace tessarel {

void capTextLength(const Glib::RefPtr<Gtk::TextBuffer>& buffer, int maxCharacters) {
  // Cut before the text goes in: a handler that ran after it and erased the end would leave the position that the
  // inserter and the handlers after it hold invalid. What fits goes in through the same position, which moves it
  // past the text as the insertion would have; that insertion fits, so it passes this handler.
  buffer->signal_insert().connect(
      [buffer = buffer.get(), maxCharacters](const Gtk::TextBuffer::iterator& position, const Glib::ustring& text,
                                             int bytes) {
        const Glib::ustring inserted(text.raw().substr(0, static_cast<std::size_t>(bytes)));
        const int room = maxCharacters - buffer->get_char_count();
        if (static_cast<int>(inserted.size()) <= room) return;
        g_signal_stop_emission_by_name(buffer->gobj(), "insert-text");
        if (room <= 0) return;
        const Glib::ustring fits = inserted.substr(0, static_cast<Glib::ustring::size_type>(room));
        gtk_text_buffer_insert(buffer->gobj(), const_cast<GtkTextIter*>(position.gobj()), fits.data(),
                               static_cast<int>(fits.bytes()));
      },
      false);
}

std::string capShownText(std::string_view text, std::size_t maxCharacters) {
  if (text.size() <= maxCharacters) return std::string(text);
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // A character starts at every byte that does not continue a UTF-8 sequence.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    if (characters == maxCharacters) return std::string(text.substr(0, at)) + "\u2026";
    ++characters;
  }
  return std::string(text);
}

}  // namespace tessarel
