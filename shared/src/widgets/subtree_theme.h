#pragma once

#include <glibmm/refptr.h>

#include <string>

namespace Gtk {
class CssProvider;
class Widget;
}  // namespace Gtk

namespace tessarel {

struct ThemeData;

// Draws the standard widgets of one part of a screen with the sheet of another theme than the screen's, above the
// screen's sheet. GTK gives a widget's own style provider to that widget alone, so every widget of the subtree,
// internal children included, gets it; widgets added to the subtree later get it at the next apply. A new theme
// reloads the one sheet the subtree shares. Main loop only.
class SubtreeTheme {
 public:
  SubtreeTheme();

  void apply(Gtk::Widget& root, const ThemeData& theme);

 private:
  Glib::RefPtr<Gtk::CssProvider> provider_;
  std::string css_;
};

}  // namespace tessarel
