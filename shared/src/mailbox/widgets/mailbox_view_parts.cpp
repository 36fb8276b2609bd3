/*
 * Makes two managed widgets for the mailbox's panes, a styled label and a wrapping row, each owned
 * by the container it is added to.
 */
#include "shared/src/mailbox/widgets/mailbox_view_parts.h"

#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>

#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/text_length_cap.h"

namespace tessarel {

Gtk::Label* makeMailboxLabel(const std::string& text, const TextStyle& style, Color color, bool ellipsize) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  // The cap works on the plain text before it becomes markup, so it cannot cut through a tag.
  label->set_markup(styledText(ellipsize ? capShownText(text) : text, style, color));
  label->set_xalign(0);
  if (ellipsize) {
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    label->set_single_line_mode(true);
  }
  return label;
}

Gtk::FlowBox* makeMailboxWrap(const std::vector<Gtk::Widget*>& children, int spacing) {
  auto* wrap = Gtk::make_managed<Gtk::FlowBox>();
  wrap->set_selection_mode(Gtk::SELECTION_NONE);
  wrap->set_column_spacing(spacing);
  wrap->set_row_spacing(spacing);
  wrap->set_homogeneous(false);
  // Raises GTK's default of 7, so narrow children fill the line before wrapping.
  wrap->set_max_children_per_line(32);
  for (Gtk::Widget* child : children) wrap->add(*child);
  return wrap;
}

}  // namespace tessarel
