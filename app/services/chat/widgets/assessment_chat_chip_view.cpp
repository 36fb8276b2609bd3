/*
 * Builds the pill for one chip as a box of icon, label and remove button, with the chip's kind
 * choosing the icon and the widget names. The pill keeps no link to the chip: its texts are set
 * once, and a click reaches the caller through the callback alone. A changed chip therefore needs
 * a new view.
 */
#include "app/services/chat/widgets/assessment_chat_chip_view.h"

#include <gtkmm.h>

#include <algorithm>
#include <string>
#include <utility>

namespace tessarel {
namespace {

const char* kindName(AssessmentChatChipKind kind) {
  switch (kind) {
    case AssessmentChatChipKind::image:
      return "image";
    case AssessmentChatChipKind::file:
      return "file";
    case AssessmentChatChipKind::summaryBlock:
      return "summary";
    case AssessmentChatChipKind::lineItems:
      return "line_items";
  }
  // Reached by a value outside the enum. The switch has no default, so compilers can warn when a
  // new kind lacks a case.
  return "image";
}

const char* kindIcon(AssessmentChatChipKind kind) {
  switch (kind) {
    case AssessmentChatChipKind::image:
      return "image-x-generic-symbolic";
    case AssessmentChatChipKind::file:
      return "text-x-generic-symbolic";
    case AssessmentChatChipKind::summaryBlock:
      return "format-justify-left-symbolic";
    case AssessmentChatChipKind::lineItems:
      return "view-list-symbolic";
  }
  return "image-x-generic-symbolic";
}

// An ellipsising label asks for its whole text's width up to the cut, and shrinks to its ellipsis when squeezed.
class CutLabel final : public Gtk::Label {
 public:
  explicit CutLabel(const std::string& text) : Gtk::Label(text) {}

 protected:
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    Gtk::Label::get_preferred_width_vfunc(minimum, natural);
    // Caps the request without forcing it: a text of 400 pixels with a minimum of 30 asks for 220
    // and 30, one of 90 still asks for 90. The minimum is lowered next because it must not exceed
    // the natural width.
    natural = std::min(natural, kAssessmentChatChipLabelWidth);
    minimum = std::min(minimum, natural);
  }
};

}  // namespace

Gtk::Widget* buildAssessmentChatChipView(const AssessmentChatChip& chip, std::function<void()> onRemove) {
  // A file chip gives "assessment_chat_chip_file", with "_label" and "_remove" added for its
  // parts. Two chips of one kind would share these names.
  const std::string name = std::string("assessment_chat_chip_") + kindName(chip.kind);
  auto* pill = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  pill->set_name(name);
  pill->get_style_context()->add_class("chat-context-chip");
  pill->set_tooltip_text(chip.label);
  pill->set_halign(Gtk::ALIGN_START);

  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(kindIcon(chip.kind), Gtk::ICON_SIZE_MENU);
  pill->pack_start(*icon, Gtk::PACK_SHRINK);

  auto* label = Gtk::make_managed<CutLabel>(chip.label);
  label->set_name(name + "_label");
  // Without this the label's minimum would be its whole text's width, and CutLabel could not
  // shrink to an ellipsis.
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_single_line_mode(true);
  label->set_xalign(0);
  pill->pack_start(*label, Gtk::PACK_SHRINK);

  auto* remove = Gtk::make_managed<Gtk::Button>();
  remove->set_name(name + "_remove");
  remove->set_relief(Gtk::RELIEF_NONE);
  remove->set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_MENU);
  remove->set_tooltip_text("Remove from context");
  // The handler owns the callback for as long as the button lives; with an empty one a click does
  // nothing.
  remove->signal_clicked().connect([onRemove = std::move(onRemove)] {
    if (onRemove) onRemove();
  });
  pill->pack_start(*remove, Gtk::PACK_SHRINK);
  pill->show_all();
  return pill;
}

}  // namespace tessarel
