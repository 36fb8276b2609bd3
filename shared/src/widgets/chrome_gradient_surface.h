#pragma once

#include <gtkmm/box.h>

#include "shared/src/theme/linear_gradient.h"
#include "shared/src/widgets/gradient_painting.h"

namespace tessarel {

class AppChromeScope;

// The values a window-anchored chrome painting depends on. Each setter reports whether the value changed, that
// is whether a repaint is due.
class ChromeGradientRender {
 public:
  bool setGradient(const LinearGradient& gradient);
  bool setHeaderHeight(double height);
  bool setWindowSize(int width, int height);

  // Paints `box` (in paint coordinates, `boxInWindowX/Y` being its top-left corner in the window) with its piece
  // of the window-wide picture: the gradient across the header band, continuing clamped below it, under a fade
  // from the transparent first colour at the band's bottom edge to the first colour at the window's bottom.
  void paint(const Cairo::RefPtr<Cairo::Context>& cr, const PaintRect& box, double boxInWindowX,
             double boxInWindowY) const;

 private:
  LinearGradient gradient_;
  double headerHeight_ = 0;
  int windowWidth_ = 0;
  int windowHeight_ = 0;
};

// A chrome background (header band, sidebar) behind its children. Inside an AppChromeScope it paints its piece
// of the scope's window-wide gradient, so neighbouring surfaces join without seams, and ignores its own gradient;
// outside any scope it paints its own gradient over its own bounds.
class ChromeGradientSurface : public Gtk::Box {
 public:
  explicit ChromeGradientSurface(LinearGradient gradient, Gtk::Orientation orientation = Gtk::ORIENTATION_VERTICAL);

  void setGradient(LinearGradient gradient);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  void follow(AppChromeScope* scope);

  LinearGradient gradient_;
  ChromeGradientRender render_;
  sigc::connection scopeChanged_;
  sigc::connection windowResized_;
};

}  // namespace tessarel
