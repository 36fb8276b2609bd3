#pragma once

#include <gtkmm/box.h>

namespace tessarel {

// A vertical box that takes the width it is given up to `maxWidth` and is centred beyond it. Its width is decided
// in the measuring pass, so a page capped this way never lays itself out again after its allocation.
class CappedWidthBox : public Gtk::Box {
 public:
  explicit CappedWidthBox(int maxWidth, int spacing = 0);

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;

 private:
  int maxWidth_;
};

}  // namespace tessarel
