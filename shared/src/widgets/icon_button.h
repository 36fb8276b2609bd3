#pragma once

#include <string>

namespace Gtk {
class Button;
class ToggleButton;
class Widget;
}  // namespace Gtk

namespace tessarel {

// Icon-only controls say what they do. A glyph of the icon font draws its icon from the icon's name as text, and a
// button without a name of its own is read by the text of its first label: a screen reader would say "more_vert".
// So every icon control is named after its action, and its glyphs are kept out of the accessibility tree. Main loop
// only; the makers return managed widgets.

// Gives `control` the name `action` ("More actions", "Edit Roof photo 1") as its accessible name, which a screen
// reader says, and as its tooltip, which a pointer shows. Call it again when the action changes ("Expand" to
// "Collapse"): the name is set on the control, never derived.
void nameIconControl(Gtk::Widget& control, const std::string& action);

// Gives `control` the accessible name `name` alone: for a control whose glyph sits beside a text that says the
// action, which a screen reader would otherwise skip for the glyph, the first label inside.
void nameControl(Gtk::Widget& control, const std::string& name);

// Names `control` by the texts its labels show, in order and joined by spaces, its icon glyphs left out: for a
// control whose face is a row of glyphs and labels, which a screen reader would read by its first glyph. Call it
// again when those texts change.
void nameControlByItsTexts(Gtk::Widget& control);

// Keeps an icon glyph label out of the accessibility tree: the control that holds it carries the name.
void hideIconGlyph(Gtk::Widget& glyph);

// A flat button showing `glyph` (hidden from the accessibility tree), named after `action`.
[[nodiscard]] Gtk::Button* makeIconButton(Gtk::Widget& glyph, const std::string& action);

// An icon toggle (a selection mark, a star, a pin) as a screen reader meets it: a check box named `action` ("Select
// Roof photo 1") whose checked state follows `active` and every toggle. A flat button showing `glyph`.
[[nodiscard]] Gtk::ToggleButton* makeIconToggle(Gtk::Widget& glyph, const std::string& action, bool active);

}  // namespace tessarel
