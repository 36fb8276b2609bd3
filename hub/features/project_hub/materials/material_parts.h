#pragma once

#include <string>

namespace Gtk {
class Box;
class Label;
class Widget;
}  // namespace Gtk

// The small views that the material schedule and the order pool card share. Each label follows the screen's theme
// while it lives. Managed widgets; main loop only.
namespace cadix {

// `text` in monospace 10.5 with letter spacing 0.21, at 70 % of the on-surface colour, or muted.
[[nodiscard]] Gtk::Label* materialMonoLabel(const std::string& name, const std::string& text, bool muted = false);
// Body-medium text at 70 % of the on-surface colour with `weight`, or in the on-surface colour when `strong`.
[[nodiscard]] Gtk::Label* materialBodyLabel(const std::string& name, const std::string& text, bool strong,
                                            int weight = 400);
// Muted body-medium text, wrapping, 16 px inside: a card's loading failure or empty sentence.
[[nodiscard]] Gtk::Label* materialMutedText(const std::string& name, const std::string& text);
// The muted small caption with letter spacing 1.4 ("MATERIAL", "SUPPLIER TOTALS").
[[nodiscard]] Gtk::Label* materialCaption(const std::string& name, const std::string& text);
// A small progress ring, centred, 16 px above and below.
[[nodiscard]] Gtk::Widget* materialLoadingRing(const std::string& name);
// `content` over a rule in the outline-variant colour, named `name`.
[[nodiscard]] Gtk::Box* materialRuledBelow(Gtk::Widget& content, const std::string& name);

}  // namespace cadix
