/*
 * Builds a label that GTK manages: the caller packs it into a container, which then owns it. A
 * null styleClass adds no class.
 */
#include "shared/src/widgets/chat/chat_text_label.h"

#include <gtkmm/label.h>

namespace tessarel {

Gtk::Label* makeChatTextLabel(const std::string& text, const std::string& name, const char* styleClass) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_name(name);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label->set_xalign(0);
  label->set_selectable(true);
  if (styleClass) label->get_style_context()->add_class(styleClass);
  return label;
}

}  // namespace tessarel
