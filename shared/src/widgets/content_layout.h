#pragma once

#include <gtkmm/box.h>

#include <optional>

#include "platform/async/cancellation_scope.h"

namespace tessarel {

struct ContentInsets {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The standard page body (named "content_layout"): the child on the theme's background, inset by `insets`, or
// without them by the window's responsive spacing (16, 20 or 24) on every side, which follows the window's width
// after each frame in which it changed.
class ContentLayout : public Gtk::Box {
 public:
  explicit ContentLayout(Gtk::Widget& child, std::optional<ContentInsets> insets = std::nullopt);
  ~ContentLayout() override;

  [[nodiscard]] ContentInsets insets() const;

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void apply(const ContentInsets& insets);

  Gtk::Widget& child_;
  std::optional<ContentInsets> given_;
  bool pending_ = false;
  platform::CancellationScope scope_;
};

// A tab's page that keeps its child, and the child's state, while another tab shows (GTK's notebooks and stacks
// keep every page; this names the intent and holds the child). Named "keep_alive_tab_page".
class KeepAliveTabPage : public Gtk::Box {
 public:
  explicit KeepAliveTabPage(Gtk::Widget& child);
};

}  // namespace tessarel
