#pragma once

namespace Gtk {
class Widget;
}

namespace cadix {

// The module's width test for compact layouts, whose callers open their dialogs as full-screen pages.
struct CadixMetrics {
  static constexpr double kCompactBelowWidth = 900;

  [[nodiscard]] static bool isCompactWidth(double width) { return width < kCompactBelowWidth; }
  // On the logical width of the window that shows `context`.
  [[nodiscard]] static bool isCompact(const Gtk::Widget& context);
};

}  // namespace cadix
