/*
 * Draws a row of linked buttons that act as one choice. A click only reports an index through the
 * callback; the host answers with setSelected, which redraws the old and the new segment. show is
 * the one place that turns the stored state into a button's label and style.
 */
#include "shared/src/widgets/segmented_choice.h"

#include <gtkmm/label.h>

namespace tessarel {

constexpr const char* kCheckGlyph = "✓";

SegmentedChoice::SegmentedChoice(std::vector<Segment> segments, bool checkWhenSelected,
                                 std::function<void(int)> onChosen)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL),
      segments_(std::move(segments)),
      checkWhenSelected_(checkWhenSelected),
      onChosen_(std::move(onChosen)) {
  get_style_context()->add_class("linked");
  set_homogeneous(true);
  for (std::size_t i = 0; i < segments_.size(); ++i) {
    // The buttons are not managed: buttons_ owns them, in the same order as segments_, so one
    // index serves both.
    auto button = std::make_unique<Gtk::Button>();
    button->set_name(segments_[i].name);
    if (!segments_[i].tooltip.empty()) button->set_tooltip_text(segments_[i].tooltip);
    button->signal_clicked().connect([this, i] {
      // Clicking the selected segment reports nothing.
      if (static_cast<int>(i) != selected_ && onChosen_) onChosen_(static_cast<int>(i));
    });
    pack_start(*button, Gtk::PACK_EXPAND_WIDGET);
    buttons_.push_back(std::move(button));
  }
  for (std::size_t i = 0; i < segments_.size(); ++i) show(static_cast<int>(i));
}

void SegmentedChoice::setSelected(int index) {
  const int previous = selected_;
  // Stored before the redraws, since show compares against selected_ and would otherwise leave the
  // old segment highlighted. A negative index clears the selection.
  selected_ = index;
  if (previous >= 0) show(previous);
  if (index >= 0) show(index);
}

void SegmentedChoice::setLabelsShrink(bool shrink) {
  labelsShrink_ = shrink;
  for (std::size_t i = 0; i < segments_.size(); ++i) show(static_cast<int>(i));
}

void SegmentedChoice::show(int index) {
  const Segment& segment = segments_[static_cast<std::size_t>(index)];
  Gtk::Button& button = *buttons_[static_cast<std::size_t>(index)];
  const bool selected = index == selected_;
  const std::string glyph = selected && checkWhenSelected_ ? kCheckGlyph : segment.glyph;
  // The two spaces appear only between a glyph and a label: "✓" and "List" give "✓  List", while
  // an icon-only segment shows just its glyph.
  button.set_label(glyph + (segment.label.empty() || glyph.empty() ? "" : "  ") + segment.label);
  if (auto* label = dynamic_cast<Gtk::Label*>(button.get_child())) {
    // Set again after every set_label, which can replace the button's inner label.
    label->set_ellipsize(labelsShrink_ ? Pango::ELLIPSIZE_END : Pango::ELLIPSIZE_NONE);
  }
  auto style = button.get_style_context();
  if (selected) {
    style->add_class("suggested-action");
  } else {
    style->remove_class("suggested-action");
  }
}

}  // namespace tessarel
