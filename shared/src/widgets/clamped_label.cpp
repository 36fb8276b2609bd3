/*
 * Builds a label that cuts its text twice: by a character cap before the markup is made, then by
 * Pango's ellipsis at the width it is given.
 */
#include "shared/src/widgets/clamped_label.h"

#include <gtkmm/label.h>

#include <algorithm>

#include "shared/src/widgets/text_length_cap.h"

namespace tessarel {

Gtk::Label* makeClampedLabel(const std::string& text, const SpanStyle& style, const std::string& name, int lines) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  // The cap grows with the lines, and a count below 1 is treated as 1.
  label->set_markup(
      textSpan(capShownText(text, kShownLineMaxCharacters * static_cast<std::size_t>(std::max(lines, 1))), style));
  label->set_name(name);
  label->set_xalign(0);
  label->set_halign(Gtk::ALIGN_FILL);
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  // Keeps the natural width to about one character, while ALIGN_FILL still lets the label take all
  // the width it is allotted.
  label->set_max_width_chars(1);
  if (lines > 1) {
    label->set_line_wrap(true);
    label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
    label->set_lines(lines);
  } else {
    label->set_single_line_mode(true);
  }
  return label;
}

}  // namespace tessarel
