#pragma once

#include <functional>

#include "app/screens/assessments/widgets/line_item_views/line_item_container.h"

namespace tessarel {

// Shows one of two layouts of a row by the width it is given: the wide one above `kWideAbove` pixels, else the
// narrow one. The choice is a function of the width alone, so layout never loops, and it changes only when an
// allocation crosses the threshold. Height for width: asked for a width, it answers with the height of the layout
// that width selects. The owner binds only the layout shown: `onNeed` runs before the other layout is measured or
// allocated (so the owner can bind it first), and `onSwitch` when an allocation shows the other layout (so the owner
// can move views that only one layout can hold).
class LineItemWidthSwitch : public LineItemContainer {
 public:
  static constexpr int kWideAbove = 800;

  LineItemWidthSwitch(Gtk::Widget& narrow, Gtk::Widget& wide, std::function<void(bool wide)> onNeed,
                      std::function<void(bool wide)> onSwitch);

  // The layout allocated last (narrow before the first allocation).
  [[nodiscard]] bool wide() const { return wide_; }
  [[nodiscard]] static bool wideFor(int width) { return width > kWideAbove; }

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  // The layout of that side, while it is a child.
  [[nodiscard]] Gtk::Widget* layout(bool wide) const;

  Gtk::Widget* narrow_;
  Gtk::Widget* wide_child_;
  std::function<void(bool)> onNeed_;
  std::function<void(bool)> onSwitch_;
  bool wide_ = false;
};

}  // namespace tessarel
