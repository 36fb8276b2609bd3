/*
 * Turns a chip's description into a row of icon, shortened label and optional remove button.
 * buildScreenChatChipView translates a screen chat's chip into a ChatContextPill and passes it to
 * buildChatContextPill, which creates the widgets. A click on the button runs the pill's onRemove,
 * which for a screen chip calls the chip's own remove function with the container.
 */
#include "app/widgets/chat/chat_context_pill.h"
#include "shared/src/widgets/icon_button.h"

#include <gtkmm.h>

#include <algorithm>
#include <utility>

namespace tessarel {
namespace {

// An ellipsising label asks for its whole text's width up to the cut, and shrinks to its ellipsis when squeezed.
class CutLabel final : public Gtk::Label {
 public:
  explicit CutLabel(const std::string& text) : Gtk::Label(text) {}

 protected:
  // Caps the width the label asks for: text 300 wide asks for 220, text 90 wide still asks for 90.
  // The minimum is then held to the natural width, since GTK expects it never to be larger.
  void get_preferred_width_vfunc(int& minimum, int& natural) const override {
    Gtk::Label::get_preferred_width_vfunc(minimum, natural);
    natural = std::min(natural, kChatContextChipLabelWidth);
    minimum = std::min(minimum, natural);
  }
};

const char* screenIcon(ScreenChatChipIcon icon) {
  switch (icon) {
    case ScreenChatChipIcon::palette:
      return "applications-graphics-symbolic";
    case ScreenChatChipIcon::pushPin:
      return "view-pin-symbolic";
    case ScreenChatChipIcon::folder:
      return "folder-symbolic";
  }
  // Reached only by a value outside the enumerators; it gets the folder icon.
  return "folder-symbolic";
}

}  // namespace

Gtk::Widget* buildChatContextPill(const ChatContextPill& spec) {
  auto* pill = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  pill->set_name(spec.name);
  pill->get_style_context()->add_class("chat-context-chip");
  pill->set_tooltip_text(spec.tooltip);
  pill->set_halign(Gtk::ALIGN_START);
  pill->set_valign(Gtk::ALIGN_CENTER);

  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(spec.iconName, Gtk::ICON_SIZE_MENU);
  pill->pack_start(*icon, Gtk::PACK_SHRINK);

  auto* label = Gtk::make_managed<CutLabel>(spec.label);
  label->set_name(spec.name + "_label");
  label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_single_line_mode(true);
  label->set_xalign(0);
  pill->pack_start(*label, Gtk::PACK_SHRINK);

  // The tooltip alone decides whether the button exists; onRemove may be empty even then, hence
  // the test in the click handler.
  if (spec.removeTooltip) {
    auto* remove = Gtk::make_managed<Gtk::Button>();
    remove->set_name(spec.name + "_remove");
    remove->set_relief(Gtk::RELIEF_NONE);
    remove->set_image_from_icon_name("window-close-symbolic", Gtk::ICON_SIZE_MENU);
    nameIconControl(*remove, *spec.removeTooltip);
    // The callback is copied because the click comes after this function has returned, when spec
    // may be gone.
    remove->signal_clicked().connect([onRemove = spec.onRemove] {
      if (onRemove) onRemove();
    });
    pill->pack_start(*remove, Gtk::PACK_SHRINK);
  }
  pill->show_all();
  return pill;
}

Gtk::Widget* buildScreenChatChipView(const ScreenChatChip& chip, platform::ProviderContainer& container) {
  ChatContextPill pill{.name = chip.key,
                       .iconName = screenIcon(chip.icon),
                       .label = chip.label,
                       .tooltip = chip.tooltip.value_or(chip.label),
                       .removeTooltip = chip.removeTooltip};
  if (chip.remove) {
    // The container is captured by reference and must outlive the pill, while the chip's function
    // is copied and chip itself may go.
    pill.onRemove = [&container, remove = chip.remove] { remove(container); };
  }
  return buildChatContextPill(pill);
}

}  // namespace tessarel
