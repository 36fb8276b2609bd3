/*
 * Builds the widgets the calibration steps share: labels, buttons and a card with a badge, title
 * and subtitle above a body the caller supplies. The card is laid out once, in its constructor;
 * after that only the badge text changes, through setCompleted. The widgets made here are managed,
 * so the container each is packed into owns it.
 */
#include "app/screens/settings/tabs/calibration_step_card.h"

#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>

namespace tessarel {

Gtk::Label* calibrationLabel(const std::string& text, const std::string& name, bool muted, bool bold) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  if (bold) {
    // Bold needs Pango markup, which is why the text is escaped: a raw "Rates & fees" would be
    // malformed markup.
    label->set_markup("<b>" + Glib::Markup::escape_text(text) + "</b>");
  } else {
    label->set_text(text);
  }
  label->set_line_wrap(true);
  label->set_xalign(0);
  label->set_max_width_chars(60);
  if (muted) label->get_style_context()->add_class("dim-label");
  if (!name.empty()) label->set_name(name);
  return label;
}

Gtk::Button* calibrationButton(const std::string& label, const std::string& name, bool filled) {
  auto* made = Gtk::make_managed<Gtk::Button>(label);
  made->set_name(name);
  if (filled) made->get_style_context()->add_class("suggested-action");
  return made;
}

CalibrationStepCard::CalibrationStepCard(const std::string& name, const std::string& badge, const std::string& title,
                                         const std::string& subtitle, Gtk::Widget& body)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), badge_(badge) {
  set_name(name);
  get_style_context()->add_class("frame");
  property_margin() = 4;
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  head->set_margin_start(16);
  head->set_margin_end(16);
  head->set_margin_top(16);
  badgeLabel_ = Gtk::make_managed<Gtk::Label>(badge);
  badgeLabel_->set_name(name + "_badge");
  badgeLabel_->set_size_request(28, 28);
  badgeLabel_->set_valign(Gtk::ALIGN_START);
  head->pack_start(*badgeLabel_, Gtk::PACK_SHRINK);
  auto* words = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  words->pack_start(*calibrationLabel(title, name + "_title", false, true), Gtk::PACK_SHRINK);
  words->pack_start(*calibrationLabel(subtitle, name + "_subtitle", true), Gtk::PACK_SHRINK);
  head->pack_start(*words, true, true);
  pack_start(*head, Gtk::PACK_SHRINK);
  // The margins go on the caller's own widget; the top needs none, since the card's spacing of 12
  // already parts it from the head.
  body.set_margin_start(16);
  body.set_margin_end(16);
  body.set_margin_bottom(16);
  pack_start(body, Gtk::PACK_SHRINK);
}

void CalibrationStepCard::setCompleted(bool completed) {
  if (completed == completed_) return;
  completed_ = completed;
  // Undoing completion brings back the text given at construction: "1" turns into the check mark
  // and back into "1".
  badgeLabel_->set_text(completed ? "\u2713" : badge_);
}

}  // namespace tessarel
