#pragma once

#include <vector>

#include "shared/src/widgets/child_list_container.h"

namespace tessarel {

// Where a wrapping row places one child: its left and top edges and its size, in the box's coordinates.
struct WrapBoxSlot {
  int x = 0, y = 0, width = 0, height = 0;

  bool operator==(const WrapBoxSlot&) const = default;
};

// Children at their natural widths (none wider than `width`), left to right, a new row whenever the next one
// would pass `width`; each row is as high as its highest child, which the others are centred against.
[[nodiscard]] std::vector<WrapBoxSlot> wrapBoxLayout(const std::vector<int>& widths, const std::vector<int>& heights,
                                                     int width, int spacing, int rowSpacing);

// A row of children that wraps onto further rows where the width runs out, each child at its natural size and the
// rows packed to the start: unlike a flow box, whose cells line up in columns and share out a row's spare width.
// Children are added with add() and taken by remove(). Main loop only.
class WrapBox : public ChildListContainer {
 public:
  WrapBox(int spacing, int rowSpacing);

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override;
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void get_preferred_width_for_height_vfunc(int height, int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  [[nodiscard]] std::vector<Gtk::Widget*> shown() const;
  [[nodiscard]] std::vector<WrapBoxSlot> layoutFor(int width, const std::vector<Gtk::Widget*>& children) const;

  int spacing_;
  int rowSpacing_;
};

}  // namespace tessarel
