#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessarel {

// A single choice of linked segments. Choosing a segment other than the selected one reports its index; the
// selection itself changes only through setSelected, when the host shows the new choice.
class SegmentedChoice : public Gtk::Box {
 public:
  struct Segment {
    std::string name;     // the widget name of its button
    std::string glyph;    // the icon
    std::string label;    // empty for an icon-only segment
    std::string tooltip;  // empty for none
  };

  // With `checkWhenSelected`, the selected segment shows a check mark in place of its icon.
  SegmentedChoice(std::vector<Segment> segments, bool checkWhenSelected, std::function<void(int)> onChosen);

  void setSelected(int index);
  // Lets the segments' labels shrink with an ellipsis below their natural width, for a narrow row.
  void setLabelsShrink(bool shrink);
  [[nodiscard]] int selected() const { return selected_; }

 private:
  void show(int index);

  std::vector<Segment> segments_;
  std::vector<std::unique_ptr<Gtk::Button>> buttons_;
  bool checkWhenSelected_;
  bool labelsShrink_ = false;
  std::function<void(int)> onChosen_;
  int selected_ = -1;
};

}  // namespace tessarel
