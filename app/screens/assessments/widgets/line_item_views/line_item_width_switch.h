#pragma once

#include <functional>

#include "app/screens/assessments/widgets/line_item_views/line_item_container.h"

namespace tessarel {

// Shows one of two layouts of a row by the width it is given: the wide one above `wideAbove` pixels (`kWideAbove`
// unless given), else the narrow one. The choice is a function of the width alone, so layout never loops, and it
// changes only when an allocation crosses the threshold. Height for width: asked for a width, it answers with the
// height of the layout that width selects. Each layout is made (`make`) the first time a width selects it, so a row
// that stays wide never builds its narrow layout. The owner binds only the layout shown: `onNeed` runs before the other
// layout is measured or allocated (so the owner can bind it first), and `onSwitch` when an allocation shows the other
// layout (so the owner can move views that only one layout can hold).
class LineItemWidthSwitch : public LineItemContainer {
 public:
  static constexpr int kWideAbove = 800;

  LineItemWidthSwitch(std::function<Gtk::Widget&(bool wide)> make, std::function<void(bool wide)> onNeed,
                      std::function<void(bool wide)> onSwitch, int wideAbove = kWideAbove);

  // The layout allocated last (narrow before the first allocation).
  [[nodiscard]] bool wide() const { return wide_; }
  [[nodiscard]] static bool wideFor(int width) { return width > kWideAbove; }
  // The side the last width asked for (narrow before any): a rebind binds that one.
  [[nodiscard]] bool asked() const { return asked_; }
  [[nodiscard]] bool anyMade() const { return made_[0] || made_[1]; }
  // The layout of that side, made now when it was not.
  Gtk::Widget& layout(bool wide) const;

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  std::function<Gtk::Widget&(bool)> make_;
  std::function<void(bool)> onNeed_;
  std::function<void(bool)> onSwitch_;
  int wideAbove_ = kWideAbove;
  mutable Gtk::Widget* made_[2] = {nullptr, nullptr};
  // The side the last width asked for: its layout answers for the width.
  mutable bool asked_ = false;
  bool wide_ = false;
};

}  // namespace tessarel
