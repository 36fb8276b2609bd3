/*
 * Works out where an anchored panel goes and builds the panel and the dialog options for
 * showPopover. That template first calls popoverFrame, which measures the anchor and hands plain
 * numbers to placeCadixPopover. The resulting placement, or its absence, then selects an anchored
 * or a centred panel in both popoverPanel and popoverOptions, so the two must be given the same
 * answer.
 */
#include "hub/widgets/cadix_popover.h"

#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>

#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

namespace {
constexpr double kEdge = 8;
constexpr double kGap = 4;
constexpr double kLeastRoomBelow = 80;
constexpr double kLeastRows = 48;
}  // namespace

// In a 400 × 600 overlay, take an anchor at (300, 500) of 60 × 30 and a panel 200 wide, at most
// 380 high. Its right edge would be 500, past 392, so left becomes 360 - 200 = 160. Below there is
// room for 58, above for 488, so it opens above with height 380 and top 116.
CadixPopoverPlacement placeCadixPopover(const CadixPopoverRect& anchor, double width, double maxHeight,
                                        double overlayWidth, double overlayHeight) {
  CadixPopoverPlacement placement;
  placement.left = anchor.x;
  if (anchor.x + width > overlayWidth - kEdge) placement.left = anchor.x + anchor.width - width;
  // The inner max keeps the upper bound from falling under the lower one, which std::clamp
  // requires. A panel too wide for the overlay starts at 8.
  placement.left = std::clamp(placement.left, kEdge, std::max(kEdge, overlayWidth - width - kEdge));
  const double below = overlayHeight - (anchor.y + anchor.height + kGap) - kEdge;
  const double above = anchor.y - kGap - kEdge;
  placement.above = below < kLeastRoomBelow && above > below;
  if (placement.above) {
    placement.maxHeight = std::min(maxHeight, above);
    placement.top = std::max(kEdge, anchor.y - placement.maxHeight - kGap);
  } else {
    placement.maxHeight = std::min(maxHeight, below);
    placement.top = anchor.y + anchor.height + kGap;
  }
  // With no room on either side the panel still shows its first rows rather than vanishing.
  if (below < kLeastRows && above < kLeastRows) placement.maxHeight = std::min(maxHeight, kLeastRows);
  return placement;
}

namespace detail {

PopoverFrame popoverFrame(Gtk::Widget& anchor, double width, double maxHeight) {
  PopoverFrame frame;
  Gtk::Overlay* overlay = tessarel::detail::outermostOverlay(anchor);
  frame.overlay = overlay;
  // GTK reports a size of 1 for a widget that has not been laid out, so such an anchor has no
  // usable position. The overlay is still returned, and showPopover uses it for the centred form.
  if (!overlay || !anchor.get_mapped() || anchor.get_allocated_width() <= 1) return frame;
  int x = 0;
  int y = 0;
  if (!anchor.translate_coordinates(*overlay, 0, 0, x, y)) return frame;
  frame.placement = placeCadixPopover(
      {static_cast<double>(x), static_cast<double>(y), static_cast<double>(anchor.get_allocated_width()),
       static_cast<double>(anchor.get_allocated_height())},
      width, maxHeight, overlay->get_allocated_width(), overlay->get_allocated_height());
  return frame;
}

std::unique_ptr<Gtk::Widget> popoverPanel(std::unique_ptr<Gtk::Widget> content, double width,
                                          const std::optional<CadixPopoverPlacement>& placement) {
  auto panel = std::make_unique<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  panel->set_name("cadix_popover");
  tessarel::followScreenTheme(*panel, [shown = panel.get()](const tessarel::ThemeData& theme) {
    shown->setDecoration(tessarel::BoxDecoration{.color = theme.colorScheme.surface,
                                                 .border = tessarel::BoxBorder{theme.colorScheme.outlineVariant, 1},
                                                 .radius = tessarel::AppShape::mdBorder});
  });
  panel->set_size_request(static_cast<int>(width), -1);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The panel is as high as its content needs up to the limit below, and scrolls beyond it.
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(static_cast<int>(placement ? placement->maxHeight : 380));
  // Ownership passes from the unique_ptr to the scroller, which destroys the content along with
  // the panel.
  scroller->add(*Gtk::manage(content.release()));
  panel->pack_start(*scroller, true, true);
  if (placement) {
    // Start alignment makes the margins act as overlay coordinates, so they hold only in the
    // overlay that popoverFrame measured against.
    panel->set_halign(Gtk::ALIGN_START);
    panel->set_valign(Gtk::ALIGN_START);
    panel->set_margin_start(static_cast<int>(placement->left));
    panel->set_margin_top(static_cast<int>(placement->top));
  } else {
    panel->set_halign(Gtk::ALIGN_CENTER);
    panel->set_valign(Gtk::ALIGN_CENTER);
  }
  panel->show_all();
  return panel;
}

tessarel::OverlayDialogOptions popoverOptions(bool anchored) {
  const tessarel::ThemeData theme = tessarel::ThemeStyleProvider::currentTheme();
  tessarel::OverlayDialogOptions options;
  // Keeps the shadow's red, green and blue and replaces its alpha with 30 of 255, about 12
  // percent: 0xFF000000 becomes 0x1E000000.
  options.barrierColor = tessarel::Color{(theme.colorScheme.shadow.argb & 0x00FFFFFFu) | (30u << 24)};
  options.barrierLabel = "Dismiss";
  options.placement = anchored ? tessarel::OverlayDialogPlacement::anchored : tessarel::OverlayDialogPlacement::center;
  return options;
}

}  // namespace detail
}  // namespace cadix
