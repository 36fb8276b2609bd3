/*
 * Makes the small widgets that the money views are put together from. Each function returns a
 * managed widget without a parent, so the caller has to pack it into a container, which then owns
 * it. Text and filled boxes take their colours in a theme callback and not at creation, so that a
 * theme change recolours them in place.
 */
#include "hub/features/project_hub/invoices/money_view_parts.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "hub/shared/cadix/cadix_primitives.h"
#include "shared/src/theme/box_decoration.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// Looks the colour up in the theme it is given at each call, so no colour is kept that a theme
// change would make stale.
tessarel::Color toneColor(const ThemeData& theme, MoneyTone tone) {
  switch (tone) {
    case MoneyTone::muted:
      return theme.colorScheme.onSurfaceVariant;
    case MoneyTone::green:
      return tessarel::semanticColors(theme).emerald;
    case MoneyTone::amber:
      return tessarel::semanticColors(theme).amber;
    // Leaves for the shared return below. Having no default lets the compiler point out a tone
    // that is added without a case.
    case MoneyTone::onSurface:
      break;
  }
  return theme.colorScheme.onSurface;
}

class TapRow : public Gtk::EventBox {
 public:
  explicit TapRow(std::function<void()> tapped) : tapped_(std::move(tapped)) {
    // The row paints no background of its own over its surroundings but still receives input.
    set_visible_window(false);
    add_events(Gdk::BUTTON_RELEASE_MASK);
  }

 protected:
  bool on_button_release_event(GdkEventButton* event) override {
    // Other buttons are passed on to the parents. A primary release is taken even when there is no
    // callback.
    if (event->button != 1) return false;
    if (tapped_) tapped_();
    return true;
  }

 private:
  std::function<void()> tapped_;
};

}  // namespace

Gtk::Label* moneyText(const std::string& text, MoneyTextLook look, const std::string& name) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  if (!name.empty()) label->set_name(name);
  label->set_xalign(0);
  label->set_line_wrap(true);
  // A word too long for the line is broken between characters and does not force the view wider.
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  // `text` and `look` are copied, as the callback runs again after this function has returned. The
  // colour is part of the markup, so the whole markup is written anew.
  tessarel::followScreenTheme(*label, [label, text, look](const ThemeData& theme) {
    const std::string span = tessarel::textSpan(text, {.color = toneColor(theme, look.tone),
                                                       .points = look.points,
                                                       .weight = look.weight,
                                                       .letterSpacingPoints = look.letterSpacing});
    label->set_markup(look.mono ? "<span font_family=\"monospace\">" + span + "</span>" : span);
  });
  return label;
}

Gtk::Label* moneyCaption(const std::string& text) {
  return moneyText(text, {.points = 10, .weight = 600, .tone = MoneyTone::muted, .letterSpacing = 1.4});
}

Gtk::Widget* moneyChip(const CadixChipLook& look) {
  auto* chip = Gtk::make_managed<CadixChip>(look.label, look.variant);
  // Keeps the chip at its own size when its cell is larger.
  chip->set_valign(Gtk::ALIGN_CENTER);
  chip->set_halign(Gtk::ALIGN_START);
  return chip;
}

// The margin is added on each side: size 22 with margin 20 takes up 62 px each way.
Gtk::Widget* moneyRing(int size, int margin) {
  auto* ring = Gtk::make_managed<Gtk::Spinner>();
  ring->set_name("money_ring");
  ring->set_size_request(size, size);
  ring->set_halign(Gtk::ALIGN_CENTER);
  ring->set_margin_top(margin);
  ring->set_margin_bottom(margin);
  ring->set_margin_start(margin);
  ring->set_margin_end(margin);
  ring->start();
  return ring;
}

Gtk::Widget* moneyNotice(const std::string& message, const std::string& name) {
  Gtk::Label* label = moneyText(message, {.points = 13, .tone = MoneyTone::muted}, name);
  label->set_margin_top(20);
  label->set_margin_bottom(20);
  label->set_margin_start(20);
  label->set_margin_end(20);
  return label;
}

Gtk::EventBox* moneyTapRow(Gtk::Widget& child, std::function<void()> tapped, const std::string& name) {
  auto* row = Gtk::make_managed<TapRow>(std::move(tapped));
  row->set_name(name);
  row->add(child);
  return row;
}

// The inset replaces whatever margins `child` had; the margins of the returned box are left to the
// caller.
Gtk::Widget* moneyFilledBox(Gtk::Widget& child, int inset) {
  auto* box = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  child.set_margin_top(inset);
  child.set_margin_bottom(inset);
  child.set_margin_start(inset);
  child.set_margin_end(inset);
  box->pack_start(child, true, true);
  tessarel::followScreenTheme(*box, [box](const ThemeData& theme) {
    box->setDecoration(tessarel::BoxDecoration{.color = theme.colorScheme.surfaceContainerHigh,
                                               .radius = tessarel::BorderRadius::circular(10)});
  });
  return box;
}

}  // namespace cadix
