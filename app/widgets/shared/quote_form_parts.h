#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <string>

namespace tessarel {

class BusyButton;

// The frame the quote form dialogs share, so that they look and size alike. Widgets returned are managed.

// The card's width and height: at most the given, and inside the window of `context` with a margin.
struct QuoteDialogSize {
  int width = 0;
  int height = 0;
};
[[nodiscard]] QuoteDialogSize quoteDialogSize(const Gtk::Widget& context, int maxWidth, int maxHeight);
// The header row: the request icon (`icon` receives it, for the theme's colour), the heading and the close button,
// named "<prefix>_heading" and "<prefix>_close".
[[nodiscard]] Gtk::Box* quoteDialogHeader(const std::string& prefix, Gtk::Label*& icon, Gtk::Label& heading,
                                          Gtk::Button& close);
// The scrolling column of the form fields, at most `height` less the header and footer.
[[nodiscard]] Gtk::ScrolledWindow* quoteFormScroller(Gtk::Box& form, int height);
// A three-line notes box around `notes`, named `name`.
[[nodiscard]] Gtk::ScrolledWindow* quoteNotesBox(Gtk::TextView& notes, const std::string& name);
// "Cancel" (`cancelName`) and the filled `submit` at the end of the row.
[[nodiscard]] Gtk::Box* quoteDialogFooter(Gtk::Button& cancel, const std::string& cancelName, BusyButton& submit);

}  // namespace tessarel
