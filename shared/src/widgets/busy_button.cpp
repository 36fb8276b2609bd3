/*
 * Packs a face and a spinner into one row and switches between them by visibility, so going busy
 * adds or removes no widgets. setBusy() follows what setLeadingIcon() and keepFaceWhileBusy() have
 * set up.
 */
#include "shared/src/widgets/busy_button.h"

#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

BusyButton::BusyButton(const std::string& label, const std::string& name) : label_(label) { build(name); }

BusyButton::BusyButton(Gtk::Widget* face, const std::string& name) : face_(face) { build(name); }

void BusyButton::build(const std::string& name) {
  set_name(name);
  label_.set_name(name + "_label");
  content_.set_halign(Gtk::ALIGN_CENTER);
  content_.pack_start(*face_, false, false);
  content_.pack_start(spinner_, false, false);
  add(content_);
  // show_all() comes first because it would also show the spinner; from then on the spinner is
  // exempt, so a parent's show_all() cannot reveal it while idle.
  show_all();
  spinner_.set_no_show_all(true);
  spinner_.hide();
}

void BusyButton::makePrimary() {
  get_style_context()->add_class("suggested-action");
  set_size_request(-1, 48);
  label_.set_markup(textSpan(label_.get_text(), {.points = 16, .weight = 600}));
}

void BusyButton::setLabel(const std::string& label) { label_.set_text(label); }

void BusyButton::keepFaceWhileBusy() {
  keepFace_ = true;
  content_.set_spacing(8);
}

void BusyButton::setLeadingIcon(const std::string& iconName) {
  icon_.set_from_icon_name(iconName, Gtk::ICON_SIZE_BUTTON);
  icon_.set_no_show_all(true);
  // Packed once only; later calls just change the picture. From face, spinner, icon the two moves
  // give spinner, icon, face.
  if (icon_.get_parent() == nullptr) {
    content_.pack_start(icon_, false, false);
    content_.reorder_child(icon_, 0);
    content_.reorder_child(spinner_, 0);
  }
  icon_.set_visible(!busy_);
  keepFace_ = true;
  content_.set_spacing(6);
}

void BusyButton::setBusy(bool busy) {
  busy_ = busy;
  set_sensitive(!busy);
  if (icon_.get_parent() != nullptr) icon_.set_visible(!busy);
  face_->set_visible(!busy || keepFace_);
  spinner_.set_visible(busy);
  if (busy) {
    spinner_.start();
  } else {
    spinner_.stop();
  }
}

}  // namespace tessarel
