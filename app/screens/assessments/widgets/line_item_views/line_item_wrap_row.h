#pragma once

#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_container.h"

namespace tessarel {

// A wrapping line of small views (chips, badges, short texts): children in order, `spacing` apart, a new line when
// the next one would pass the width, `runSpacing` between lines, each line centred vertically and aligned to the
// start or the end. Hidden children take no room, so a row view shows and hides its chips on every bind instead of
// rebuilding them. Height for width: a row asked for a width is as tall as its lines at that width.
class LineItemWrapRow : public LineItemContainer {
 public:
  explicit LineItemWrapRow(int spacing = 6, int runSpacing = 4, Gtk::Align lineAlign = Gtk::ALIGN_START);

  // Adds at the end, or before the child at `index`; the row owns a managed child.
  void append(Gtk::Widget& child);
  void insert(Gtk::Widget& child, std::size_t index);

  void setLineAlign(Gtk::Align align);
  // The row asks for at most this width (none: the sum of its children's).
  void setMaxWidth(int width);

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override;
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
  void get_preferred_height_vfunc(int& minimum, int& natural) const override;
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  struct Placed {
    Gtk::Widget* child;
    Gtk::Allocation box;
  };
  // The children's boxes for `width`, relative to the row; the total height through `height`.
  [[nodiscard]] std::vector<Placed> layout(int width, int& height) const;

  int spacing_;
  int runSpacing_;
  Gtk::Align lineAlign_;
  int maxWidth_ = -1;
};

}  // namespace tessarel
