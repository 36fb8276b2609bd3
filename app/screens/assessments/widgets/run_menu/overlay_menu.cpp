/*
 * Shows a list of rows as a panel anchored to a trigger widget and reports the chosen value
 * through a future. showOverlayMenu translates the trigger into the outermost overlay's
 * coordinates, placeOverlayMenu turns that rectangle into margins, and the builder creates the
 * panel, with buildRow wiring the buttons to the entry's completion callback. The same callback is
 * kept in a shared holder, so a tap on a row and the returned close function end the menu by one
 * route. Placement is computed once, on opening, and does not follow a later resize.
 */
#include "app/screens/assessments/widgets/run_menu/overlay_menu.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <algorithm>
#include <utility>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

constexpr int kScreenInset = 8;
constexpr int kAnchorGap = 4;
constexpr int kDividerSpace = 4;
constexpr double kPanelRadius = 10;

BoxDecoration panelDecoration(const ThemeData& theme) {
  const ColorScheme& scheme = theme.colorScheme;
  // Raised by an outline rather than a shadow: a shadow's room around the face would shift the panel off its anchor.
  return BoxDecoration{.color = scheme.surface,
                       .border = BoxBorder{.color = scheme.outlineVariant, .width = 1},
                       .radius = BorderRadius::circular(kPanelRadius)};
}

// A divider returns early without a click handler, so it cannot complete the menu. A row whose
// child factory is missing or returns null stays an empty button that can still be clicked.
Gtk::Widget* buildRow(const OverlayMenuItem& item, const OverlayDialogComplete<OverlayMenuValue>& complete) {
  if (item.isDivider) {
    auto* divider = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
    divider->set_margin_top(kDividerSpace);
    divider->set_margin_bottom(kDividerSpace);
    if (!item.name.empty()) divider->set_name(item.name);
    return divider;
  }
  auto* row = Gtk::make_managed<Gtk::Button>();
  row->set_relief(Gtk::RELIEF_NONE);
  row->set_hexpand(true);
  if (!item.name.empty()) row->set_name(item.name);
  if (item.child) {
    if (Gtk::Widget* child = item.child()) {
      child->set_halign(Gtk::ALIGN_START);
      row->add(*child);
    }
  }
  // The value is copied into the handler, which therefore does not depend on the `item` reference.
  row->signal_clicked().connect([complete, value = item.value] { complete(value); });
  return row;
}

}  // namespace

OverlayMenuPlacement placeOverlayMenu(const OverlayMenuRect& anchor, int screenWidth, int screenHeight,
                                      bool openUpwards) {
  OverlayMenuPlacement placement;
  // The largest left edge that keeps the panel and its inset on screen: a width of 1000 gives 1000
  // − 300 − 8 = 692, so an anchor at 800 is moved back to 692.
  const int highest = screenWidth - kOverlayMenuWidth - kScreenInset;
  const int left = static_cast<int>(anchor.x);
  // The narrow case is split off because std::clamp is undefined when its lower bound exceeds the
  // upper one: a width of 310 gives highest = 2, so the left edge is set to 8 directly.
  placement.left = highest < kScreenInset ? kScreenInset : std::clamp(left, kScreenInset, highest);
  if (openUpwards) {
    // A distance from the screen's bottom, since the panel is aligned to that end and grows
    // upwards: with a height of 600 and an anchor at 500 it is 600 − 500 + 4 = 104, which puts the
    // panel's lower edge at 496.
    placement.bottom = static_cast<int>(screenHeight - anchor.y + kAnchorGap);
  } else {
    placement.top = static_cast<int>(anchor.y + anchor.height + kAnchorGap);
  }
  placement.maxHeight = screenHeight / 2;
  return placement;
}

OverlayMenu showOverlayMenu(Gtk::Widget& trigger, std::vector<OverlayMenuItem> items, double offsetX, double offsetY,
                            bool openUpwards) {
  Gtk::Overlay* overlay = detail::outermostOverlay(trigger);
  int x = 0;
  int y = 0;
  // The last test also fills x and y with the trigger's origin inside the overlay; it has to come
  // after the null check because it dereferences the overlay.
  if (!overlay || !trigger.get_mapped() || !trigger.translate_coordinates(*overlay, 0, 0, x, y)) {
    return {platform::Future<std::optional<OverlayMenuValue>>::ready(std::nullopt), [] {}};
  }
  // Used for its size alone: an allocation's own x and y are not relative to the overlay.
  const Gtk::Allocation size = trigger.get_allocation();
  const OverlayMenuRect anchor{x + offsetX, y + offsetY, static_cast<double>(size.get_width()),
                               static_cast<double>(size.get_height())};
  const OverlayMenuPlacement placement =
      placeOverlayMenu(anchor, overlay->get_allocated_width(), overlay->get_allocated_height(), openUpwards);

  // The menu's close is the entry's complete, kept once the builder has run.
  auto closer = std::make_shared<OverlayDialogComplete<OverlayMenuValue>>();
  OverlayDialogBuilder<OverlayMenuValue> builder = [items = std::move(items), placement,
                                                    closer](OverlayDialogComplete<OverlayMenuValue> complete) {
    *closer = complete;
    auto panel = std::make_unique<DecoratedBox>(panelDecoration(ThemeStyleProvider::currentTheme()));
    panel->set_name("overlay_menu");
    // A theme change while the menu is open repaints its face.
    followScreenTheme(*panel,
                      [shown = panel.get()](const ThemeData& theme) { shown->setDecoration(panelDecoration(theme)); });
    panel->set_size_request(kOverlayMenuWidth, -1);
    panel->set_halign(Gtk::ALIGN_START);
    panel->set_margin_start(placement.left);
    if (placement.bottom) {
      panel->set_valign(Gtk::ALIGN_END);
      panel->set_margin_bottom(*placement.bottom);
    } else {
      panel->set_valign(Gtk::ALIGN_START);
      panel->set_margin_top(placement.top);
    }
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // Lets the scroller grow with its rows up to the limit below; without it a short menu would
    // not take its height from its content.
    scroller->set_propagate_natural_height(true);
    // The floor of 0 matters on a tiny screen: a height of 22 gives 11 − 12 = −1, which GTK reads
    // as no limit.
    scroller->set_max_content_height(std::max(0, placement.maxHeight - 12));
    auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    rows->set_margin_top(6);
    rows->set_margin_bottom(6);
    for (const OverlayMenuItem& item : items) rows->pack_start(*buildRow(item, complete), Gtk::PACK_SHRINK);
    scroller->add(*rows);
    panel->pack_start(*scroller, true, true);
    panel->show_all();
    return panel;
  };
  OverlayDialogOptions options{.barrierColor = kTransparent, .placement = OverlayDialogPlacement::anchored};
  platform::Future<std::optional<OverlayMenuValue>> result =
      showOverlayDialog<OverlayMenuValue>(*overlay, std::move(builder), options);
  // The holder is empty until the builder has stored the callback, and a close before that does
  // nothing.
  return {std::move(result), [closer] {
            if (*closer) (*closer)(std::nullopt);
          }};
}

}  // namespace tessarel
