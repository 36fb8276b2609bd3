#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <string>

namespace tessarel {

// The frame of the guided cards ("guided_card"): the app's card with a 4 px primary bar down its left edge, a
// header of eyebrow ("guided_card_eyebrow"), title ("guided_card_title") and description
// ("guided_card_description") with `trailing` at the top right when given, and `content` below. Main loop only;
// `trailing` and `content` are managed.
class GuidedCardShell : public Gtk::Box {
 public:
  GuidedCardShell(const std::string& eyebrow, const std::string& title, const std::string& description,
                  Gtk::Widget* trailing, Gtk::Widget& content);
};

// A card's body laid out by the width it gets ("guided_card_body"): from 880 px a row of `first` (two thirds), 24 px
// and `second` (one third); narrower a column with 16 px between. Each form is made when a width first asks for
// it, so the makers run once per form.
[[nodiscard]] Gtk::Widget* makeGuidedCardBody(std::function<Gtk::Widget*()> first,
                                              std::function<Gtk::Widget*()> second);

}  // namespace tessarel
