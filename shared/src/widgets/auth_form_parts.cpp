/*
 * Builds the widgets of the account forms: labelled entries, a message box, a logo, a link line
 * and a waiting page. Field labels go through one markup helper, so a FormField and a field
 * wrapped by makeLabelledField look alike, and both hand the plain label to nameControl. The two
 * error displays start hidden and opt out of show_all, so showing a whole form does not reveal
 * them before there is a message.
 */
#include "shared/src/widgets/auth_form_parts.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/image.h>
#include <gtkmm/window.h>

#include <utility>

#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

std::string trimmedText(const std::string& text) { return std::string(trimText(text)); }

// A width of -1 with the aspect ratio kept lets the width follow from `height`: a 200 x 100 image
// at height 50 comes out 100 wide. Glib::Error covers a missing file as well as undecodable data,
// and either leads to the text instead.
Gtk::Widget* makeAuthLogo(int height, int textSize, const std::string& path, const std::string& wordMark) {
  try {
    auto pixbuf = Gdk::Pixbuf::create_from_file(path, -1, height, true);
    auto* image = Gtk::make_managed<Gtk::Image>(pixbuf);
    image->set_name("auth_logo");
    return image;
  } catch (const Glib::Error&) {
    auto* text = Gtk::make_managed<Gtk::Label>();
    text->set_name("auth_logo");
    text->set_markup(
        textSpan(wordMark, {.points = static_cast<double>(textSize), .weight = 700, .letterSpacingPoints = 1.2}));
    text->get_style_context()->add_class("primary-text");
    return text;
  }
}

void setSizedText(Gtk::Label& label, const std::string& text, int size, bool bold) {
  label.set_markup(
      textSpan(text, {.points = static_cast<double>(size), .weight = bold ? std::optional(700) : std::nullopt}));
}

FormField::FormField(const std::string& label, const std::string& name, bool required)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 4) {
  set_name(name + "_field");
  label_.set_xalign(0);
  setLabel(label, required);
  entry_.set_name(name);
  error_.set_name(name + "_error");
  error_.set_xalign(0);
  error_.get_style_context()->add_class("error");
  pack_start(label_, false, false);
  pack_start(entry_, false, false);
  pack_start(error_, false, false);
  // The order matters: show_all must run before the message opts out of it, and the message is
  // then hidden, so that a later show_all on the form does not bring up an empty line.
  show_all();
  error_.set_no_show_all(true);
  error_.hide();
}

std::string fieldLabelMarkup(const std::string& label, bool required) {
  return textSpan(label, {.namedSize = "small", .weight = 600}) +
         (required ? textSpan(" *", {.color = Color{0xFFBA1A1A}}) : "");
}

// `required` is not remembered, so a later call that omits it drops the star. For "Email" and
// true, label() reads "Email *" while nameControl gets plain "Email".
void FormField::setLabel(const std::string& label, bool required) {
  label_.set_markup(fieldLabelMarkup(label, required));
  nameControl(entry_, label);
}

// Presence decides visibility, not content: an empty string that is present still shows the line.
void FormField::setError(const std::optional<std::string>& message) {
  error_.set_text(message.value_or(""));
  error_.set_visible(message.has_value());
}

ErrorBox::ErrorBox(const std::string& name) {
  set_name(name);
  text_.set_name(name + "_text");
  text_.set_line_wrap(true);
  text_.set_max_width_chars(30);
  text_.set_xalign(0);
  text_.property_margin() = 12;
  get_style_context()->add_class("error-container");
  text_.get_style_context()->add_class("error");
  add(text_);
  // show_all stops at a widget that has opted out and does not reach its children, so the text has
  // to be shown here on its own.
  text_.show();
  set_no_show_all(true);
  hide();
}

void ErrorBox::setMessage(const std::optional<std::string>& message) {
  text_.set_text(message.value_or(""));
  set_visible(message.has_value());
}

// Unlike makeLinkRow and makeProgressPage, this does not show what it builds; that is left to the
// caller.
Gtk::Box* makeLabelledField(const std::string& label, bool required, Gtk::Widget& field) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_xalign(0);
  text->set_markup(fieldLabelMarkup(label, required));
  box->pack_start(*text, false, false);
  box->pack_start(field, false, false);
  nameControl(field, label);
  return box;
}

Gtk::Box* makeFieldPair(Gtk::Widget& first, Gtk::Widget& second, bool homogeneous) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->set_homogeneous(homogeneous);
  row->pack_start(first, true, true);
  row->pack_start(second, true, true);
  return row;
}

Gtk::Box* makeLinkRow(const std::string& prefix, const std::string& link, const std::string& name,
                      std::function<void()> onClick) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  row->set_halign(Gtk::ALIGN_CENTER);
  auto* text = Gtk::make_managed<Gtk::Label>(prefix);
  auto* button = Gtk::make_managed<Gtk::Button>(link);
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  button->signal_clicked().connect(std::move(onClick));
  row->pack_start(*text, false, false);
  row->pack_start(*button, false, false);
  row->show_all();
  return row;
}

Gtk::Box* makeProgressPage(const std::string& text, const std::string& name) {
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  page->set_name(name);
  page->set_valign(Gtk::ALIGN_CENTER);
  page->set_halign(Gtk::ALIGN_CENTER);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->start();
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_name("progress_text");
  page->pack_start(*spinner, false, false);
  page->pack_start(*label, false, false);
  page->show_all();
  return page;
}

}  // namespace tessarel
