#pragma once

namespace Gtk {
class ComboBoxText;
}

namespace tessarel {

// Lets a choice list's texts be cut with an ellipsis, so a long entry (a supplier's or a stored name) cannot hold the
// window wider than its layout: the list asks for `widthChars` characters at least (the text's own width for -1) and
// still takes its full width where there is room. Main loop only.
void ellipsizeChoices(Gtk::ComboBoxText& choices, int widthChars = -1);

}  // namespace tessarel
