/*
 * Stacks a portrait, a title and a subtitle in a centred column, built once in the constructor and
 * fixed from then on.
 */
#include "shared/src/widgets/chat/chat_empty_state.h"

#include <gtkmm/label.h>

#include "shared/src/widgets/daily_mascot_avatar.h"

namespace tessarel {

ChatEmptyState::ChatEmptyState(const std::filesystem::path& assetsDir, Gtk::Widget* mascot)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8) {
  set_name("chat_empty_state");
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_CENTER);
  // The size of 72 goes only to the fallback; a mascot passed in keeps its own size but is centred
  // and shown likewise.
  Gtk::Widget* portrait = mascot ? mascot : Gtk::make_managed<DailyTuvoAvatar>(assetsDir, 72);
  portrait->set_halign(Gtk::ALIGN_CENTER);
  pack_start(*portrait, false, false);
  auto* title = Gtk::make_managed<Gtk::Label>(kTitle);
  title->set_name("chat_empty_state_title");
  auto* subtitle = Gtk::make_managed<Gtk::Label>(kSubtitle);
  subtitle->set_name("chat_empty_state_subtitle");
  subtitle->set_line_wrap(true);
  subtitle->set_justify(Gtk::JUSTIFY_CENTER);
  pack_start(*title, false, false);
  pack_start(*subtitle, false, false);
  show_all();
}

}  // namespace tessarel
