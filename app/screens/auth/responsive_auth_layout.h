#pragma once

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/async/cancellation_scope.h"

namespace tessarel {

// The two layouts of the sign-in, sign-up and code forms: from a window width of 900 on, two equal halves with the
// centred, scrolling form column on the left and the brand panel on the right; below, the column alone. The column
// scrolls (named "responsive_auth_scroller", with a scrollbar of its own) whenever the window is shorter than it. The
// column is `desktopWidth` or `mobileWidth` wide. `onLayout` runs with the new layout whenever it changes (first while
// constructing). Named "responsive_auth_layout".
class ResponsiveAuthLayout : public Gtk::Box {
 public:
  static constexpr int kDesktopWidth = 900;

  ResponsiveAuthLayout(Gtk::Widget& column, Gtk::Widget& brand, int desktopWidth, int mobileWidth,
                       std::function<void(bool desktop)> onLayout = {});

  [[nodiscard]] bool desktop() const { return desktop_.value_or(false); }

 private:
  void applyLayout();

  Gtk::Widget& column_;
  Gtk::Widget& brand_;
  int desktopWidth_;
  int mobileWidth_;
  std::function<void(bool)> onLayout_;
  Gtk::ScrolledWindow scroller_;
  std::optional<bool> desktop_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
