#pragma once

#include <sigc++/connection.h>

#include <functional>
#include <string>

#include "shared/src/theme/theme_data.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// What a line-item view paints with beyond its item: the screen's theme (ThemeStyleProvider::currentTheme) and the
// currency symbol of the nearest CurrencyScope ("$" outside one). The views colour and format at bind time, so a new
// theme or currency means a new bind: `onChange` runs when the widget's style is updated (the screen's sheet was
// replaced), when the widget moves under another scope, or when its scope's format changes, and the values differ
// from those handed out at the last `theme()` and `currencySymbol()`. Main loop only; make it a member of the widget.
class LineItemViewEnvironment {
 public:
  LineItemViewEnvironment(Gtk::Widget& widget, std::function<void()> onChange);
  ~LineItemViewEnvironment();
  LineItemViewEnvironment(const LineItemViewEnvironment&) = delete;
  LineItemViewEnvironment& operator=(const LineItemViewEnvironment&) = delete;

  // The current values, remembered as those the view is bound with.
  const ThemeData& theme();
  const std::string& currencySymbol();

 private:
  struct Stamp {
    const void* theme = nullptr;
    Brightness brightness = Brightness::light;
    AppStyle style = kDefaultAppStyle;
    Color primary, secondary, surface;
    double bodySize = 0;

    bool operator==(const Stamp&) const = default;
  };
  [[nodiscard]] static Stamp stampOf(const ThemeData& theme);
  void followScope();
  void changedIfDifferent();

  Gtk::Widget& widget_;
  std::function<void()> onChange_;
  Stamp stamp_;
  bool themeSeen_ = false;
  std::string symbol_;
  bool symbolSeen_ = false;
  sigc::connection styleUpdated_;
  sigc::connection hierarchyChanged_;
  sigc::connection scopeChanged_;
};

}  // namespace tessarel
